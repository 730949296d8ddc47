// The volume of each output device, two 16-bit words (left in the low word), applied to what it plays.
#pragma once

#include <cstdint>

namespace sondel {

inline constexpr uint32_t kFullVolume = 0xFFFFFFFF;

uint32_t waveOutVolume(int deviceIndex);
void setWaveOutVolume(int deviceIndex, uint32_t volume);

// The device volume word of a level in dB: 0 below -35 dB, else dB * 1424 + 51264, at most 0xFFFF.
uint16_t volumeForLevel(int dB);

// Scales interleaved 16-bit samples by the volume words (the left word for channel 0, right for the rest).
void applyVolume(uint32_t volume, int16_t* samples, int frames, int channels);

}  // namespace sondel
