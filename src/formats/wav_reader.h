// The RIFF WAVE chunk walk and the reader of its 8-bit and 16-bit PCM data.
#pragma once

#include <string>

#include "audio/audio_source.h"
#include "formats/file_io.h"
#include "formats/wave_format.h"

namespace sondel {

inline constexpr uint32_t kWavSizeUnknown = 0xFFFFFFFF;
// PCM of more bits per sample is read and written through the codec manager.
inline constexpr int kMaxPcmBits = 16;

// What the chunk walk finds: the format and where the "data" chunk's bytes lie.
struct WavLayout {
    uint8_t status = kStatusOk;  // 3 when the file does not lead to valid sound data
    WaveFormat format;
    int64_t dataStart = 0;
    uint32_t dataBytes = 0;  // as the chunk header says; kWavSizeUnknown when its writer did not finish
};

// 1 to 255 channels at 1 to 196000 Hz: the shapes the reader accepts.
bool validFrameShape(const AudioFormat& format);

// Walks the file from its start to the first byte of the "data" chunk after the "fmt " chunk.
WavLayout walkWavChunks(std::FILE* file);

// The data bytes up to the end of the file when the header gives kWavSizeUnknown, else the header's size,
// but never more than the file holds.
int64_t wavDataBytes(const WavLayout& layout, std::FILE* file);

// A FrameFileReader over PCM data with 1 to 16 bits per sample.
AudioSourcePtr openPcmWavReader(FilePtr file, const std::string& path, const WavLayout& layout);

}  // namespace sondel
