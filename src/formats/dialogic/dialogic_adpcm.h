// Dialogic (OKI) 4-bit ADPCM: the step-size adaptation and the leaky predictor that turn 4-bit codes
// into internal samples and back.
#pragma once

#include <array>
#include <cstdint>

namespace sondel::dialogic {

// The 49 step sizes of the Dialogic/OKI table.
inline constexpr std::array<int32_t, 49> kStepSizes{16,  17,  19,  21,  23,  25,   28,   31,   34,   37,  41,  45,  50,
                                                    55,  60,  66,  73,  80,  88,   97,   107,  118,  130, 143, 157, 173,
                                                    190, 209, 230, 253, 279, 307,  337,  371,  408,  449, 494, 544, 598,
                                                    658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552};

// The predictor and step index shared by both directions; both start at 0.
class AdpcmState {
public:
    // The sample that code n (0..15) reconstructs.
    int32_t decode(uint8_t code);
    // The code for sample v; the state follows the decoder's.
    uint8_t encode(int32_t v);

private:
    int32_t clampedStep();
    // x - x/64: the decay toward 0 that lets a stream entered in the middle recover.
    int32_t decayed() const { return predictor_ - (predictor_ >> 6); }
    void apply(int32_t base, int32_t step, uint8_t code);

    int32_t predictor_ = 0;
    int stepIndex_ = 0;
};

}  // namespace sondel::dialogic
