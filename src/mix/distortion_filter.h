// Shapes each sample through an odd three-segment curve: quiet parts are raised, the middle is slightly
// compressed and everything above the top line is flattened, down to a hard limit at full degree.
#pragma once

#include <array>
#include <cstdint>

#include "audio/audio_source.h"
#include "mix/effect_param.h"

namespace sondel {

inline constexpr EffectParam kDistortionDegree{"Degree", 10, 10};  // percent, 0-100
inline constexpr EffectParam kDistortionLevel{"Level", 0, 10};     // top line in dB (a signed byte)
inline constexpr std::array kDistortionParams{kDistortionDegree, kDistortionLevel};
// The level the program's dB displays call 0 dB.
inline constexpr double kDistortionZeroDb = 131072.0;

class DistortionFilter final : public AudioFilter {
public:
    // degree 0 leaves the sound as it is, 1 flattens it hard at topLine.
    DistortionFilter(AudioSourcePtr source, double degree, int32_t topLine);

    void read(int32_t* buffer, int frames) override;

private:
    int32_t shape(int32_t x) const;

    int32_t low_;                          // T1: end of the raised segment
    int32_t top_;                          // L: start of the flat segment
    int32_t lowGain_, midGain_, topGain_;  // G3, G2, G1 (Q24)
    int32_t midOffset_, topOffset_;        // O1, O2: keep the curve continuous
};

AudioSourcePtr applyDistortion(const ParameterBag& bag, AudioSourcePtr source);

}  // namespace sondel
