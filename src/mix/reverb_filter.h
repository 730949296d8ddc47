// Adds a dense decaying tail: five feedback taps spread over the reverb time fold the sound back in.
#pragma once

#include <array>
#include <cstdint>

#include "audio/audio_source.h"
#include "mix/effect_param.h"
#include "mix/effect_ring_filter.h"

namespace sondel {

inline constexpr EffectParam kReverbLevel{"Level", 50, 5};     // feedback in percent
inline constexpr EffectParam kReverbDelay{"Delay", 200, 100};  // reverb time in ms
inline constexpr std::array kReverbParams{kReverbLevel, kReverbDelay};
inline constexpr int64_t kReverbMinRing = 128;

class ReverbFilter final : public RingFilter {
public:
    ReverbFilter(AudioSourcePtr source, int32_t levelPercent, int32_t delayMs);

    void read(int32_t* buffer, int frames) override;

private:
    static constexpr int kReadTaps = 4;

    std::array<size_t, kReadTaps> reads_;
    std::array<int32_t, kReadTaps> readCoefficients_;
    int32_t writeCoefficient_;  // of the sample a whole ring back, read before it is overwritten
};

AudioSourcePtr applyReverb(const ParameterBag& bag, AudioSourcePtr source);

}  // namespace sondel
