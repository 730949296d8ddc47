// Readers and writers of GSM 06.10 full-rate speech: headerless ".gsm" frame files and the data
// chunk of RIFF WAVE files with format tag 49.
#pragma once

#include <cstdint>
#include <string>

#include "audio/audio_sink.h"
#include "audio/audio_source.h"

namespace sondel {

// Largest sample a GSM reader delivers.
inline constexpr int32_t kGsmPeakBound = 0xFFFE0;
// WAVE format tag of GSM 06.10 and the shape of its blocks.
inline constexpr uint16_t kFormatGsm610 = 49;
inline constexpr int kGsmWavBlockBytes = 65;
inline constexpr int kGsmWavBlockSamples = 320;
// Size of the GSM WAV writer's header: RIFF, a 20-byte "fmt " chunk and the "data" chunk header.
inline constexpr int kGsmWavHeaderBytes = 48;

// A ".gsm" file of 33-byte frames, 8000 Hz mono. Status 4 when the file cannot be opened.
AudioSourcePtr openGsmFile(const std::string& path);
// Writes a ".gsm" file, 8000 Hz mono; the last frame is padded with silence. Status bit 0 when the
// file cannot be created.
AudioSinkPtr createGsmWriter(const std::string& path);

// The data chunk of a GSM WAV file: 65-byte blocks from byte dataStart, dataBytes long (-1: up to the
// end of the file); a size beyond the file counts up to its end. Mono at sampleRate. Status 4 when the file cannot be
// opened.
AudioSourcePtr openGsmWavReader(const std::string& path, int32_t sampleRate, int64_t dataStart, int64_t dataBytes);
// Writes a mono GSM WAV file with its 48-byte header, patched with the final sizes on completion.
AudioSinkPtr createGsmWavWriter(const std::string& path, int32_t sampleRate);

}  // namespace sondel
