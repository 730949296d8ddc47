// Changes the sample rate of a stream with a 63-tap polyphase FIR, over blocks of history scaled to 16
// significant bits so that the integer sums stay small.
#pragma once

#include <cstdint>
#include <vector>

#include "audio/audio_source.h"
#include "audio/polyphase_design.h"

namespace sondel {

class Resampler final : public AudioFilter {
public:
    // A target rate of 0 or less becomes 44100 with status 3.
    Resampler(AudioSourcePtr source, int32_t targetRate, Cutoff cutoff = Cutoff::normal);

    void read(int32_t* buffer, int frames) override;
    int position() override;
    int length() override;
    void seek(int frame) override;

    int32_t phaseCount() const { return phaseCount_; }
    int32_t step() const { return step_; }

private:
    template <int Channels>
    void produce(int32_t* buffer, int frames);
    template <int Channels>
    void filterFrame(int32_t* frame) const;
    void refill();
    void setShift(int shift);
    void mirrorNarrow(int firstFrame, int frames);

    int32_t phaseCount_;  // L
    int32_t step_;        // M
    // Row j holds the 63 taps for the fractional offset j / L.
    std::vector<int32_t> coefficients_;
    // The same rows in 16-bit form: kNarrowRowTaps high parts, then kNarrowRowTaps low parts.
    std::vector<int16_t> narrowCoefficients_;
    int32_t readPos_;  // history frame under the first tap
    int32_t phase_ = 0;
    int32_t fill_ = 0;              // frames of new material beyond the 63-frame lead-in
    std::vector<int32_t> history_;  // interleaved frames
    // One plane of 16-bit samples per channel, equal to history_ whenever narrow_ is set; a block that holds
    // the one value that does not fit (32768) is filtered from history_ instead.
    std::vector<int16_t> narrowHistory_;
    bool narrow_ = true;
    uint8_t normShift_ = 0;  // right shift applied to the current block of history
    uint8_t outShift_ = 15;
    int32_t outRound_ = 1 << 14;
    int32_t outScale_ = 1;  // 2 for the one shift (16) that leaves the sum below the output scale
};

}  // namespace sondel
