#include "mix/effect_sweep.h"

#include <algorithm>
#include <cmath>

#include "mix/effect_arithmetic.h"

namespace sondel {

SweepSettings sweepSettingsOf(const ParameterBag& bag) {
    return {kSweepDelay.from(bag), kSweepDepth.from(bag), kSweepGain.from(bag), kSweepModulation.from(bag) * 0.01};
}

size_t SweepShape::ringSamples(int channels) const {
    return (static_cast<size_t>(delayFrames) + static_cast<size_t>(amplitude) + 2) * static_cast<size_t>(channels);
}

SweepShape sweepShapeOf(int32_t delayMs, int32_t depthPercent, int32_t rate, int channels) {
    const int64_t ms = std::clamp(delayMs, 0, kSweepMaxDelayMs);
    const int64_t depth = std::clamp(depthPercent, 0, kSweepMaxDepth);
    // a <= d, so (2d + 2) * channels samples always suffice.
    const int64_t longest = kMaxRingSamples / (2 * channels) - 1;
    const int64_t d = std::min(ms * rate / 1000, longest);
    // The sweep amplitude is a whole number of frames, kept as a double.
    return {static_cast<int32_t>(d), static_cast<double>(d * depth / 100)};  // NOLINT(bugprone-integer-division)
}

SweepTap SweepOscillator::next(const SweepShape& shape) {
    const double s = std::sin(phase_) * shape.amplitude + shape.delayFrames;
    phase_ += step_;
    const auto t = static_cast<int32_t>(s);
    return {t, s - t};
}

}  // namespace sondel
