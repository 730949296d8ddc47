// The one exported symbol of the FFmpeg helper library: its table of entries.
#include "platform/ffmpeg/helper_entries.h"

extern "C" __attribute__((visibility("default"))) const sondel::FfmpegEntries* sondelFfmpegEntries() {
    using namespace sondel;
    static constexpr FfmpegEntries entries = {
        kFfmpegEntriesVersion,        &ffmpeg::openCodecDecoder, &ffmpeg::openCodecEncoder,
        &ffmpeg::suggestCodecFormat,  &ffmpeg::openMediaDecoder, &ffmpeg::mediaContainerKnown,
        &ffmpeg::stereoDownmixMatrix, &ffmpeg::wmaAudioCodecs,   &ffmpeg::openWmaOutput,
        &ffmpeg::codecEncoderTags,
    };
    return &entries;
}
