// Adds repeats of the sound that follow each other a fixed delay apart, each one softer by the gain.
#pragma once

#include <array>
#include <cstdint>

#include "audio/audio_source.h"
#include "mix/effect_param.h"
#include "mix/effect_ring_filter.h"

namespace sondel {

inline constexpr EffectParam kEchoGain{"Gain", 50, 50};      // feedback in percent
inline constexpr EffectParam kEchoDelay{"Delay", 100, 100};  // echo time in ms
inline constexpr std::array kEchoParams{kEchoGain, kEchoDelay};
// Feedback of 100 % or more would never decay; it counts as 99 %.
inline constexpr int kEchoMaxGain = 99;
inline constexpr int64_t kEchoMinRing = 20;

class EchoFilter final : public RingFilter {
public:
    EchoFilter(AudioSourcePtr source, int32_t delayMs, int32_t gainPercent);

    void read(int32_t* buffer, int frames) override;

private:
    int32_t coefficient_;  // gain * 512 / 100
};

// The Echo of bag over source; source itself when the delay is not positive.
AudioSourcePtr applyEcho(const ParameterBag& bag, AudioSourcePtr source);

}  // namespace sondel
