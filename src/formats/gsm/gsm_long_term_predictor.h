// The long-term predictor: calculation and coding of the LTP lag and gain of a sub-frame, long-term
// analysis filtering (encoder) and long-term synthesis filtering (decoder).
#pragma once

#include <array>
#include <cstdint>

#include "formats/gsm/gsm_arithmetic.h"
#include "formats/gsm/gsm_frame_parameters.h"

namespace sondel::gsm {

// The reconstructed short-term residual of the last 120 samples, dp[-120..-1], followed by the room
// for the current sub-frame.
inline constexpr int kLtpHistory = 120;
inline constexpr int kMinLag = 40;
inline constexpr int kMaxLag = 120;

struct LtpCode {
    uint8_t Nc;
    uint8_t bc;
};

// The lag and gain coded for sub-frame d[0..39]; dp points at dp[0], with dp[-120..-1] readable.
LtpCode calculateLtpParameters(const Word* d, const Word* dp);
// dpp = the prediction of the sub-frame, e = d - dpp.
void longTermAnalysisFiltering(LtpCode code, const Word* d, const Word* dp, Word* dpp, Word* e);

// Rebuilds the short-term residual from the RPE signal erp with the received lag and gain.
class LongTermSynthesisFilter {
public:
    void reset() { *this = LongTermSynthesisFilter(); }
    // Writes the 40 samples drp[0..39] of the sub-frame to out.
    void filter(LtpCode code, const Word* erp, Word* out);

private:
    std::array<Word, kLtpHistory + kSubframeSamples> drp_{};  // drp[-120..39]
    int nrp_ = kMinLag;                                       // the last valid lag
};

}  // namespace sondel::gsm
