#include "formats/format_choice.h"

#include <algorithm>
#include <cctype>

#include "formats/format_factories.h"
#include "formats/raw_audio_settings.h"

namespace sondel {

namespace {

constexpr int32_t kExportRate = 44100;
constexpr int kExportChannels = 2;
constexpr int kExportBits = 16;

RawAudioSettings voxSettings() {
    return loadRawAudioSettings(kVoxAudioSection, kVoxAudioDefaultRate, kRawDialogicAdpcm);
}
RawAudioSettings rawSettings() { return loadRawAudioSettings(kRawAudioSection, kRawAudioDefaultRate, kRawPcm16Le); }

}  // namespace

WaveFormat exportWavFormat() {
    WaveFormat chosen;
    if (!loadChosenWavFormat(chosen)) chosen.format = AudioFormat::pcm(kExportRate, kExportChannels, kExportBits);
    return chosen;
}

std::string fileExtension(const std::string& path) {
    const size_t name = path.find_last_of("/\\");
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (name != std::string::npos && dot < name)) return "";
    std::string ext = path.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

ReaderChoice openBuiltInReader(const std::string& path) {
    const std::string ext = fileExtension(path);
    if (ext == ".wav") return {"openWavFile", openWavFile(path)};
    if (ext == ".aif" || ext == ".aiff") return {"openAiffFile", openAiffFile(path)};
    if (ext == ".au") return {"openAuFile", openAuFile(path)};
    if (ext == ".gsm") return {"openGsmFile", openGsmFile(path)};
    if (ext == ".vox") return {"openRawFile", openRawFile(path, voxSettings())};
    if (ext == ".raw" || ext == ".snd") return {"openRawFile", openRawFile(path, rawSettings())};
    return {"", AudioSourcePtr()};
}

AudioSinkPtr createWriterByExtension(const std::string& path) {
    const std::string ext = fileExtension(path);
    if (ext == ".wav") return createWavWriter(path, exportWavFormat());
    if (ext == ".au") return createAuWriter(path, kExportRate, kExportChannels);
    if (ext == ".aif" || ext == ".aiff") return createAiffWriter(path, kExportRate, kExportChannels);
    if (ext == ".gsm") return createGsmWriter(path);
    if (ext == ".vox") return createRawWriter(path, voxSettings());
    if (ext == ".raw") return createRawWriter(path, rawSettings());
    return AudioSinkPtr();
}

}  // namespace sondel
