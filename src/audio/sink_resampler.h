// Accepts one sample rate and writes its target's rate, through a 15-tap polyphase FIR over the input
// reduced to 16-bit scale.
#pragma once

#include <cstdint>
#include <vector>

#include "audio/audio_sink.h"

namespace sondel {

class SinkResampler final : public AudioSink {
public:
    // Accepts inputRate and the target's channel count; a rate of 0 or less makes it unable to write.
    SinkResampler(AudioSinkPtr target, int32_t inputRate);
    ~SinkResampler() override;  // flushes before the target is released

    void write(const int32_t* buffer, int frames) override;
    // Flushes, cuts the target back to the output frames of `frames` input frames and starts afresh.
    void truncate(int frames) override;

    int32_t phaseCount() const { return phaseCount_; }
    int32_t step() const { return step_; }

private:
    void append(const int32_t* buffer, int frames);
    template <int Channels>
    void filterHeld();
    void filter();
    void flush();
    void reset();
    void emit();

    AudioSinkPtr target_;
    int32_t phaseCount_;                 // L
    int32_t step_;                       // M
    std::vector<int32_t> coefficients_;  // L rows of 15 taps
    std::vector<int32_t> history_;       // 8192 + 15 frames of input >> 4
    int held_ = 0;                       // frames in history_
    int32_t phase_ = 0;
    int skip_ = 0;              // input frames the filter has stepped past beyond those held
    std::vector<int32_t> out_;  // 8192 output frames
    int outFrames_ = 0;
};

}  // namespace sondel
