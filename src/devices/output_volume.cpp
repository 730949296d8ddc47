/*
 * Keeps a volume word per output device in atomic slots, which threads can read and set without a
 * lock, and scales 16-bit samples by it.
 */
#include "devices/output_volume.h"

#include <algorithm>
#include <array>
#include <atomic>

namespace sondel {

namespace {

constexpr int kVolumeSlots = 64;

// What each device's volume lacks of full volume, so that zero-initialised slots mean full volume.
std::array<std::atomic<uint32_t>, kVolumeSlots>& volumes() {
    static std::array<std::atomic<uint32_t>, kVolumeSlots> cut{};
    return cut;
}

// Negative indices share slot 0, and those from 64 up share slot 63.
int slotOf(int deviceIndex) { return std::clamp(deviceIndex, 0, kVolumeSlots - 1); }

}  // namespace

uint32_t waveOutVolume(int deviceIndex) { return ~volumes()[slotOf(deviceIndex)].load(std::memory_order_relaxed); }

void setWaveOutVolume(int deviceIndex, uint32_t volume) {
    volumes()[slotOf(deviceIndex)].store(~volume, std::memory_order_relaxed);
}

// -35 dB gives 1424, 0 dB gives 51264 and 10 dB gives 65504; from 11 dB the cap applies.
uint16_t volumeForLevel(int dB) {
    if (dB < -35) return 0;
    return static_cast<uint16_t>(std::min(dB * 1424 + 51264, 0xFFFF));
}

void applyVolume(uint32_t volume, int16_t* samples, int frames, int channels) {
    // Even the full word would take a little off, as 10000 * 65535 / 65536 is 9999, so full volume
    // leaves the samples alone.
    if (volume == kFullVolume) return;
    const int32_t left = static_cast<int32_t>(volume & 0xFFFF), right = static_cast<int32_t>(volume >> 16);
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) {
            int16_t& s = samples[f * channels + c];
            s = static_cast<int16_t>(s * (c == 0 ? left : right) / 65536);
        }
}

}  // namespace sondel
