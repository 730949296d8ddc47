/*
 * Reduces a block of interleaved samples to one rounded dB value per channel, by mean square or by
 * peak. A worker measures into a Levels and stores it in a snapshot; the reading thread copies it
 * out and tries again if a store overlapped the copy.
 */
#include "devices/level_meter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/sample_math.h"

namespace sondel {

namespace {

// Clamping before the cast keeps large values from wrapping in the signed byte.
int8_t roundedDb(double db) { return static_cast<int8_t>(std::clamp<long>(std::lround(db), -127, 127)); }

}  // namespace

int8_t meanSquareLevel(const int32_t* samples, int frames, int channels, int channel) {
    if (frames <= 0) return kSilentDb;
    uint32_t high = 0, low = 0;
    for (int f = 0; f < frames; ++f) {
        const int64_t x = samples[f * channels + channel] >> 5;
        const uint32_t square = static_cast<uint32_t>(std::min<int64_t>(x * x, UINT32_MAX));
        // The squares are summed in two parts so that 32 bits suffice: the upper parts of 8192
        // frames stay below 2^32, and the carry of the low 13 bits is added afterwards.
        high += square >> 13;
        low += square & 0x1FFF;
    }
    const uint32_t total = high + (low >> 13);
    const uint32_t count = static_cast<uint32_t>(frames);
    // Quotient and remainder are scaled apart to avoid overflow: total 3 over 2 frames gives 8192
    // + 4096 = 12288.
    const uint32_t mean = total / count * 8192 + (total % count) * 8192 / count;
    if (mean == 0) return kSilentDb;
    return roundedDb(10.0 * std::log10(mean / 8388626.0));
}

int8_t peakLevel(const int32_t* samples, int frames, int channels, int channel) {
    int32_t peak = 0;
    for (int f = 0; f < frames; ++f) {
        const int32_t s = samples[f * channels + channel];
        // INT32_MIN has no positive counterpart, so std::abs would overflow on it.
        peak = std::max(peak, s == INT32_MIN ? INT32_MAX : std::abs(s));
    }
    if (peak == 0) return kSilentDb;
    // A peak of 131072 reads 0 dB, one of 65536 reads -6.
    return roundedDb(20.0 * std::log10(peak / 131072.0));
}

void measureLevels(LevelMeasure measure, const int32_t* samples, int frames, int channels, Levels& levels) {
    // The count is one byte, in which 256 would become 0, so 255 channels are the limit.
    levels.count = static_cast<uint8_t>(std::min(channels, kMaxLevels - 1));
    for (int c = 0; c < levels.count; ++c) levels.db[c] = measure(samples, frames, channels, c);
}

void LevelSnapshot::store(const Levels& levels) {
    // An odd sequence number marks a store in progress. Two stores at once would make it even too
    // early, so there must be one writer at a time.
    sequence_.fetch_add(1, std::memory_order_acq_rel);
    count_.store(levels.count, std::memory_order_relaxed);
    for (int w = 0; w < kWords; ++w) {
        uint64_t word;
        std::memcpy(&word, levels.db.data() + 8 * w, 8);
        words_[w].store(word, std::memory_order_relaxed);
    }
    sequence_.fetch_add(1, std::memory_order_release);
}

Levels LevelSnapshot::load() const {
    Levels levels;
    for (;;) {
        const uint32_t before = sequence_.load(std::memory_order_acquire);
        levels.count = static_cast<uint8_t>(count_.load(std::memory_order_relaxed));
        for (int w = 0; w < kWords; ++w) {
            const uint64_t word = words_[w].load(std::memory_order_relaxed);
            std::memcpy(levels.db.data() + 8 * w, &word, 8);
        }
        std::atomic_thread_fence(std::memory_order_acquire);
        // An odd or changed number means that the copy may mix two stores.
        if ((before & 1) == 0 && sequence_.load(std::memory_order_relaxed) == before) return levels;
    }
}

}  // namespace sondel
