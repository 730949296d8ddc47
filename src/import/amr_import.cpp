#include "import/amr_import.h"

#include <filesystem>

#include "formats/format_factories.h"
#include "import/component_installer.h"
#include "import/decoder_plugins.h"
#include "import/decoder_process.h"
#include "import/message_titles.h"
#include "import/vendor_addresses.h"
#include "shell/components.h"

namespace sondel {

namespace {

// "program source target", like the plug-in rows without options.
constexpr PluginDecoder kAmrDecoder{".amr", "amrdec", "", true};

// The decoder's path, installing it on demand; false when it is not to be had.
bool ensureAmrDecoder(Progress& progress, Prompts& prompts, std::string& program) {
    if (findComponentPath(kAmrDecoder.component, program)) return true;
    if (installComponent(progress, kAmrDecoder.component) == kJobCancelled) return false;
    if (findComponentPath(kAmrDecoder.component, program)) return true;
    prompts.message(std::string("Sondel cannot install the required install-on-demand component \"") +
                        kAmrDecoder.component + "\". Please download it from " + componentsPageAddress() +
                        " and install it manually.",
                    kInstallErrorTitle, PromptIcon::Warning);
    return false;
}

RawAudioSettings amrOutputSettings() {
    RawAudioSettings settings = loadRawAudioSettings(kRawAudioSection, kRawAudioDefaultRate, kRawPcm16Le);
    settings.sampleRate = 8000;
    settings.channels = 1;
    settings.codec = kRawPcm16Le;
    saveRawAudioSettings(kRawAudioSection, settings);
    return settings;
}

}  // namespace

JobResult decodeAmrFile(Progress& progress, Prompts& prompts, const std::string& path, const std::string& rawTarget,
                        AudioSourcePtr& source) {
    // A raw file left by an earlier import under this number must not pass for this file's audio.
    std::error_code ignored;
    std::filesystem::remove(rawTarget, ignored);
    std::string program;
    if (ensureAmrDecoder(progress, prompts, program)) {
        const JobResult result = runDecoderProcess(pluginCommandLine(kAmrDecoder, program, path, rawTarget), progress,
                                                   kAmrDecoderLimitMs, false);
        if (result != kJobDone) {
            std::filesystem::remove(rawTarget, ignored);
            return result;
        }
    }
    source = openRawFile(rawTarget, amrOutputSettings());
    return kJobDone;
}

}  // namespace sondel
