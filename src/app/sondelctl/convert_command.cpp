// sondelctl convert IN OUT [--rate R] [--channels C] [--raw-s32]: imports IN as Load Clip does (with the
// stored raw settings, no dialog) into a private clip store, then writes OUT through the export path with
// the stored settings, or writes the clip's internal samples as raw signed 32-bit little-endian. A ".wav"
// OUT takes --rate and --channels over the stored WAV format when that is PCM, and refuses them when not.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/sondelctl/command.h"
#include "app/sondelctl/failure_reasons.h"
#include "app/sondelctl/private_clip_store.h"
#include "app/sondelctl/raw_output.h"
#include "audio/convert_stream.h"
#include "export/stored_settings_host.h"
#include "formats/format_choice.h"
#include "formats/format_factories.h"
#include "import/import_dispatch.h"
#include "mix/mixdown.h"
#include "project/clip_store.h"

namespace sondel::ctl {

namespace {

constexpr const char* kUsage = "convert IN OUT [--rate R] [--channels C] [--raw-s32]";
constexpr const char* kConverting = "Converting file...";

struct ConvertOptions {
    std::string in, out;
    int32_t rate = 0;  // 0: the input's
    int channels = 0;
    bool rawS32 = false;
};

bool parsePositive(const std::string& text, long maximum, long& value) {
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' && value >= 1 && value <= maximum;
}

bool parseOptions(const Args& args, ConvertOptions& o) {
    if (args.size() < 2) return false;
    o.in = args[0];
    o.out = args[1];
    for (size_t i = 2; i < args.size(); ++i) {
        long value = 0;
        if (args[i] == "--raw-s32")
            o.rawS32 = true;
        else if (args[i] == "--rate" && i + 1 < args.size() && parsePositive(args[++i], 196000, value))
            o.rate = static_cast<int32_t>(value);
        else if (args[i] == "--channels" && i + 1 < args.size() && parsePositive(args[++i], 2, value))
            o.channels = static_cast<int>(value);
        else
            return false;
    }
    return true;
}

bool isWavOutput(const ConvertOptions& o) { return !o.rawS32 && fileExtension(o.out) == ".wav"; }

// The stored PCM WAV format as the options ask for it: their rate and channel count, its own bits.
WaveFormat wavOutputFormat(const ConvertOptions& o) {
    WaveFormat format = exportWavFormat();
    const AudioFormat& stored = format.format;
    format.format =
        AudioFormat::pcm(o.rate ? static_cast<uint32_t>(o.rate) : stored.samplesPerSec,
                         o.channels ? static_cast<uint16_t>(o.channels) : stored.channels, stored.bitsPerSample);
    return format;
}

std::string nonPcmWavReason() {
    return "--rate and --channels need a PCM coding for WAV files, and the stored WAV coding is not PCM "
           "(choose one with: sondelctl wavformat set 1 RATE CHANNELS BITS)";
}

int convertCommand(const Args& args) {
    ConvertOptions o;
    if (!parseOptions(args, o)) return usageError(kUsage);
    const bool wavAsAsked = isWavOutput(o) && (o.rate || o.channels);
    if (wavAsAsked && exportWavFormat().format.formatTag != kFormatPcm) {
        sayFailure(o.out, nonPcmWavReason());
        return kJobFailed;
    }
    return runWithPrivateStore([&](Project&, Progress& progress, ConsolePrompts& prompts) -> int {
        ClipAudio audio;
        ImportRequest request{o.in, &audio, true, {}};
        if (const int imported = importAudioFile(request, progress, prompts); imported != kJobDone) {
            if (imported == kJobFailed && prompts.messagesShown() == 0) sayFailure(o.in, unreadableInputReason(o.in));
            return imported;
        }
        const auto converted = [&] {
            AudioSourcePtr source = openClipAudioReader(audio);
            if (o.rate || o.channels)
                convertStream(source, o.rate ? o.rate : source->sampleRate, o.channels ? o.channels : source->channels);
            return source;
        };
        if (o.rawS32) return writeRawS32(*converted(), o.out, progress);
        StoredSettingsHost settings(prompts);
        WriterMaker wavWriter;
        if (wavAsAsked)
            wavWriter = [format = wavOutputFormat(o)](const std::string& path) {
                return createWavWriter(path, format);
            };
        const int exported = exportToFile(converted, o.out, kConverting, settings, progress, prompts, wavWriter);
        if (exported == kJobFailed && prompts.messagesShown() == 0) sayFailure(o.out, abandonedExportReason(o.out));
        return exported;
    });
}

const CommandRegistration registration({"convert", kUsage, convertCommand});

}  // namespace

}  // namespace sondel::ctl
