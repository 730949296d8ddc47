// Meter levels of a block of internal samples, one signed dB byte per channel, and a snapshot of the
// latest levels that a worker writes and the user-interface thread reads without either waiting.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace sondel {

inline constexpr int kMaxLevels = 256;
inline constexpr int8_t kSilentDb = -127;

struct Levels {
    uint8_t count = 0;
    std::array<int8_t, kMaxLevels> db{};
};

// round(10 log10(m / 8388626)) with m the mean of (s >> 5)^2 over the channel, formed in 32-bit arithmetic.
int8_t meanSquareLevel(const int32_t* samples, int frames, int channels, int channel);
// round(20 log10(p / 131072)) for the channel's peak p.
int8_t peakLevel(const int32_t* samples, int frames, int channels, int channel);
// The levels of every channel (at most 256) by one of the two measures.
using LevelMeasure = int8_t (*)(const int32_t*, int, int, int);
void measureLevels(LevelMeasure measure, const int32_t* samples, int frames, int channels, Levels& levels);

// A sequence-locked copy of the latest levels.
class LevelSnapshot {
public:
    void store(const Levels& levels);
    Levels load() const;

private:
    static constexpr int kWords = kMaxLevels / 8;
    std::atomic<uint32_t> sequence_{0};
    std::atomic<uint32_t> count_{0};
    std::array<std::atomic<uint64_t>, kWords> words_{};
};

}  // namespace sondel
