// The FFmpeg helper library: the platform services that FFmpeg provides, built as a library of their own
// that the platform loads on first use, so that a program reaches FFmpeg only for a format that needs it.
// The library exports one C function that returns its table of entries; everything else stays inside.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "export/wma_codecs.h"
#include "formats/codec_manager.h"
#include "import/media_decoder.h"

namespace sondel {

namespace ffmpeg {

// The services of formats/codec_manager.h, import/media_decoder.h and export/wma_codecs.h over FFmpeg.
std::unique_ptr<CodecStream> openCodecDecoder(const WaveFormat& format);
std::unique_ptr<CodecStream> openCodecEncoder(const WaveFormat& format);
bool suggestCodecFormat(uint16_t tag, uint32_t rate, uint16_t channels, uint16_t bits, WaveFormat& format);
const std::vector<CodecFormatTag>& codecEncoderTags();
MediaOpenResult openMediaDecoder(const std::string& path, const MediaDecoderOptions& options,
                                 std::unique_ptr<MediaDecoder>& decoder);
bool mediaContainerKnown(const char* container);
bool stereoDownmixMatrix(int channels, std::vector<double>& matrix);
const std::vector<WmaCodec>& wmaAudioCodecs();
std::unique_ptr<WmaOutput> openWmaOutput(const std::string& path);

}  // namespace ffmpeg

// Raised whenever the table changes shape; the platform takes only a library of its own version.
constexpr uint32_t kFfmpegEntriesVersion = 2;

struct FfmpegEntries {
    uint32_t version;
    decltype(&ffmpeg::openCodecDecoder) openCodecDecoder;
    decltype(&ffmpeg::openCodecEncoder) openCodecEncoder;
    decltype(&ffmpeg::suggestCodecFormat) suggestCodecFormat;
    decltype(&ffmpeg::openMediaDecoder) openMediaDecoder;
    decltype(&ffmpeg::mediaContainerKnown) mediaContainerKnown;
    decltype(&ffmpeg::stereoDownmixMatrix) stereoDownmixMatrix;
    decltype(&ffmpeg::wmaAudioCodecs) wmaAudioCodecs;
    decltype(&ffmpeg::openWmaOutput) openWmaOutput;
    decltype(&ffmpeg::codecEncoderTags) codecEncoderTags;
};

// The name of the exported function and its type.
constexpr char kFfmpegEntriesSymbol[] = "sondelFfmpegEntries";
using FfmpegEntriesFunction = const FfmpegEntries* (*)();

}  // namespace sondel
