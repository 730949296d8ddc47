// The platform's FFmpeg services, reached through the FFmpeg helper library (platform/ffmpeg/), which is
// loaded on the first call that needs it: a program that never meets a format of FFmpeg's never maps
// FFmpeg's libraries. A helper that is missing or of another version is as if FFmpeg knew no format:
// the openers return nothing, the lists are empty.
#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ffmpeg/helper_entries.h"

namespace sondel {

namespace {

constexpr char kHelperFile[] = "libsondel_ffmpeg.so";

// $SONDEL_FFMPEG_HELPER alone when it is set; else the helper beside the program, then the one of the
// build tree this program was built in (where the test programs find it).
std::vector<std::string> helperCandidates() {
    if (const char* chosen = std::getenv("SONDEL_FFMPEG_HELPER")) return {chosen};
    std::vector<std::string> candidates;
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) candidates.push_back((program.parent_path() / kHelperFile).string());
    candidates.push_back(SONDEL_FFMPEG_BUILD_HELPER);
    return candidates;
}

const FfmpegEntries* loadHelper() {
    for (const std::string& path : helperCandidates()) {
        void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library) continue;
        const auto entriesOf = reinterpret_cast<FfmpegEntriesFunction>(dlsym(library, kFfmpegEntriesSymbol));
        const FfmpegEntries* entries = entriesOf ? entriesOf() : nullptr;
        if (entries && entries->version == kFfmpegEntriesVersion) return entries;  // kept loaded for good
        dlclose(library);
    }
    return nullptr;
}

const FfmpegEntries* helper() {
    static const FfmpegEntries* const entries = loadHelper();
    return entries;
}

}  // namespace

std::unique_ptr<CodecStream> openCodecDecoder(const WaveFormat& format) {
    const FfmpegEntries* h = helper();
    return h ? h->openCodecDecoder(format) : nullptr;
}

std::unique_ptr<CodecStream> openCodecEncoder(const WaveFormat& format) {
    const FfmpegEntries* h = helper();
    return h ? h->openCodecEncoder(format) : nullptr;
}

bool suggestCodecFormat(uint16_t tag, uint32_t rate, uint16_t channels, uint16_t bits, WaveFormat& format) {
    const FfmpegEntries* h = helper();
    return h && h->suggestCodecFormat(tag, rate, channels, bits, format);
}

const std::vector<CodecFormatTag>& codecEncoderTags() {
    static const std::vector<CodecFormatTag> none;
    const FfmpegEntries* h = helper();
    return h ? h->codecEncoderTags() : none;
}

MediaOpenResult openMediaDecoder(const std::string& path, const MediaDecoderOptions& options,
                                 std::unique_ptr<MediaDecoder>& decoder) {
    const FfmpegEntries* h = helper();
    return h ? h->openMediaDecoder(path, options, decoder) : MediaOpenResult::CannotOpen;
}

bool mediaContainerKnown(const char* container) {
    const FfmpegEntries* h = helper();
    return h && h->mediaContainerKnown(container);
}

bool stereoDownmixMatrix(int channels, std::vector<double>& matrix) {
    const FfmpegEntries* h = helper();
    return h && h->stereoDownmixMatrix(channels, matrix);
}

const std::vector<WmaCodec>& wmaAudioCodecs() {
    static const std::vector<WmaCodec> none;
    const FfmpegEntries* h = helper();
    return h ? h->wmaAudioCodecs() : none;
}

std::unique_ptr<WmaOutput> openWmaOutput(const std::string& path) {
    const FfmpegEntries* h = helper();
    return h ? h->openWmaOutput(path) : nullptr;
}

}  // namespace sondel
