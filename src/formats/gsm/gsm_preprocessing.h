// Pre-processing of the encoder input: offset compensation and pre-emphasis, computed at a finer scale
// than the standard's 13-bit words, from internal samples to the codec's scale (16-bit ÷ 2).
#pragma once

#include <cstdint>

#include "formats/gsm/gsm_arithmetic.h"

namespace sondel::gsm {

class Preprocessor {
public:
    void reset() { *this = Preprocessor(); }
    // Turns count internal samples into the words the LPC analysis takes.
    void process(const int32_t* input, Word* s, int count);

private:
    // 64-bit state: a sample difference times 1024 does not fit 32 bits for every input.
    int64_t compensation_ = 0;        // z1, the recursive part of the notch filter at scale 1024
    int64_t previousInput_ = 0;       // the last internal input sample
    int64_t previousOffsetFree_ = 0;  // the last compensated sample, for the pre-emphasis
};

}  // namespace sondel::gsm
