// The swept delay that the Flanger and the Chorus share: the delay and sweep sizes from their
// parameters, a sine oscillator that moves the delay, and the interpolated read between two samples.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <numbers>

#include "mix/effect_param.h"

namespace sondel {

inline constexpr EffectParam kSweepDelay{"Delay", 100, 100};             // ms, limited to 0-1000
inline constexpr EffectParam kSweepModulation{"Modulation", 50, 44000};  // LFO rate in 1/100 Hz
inline constexpr EffectParam kSweepDepth{"Depth", 50, 50};  // sweep in percent of the delay, limited to 0-100
inline constexpr EffectParam kSweepGain{"Gain", 50, 50};    // wet level in percent
inline constexpr std::array kSweepParams{kSweepDelay, kSweepModulation, kSweepDepth, kSweepGain};
inline constexpr int kSweepMaxDelayMs = 1000;
inline constexpr int kSweepMaxDepth = 100;

inline constexpr double kPi = std::numbers::pi;

// The parameters of a swept delay as a bag gives them.
struct SweepSettings {
    int32_t delayMs;
    int32_t depthPercent;
    int32_t gainPercent;
    double modulationHz;
};
SweepSettings sweepSettingsOf(const ParameterBag& bag);

// The delay d and the sweep amplitude a in frames: the delay moves between d - a and d + a.
struct SweepShape {
    int32_t delayFrames;
    double amplitude;

    // (d + a + 2) * channels samples hold every sample the taps can reach.
    size_t ringSamples(int channels) const;
};
// d = delayMs * rate / 1000 and a = d * depth / 100 (both whole frames), with delayMs and depth
// limited as above and d shortened where the ring would exceed kMaxRingSamples.
SweepShape sweepShapeOf(int32_t delayMs, int32_t depthPercent, int32_t rate, int channels);

// A whole delay in frames and the fraction of a frame beyond it.
struct SweepTap {
    int32_t frames;
    double fraction;
};

// A sine oscillator over the sweep: each frame's delay is sin(phase) * a + d, then the phase advances.
class SweepOscillator {
public:
    explicit SweepOscillator(double step) : step_(step) {}
    SweepTap next(const SweepShape& shape);

private:
    double phase_ = 0;
    double step_;
};

// (1 - r) * ring[w - back] + r * ring[w - back - stride], indices modulo size: the sample back samples
// behind the write index w blended with the one a frame (stride samples) further back.
inline double sweepRead(const int32_t* ring, size_t size, size_t w, size_t back, size_t stride, double r) {
    size_t near = w + size - back;
    if (near >= size) near -= size;
    size_t far = near + size - stride;
    if (far >= size) far -= size;
    return (1 - r) * ring[near] + r * ring[far];
}

}  // namespace sondel
