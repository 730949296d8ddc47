// Integer arithmetic the effects share: 64-bit feedback products, ring sizes, and results held to the
// 32-bit sample range so that extreme material or parameters never wrap.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "audio/sample_math.h"

namespace sondel {

// No delay ring holds more samples than this (64 MiB); longer delays are shortened to fit.
inline constexpr int64_t kMaxRingSamples = int64_t{1} << 24;

// One feedback term of a recursive delay, (sample * c) >> 9, with the product in 64 bits: a feedback
// gain near 1 builds a loud signal up far beyond full scale, where a 32-bit product would wrap.
constexpr int64_t feedbackTerm(int32_t sample, int32_t c) { return (static_cast<int64_t>(sample) * c) >> 9; }

// The ring of a recursive delay of delayMs at rate: msToFrames(delayMs, rate) * channels samples, at
// least minimum, computed in 64 bits and limited to kMaxRingSamples.
constexpr size_t delayRingSamples(int32_t delayMs, int32_t rate, int channels, int64_t minimum) {
    const int64_t frames = int64_t{rate} * (delayMs / 1000) + int64_t{rate} * (delayMs % 1000) / 1000;
    return static_cast<size_t>(std::min(std::max(frames * channels, minimum), kMaxRingSamples));
}

}  // namespace sondel
