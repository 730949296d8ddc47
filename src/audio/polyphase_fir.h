// The two half-sums of one output frame of a polyphase FIR: the sums over the first and the second part of
// the window, which the resamplers halve separately before adding.
#pragma once

#include <cstdint>

namespace sondel {

struct HalfSums {
    int64_t first;
    int64_t second;
};

// Over `channels` interleaved 32-bit channels and one row of `taps` coefficients: the first half-sum covers
// taps [0, firstTaps), the second the rest. Sums are 64-bit, so no material makes them wrap. Callers pass a
// constant channel count where they can, for a loop of its own.
inline void wideHalfSums(const int32_t* frames, int channels, const int32_t* row, int taps, int firstTaps,
                         HalfSums* sums) {
    for (int c = 0; c < channels; ++c) sums[c] = {0, 0};
    for (int k = 0; k < firstTaps; ++k)
        for (int c = 0; c < channels; ++c) sums[c].first += static_cast<int64_t>(frames[k * channels + c]) * row[k];
    for (int k = firstTaps; k < taps; ++k)
        for (int c = 0; c < channels; ++c) sums[c].second += static_cast<int64_t>(frames[k * channels + c]) * row[k];
}

// Taps of the 16-bit form of a row: two halves of 32, the last one a zero pad.
inline constexpr int kNarrowHalfTaps = 32;
inline constexpr int kNarrowRowTaps = 2 * kNarrowHalfTaps;

// The 16-bit form of a coefficient c: c = 256 * high + low with low in [0, 255]. For |c| < 2^16 and samples
// in [-32768, 32767] a sum of products over a whole row stays within 32 bits for either part, so the exact
// sums come from 16-bit dot products (which vectorise as multiply-add pairs) joined in 64 bits.
inline int16_t coefficientHigh(int32_t c) { return static_cast<int16_t>(c >> 8); }
inline int16_t coefficientLow(int32_t c) { return static_cast<int16_t>(c & 0xFF); }

// One channel's (S1 >> 1) + (S2 >> 1) over a plane of 16-bit samples; `high` and `low` each hold
// kNarrowRowTaps taps. With S = 256 H + L per half, S >> 1 = 128 H + (L >> 1): the high parts of both halves
// share one sum.
inline int64_t narrowHalvedSum(const int16_t* samples, const int16_t* high, const int16_t* low) {
    int32_t h = 0, low1 = 0, low2 = 0;
    for (int k = 0; k < kNarrowRowTaps; ++k) h += samples[k] * high[k];
    for (int k = 0; k < kNarrowHalfTaps; ++k) low1 += samples[k] * low[k];
    for (int k = kNarrowHalfTaps; k < kNarrowRowTaps; ++k) low2 += samples[k] * low[k];
    return static_cast<int64_t>(h) * 128 + (low1 >> 1) + (low2 >> 1);
}

}  // namespace sondel
