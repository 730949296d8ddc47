#include "audio/resampler.h"

#include <algorithm>

#include "audio/polyphase_fir.h"
#include "audio/sample_math.h"

namespace sondel {
namespace {

constexpr int kTaps = 63;
constexpr int kFirstHalfTaps = 32;
constexpr int kLeadIn = kTaps;                       // frames kept before the new material
constexpr int kCapacity = 32768;                     // frames of new material the history holds
constexpr int kRelocateAt = kCapacity - 256;         // fill at which the lead-in moves back to the start
constexpr int kHistoryFrames = kCapacity + kLeadIn;  // 32831
constexpr int kCentreTap = 31;
constexpr int kWindowStart = kCentreTap + 1;  // readPos that puts the centre tap on the first new frame
constexpr int32_t kNarrowPeak = 0x7FFF;
constexpr int kOutputBits = 15;
constexpr int32_t kDoublingLimit = 0x100000;

// The smallest shift that brings the peak within 15 bits.
int shiftFor(int32_t peak) {
    int n = 0;
    while ((peak >> n) > kNarrowPeak) ++n;
    return n;
}

// (s + 2^(n-1)) >> n without the sum, which could leave 32 bits.
void roundShiftDown(int32_t* samples, int count, int n) {
    for (int i = 0; i < count; ++i) samples[i] = (samples[i] >> n) + ((samples[i] >> (n - 1)) & 1);
}

void shiftUp(int32_t* samples, int count, int n) {
    for (int i = 0; i < count; ++i) samples[i] = saturate32(static_cast<int64_t>(samples[i]) * (int64_t{1} << n));
}

std::vector<int16_t> narrowRows(const std::vector<int32_t>& rows, int32_t phaseCount) {
    std::vector<int16_t> narrow(static_cast<size_t>(phaseCount) * 2 * kNarrowRowTaps, 0);
    for (int j = 0; j < phaseCount; ++j) {
        int16_t* high = &narrow[static_cast<size_t>(j) * 2 * kNarrowRowTaps];
        for (int k = 0; k < kTaps; ++k) {
            high[k] = coefficientHigh(rows[static_cast<size_t>(j) * kTaps + k]);
            high[kNarrowRowTaps + k] = coefficientLow(rows[static_cast<size_t>(j) * kTaps + k]);
        }
    }
    return narrow;
}

}  // namespace

Resampler::Resampler(AudioSourcePtr source, int32_t targetRate, Cutoff cutoff)
    : AudioFilter(std::move(source)), readPos_(kWindowStart) {
    const int32_t inputRate = sampleRate;
    if (targetRate <= 0) {
        targetRate = 44100;
        status = kStatusInvalidFormat;
    }
    sampleRate = targetRate;
    if (peakBound <= kDoublingLimit) peakBound *= 2;  // a FIR can overshoot
    const RateRatio ratio = approximateRateRatio(inputRate, targetRate);
    phaseCount_ = ratio.phaseCount;
    step_ = ratio.step;
    coefficients_ = designPolyphaseTable(inputRate, targetRate, phaseCount_, kTaps, cutoff);
    history_.assign(static_cast<size_t>(kHistoryFrames) * channels, 0);
    if (channels <= 2) {
        narrowCoefficients_ = narrowRows(coefficients_, phaseCount_);
        narrowHistory_.assign(static_cast<size_t>(kHistoryFrames) * channels, 0);
    }
}

void Resampler::read(int32_t* buffer, int frames) {
    if (frames <= 0) return;
    switch (channels) {
        case 1: produce<1>(buffer, frames); break;
        case 2: produce<2>(buffer, frames); break;
        default: produce<0>(buffer, frames); break;  // other layouts only advance
    }
}

// Per output frame: readPos += phase / L, phase %= L; refill while readPos >= fill; filter; phase += M.
// Within a read the division is carried as whole and partial steps; the state between reads is the same.
template <int Channels>
void Resampler::produce(int32_t* buffer, int frames) {
    const int32_t wholeSteps = step_ / phaseCount_, partStep = step_ % phaseCount_;
    readPos_ += phase_ / phaseCount_;
    phase_ %= phaseCount_;
    for (int i = 0;; ++i) {
        while (readPos_ >= fill_) refill();
        if constexpr (Channels > 0) filterFrame<Channels>(buffer + i * Channels);
        if (i + 1 == frames) break;
        readPos_ += wholeSteps;
        phase_ += partStep;
        if (phase_ >= phaseCount_) {
            phase_ -= phaseCount_;
            ++readPos_;
        }
    }
    phase_ += step_;
}

template <int Channels>
void Resampler::filterFrame(int32_t* frame) const {
    int64_t sums[Channels];
    if (narrow_) {
        const int16_t* high = &narrowCoefficients_[static_cast<size_t>(phase_) * 2 * kNarrowRowTaps];
        for (int c = 0; c < Channels; ++c)
            sums[c] = narrowHalvedSum(&narrowHistory_[static_cast<size_t>(c) * kHistoryFrames + readPos_], high,
                                      high + kNarrowRowTaps);
    } else {
        HalfSums halves[Channels];
        wideHalfSums(&history_[static_cast<size_t>(readPos_) * Channels], Channels,
                     &coefficients_[static_cast<size_t>(phase_) * kTaps], kTaps, kFirstHalfTaps, halves);
        for (int c = 0; c < Channels; ++c) sums[c] = (halves[c].first >> 1) + (halves[c].second >> 1);
    }
    for (int c = 0; c < Channels; ++c) frame[c] = saturate32((sums[c] * outScale_ + outRound_) >> outShift_);
}

void Resampler::refill() {
    const int ch = channels;
    if (fill_ >= kRelocateAt) {
        std::copy_n(&history_[static_cast<size_t>(fill_) * ch], kLeadIn * ch, history_.begin());
        readPos_ -= fill_;
        fill_ = 0;
    }
    int32_t* block = &history_[static_cast<size_t>(fill_) * ch];
    if (normShift_ > 0) shiftUp(block, kLeadIn * ch, normShift_);  // the lead-in back at the input's scale
    const int count = std::min(kCapacity - fill_, kBlockFrames);
    input->read(block + kLeadIn * ch, count);
    const int samples = (count + kLeadIn) * ch;
    setShift(shiftFor(peakOf(block, samples)));
    if (normShift_ > 0) roundShiftDown(block, samples, normShift_);
    if (ch <= 2) mirrorNarrow(fill_, count + kLeadIn);
    fill_ += count;
}

void Resampler::setShift(int shift) {
    normShift_ = static_cast<uint8_t>(shift);
    outShift_ = static_cast<uint8_t>(std::max(kOutputBits - shift, 0));
    outRound_ = (1 << outShift_) >> 1;
    outScale_ = 1 << std::max(shift - kOutputBits, 0);
}

void Resampler::mirrorNarrow(int firstFrame, int frames) {
    const int ch = channels;
    const int32_t* from = &history_[static_cast<size_t>(firstFrame) * ch];
    int32_t top = 0;
    for (int c = 0; c < ch; ++c) {
        int16_t* plane = &narrowHistory_[static_cast<size_t>(c) * kHistoryFrames + firstFrame];
        for (int f = 0; f < frames; ++f) {
            const int32_t v = from[f * ch + c];
            top = std::max(top, v);
            plane[f] = static_cast<int16_t>(v);
        }
    }
    narrow_ = top <= INT16_MAX;
}

int Resampler::position() {
    return scaleFrames(saturate32(int64_t{input->position()} + readPos_ - fill_ - kWindowStart), phaseCount_, step_);
}

int Resampler::length() { return scaleFrames(input->length(), phaseCount_, step_); }

// The first output frame after the seek lies on input frame f * M / L, at phase (f * M) mod L; negative
// frames round toward minus infinity so that the pair stays consistent. The 32 frames before the 31 read
// here are cleared: they count towards the next block's scale, which must not depend on earlier reads.
void Resampler::seek(int frame) {
    const int64_t target = static_cast<int64_t>(frame) * step_;
    int64_t first = target / phaseCount_, rest = target % phaseCount_;
    if (rest < 0) {
        rest += phaseCount_;
        --first;
    }
    input->seek(static_cast<int>(first - kCentreTap));
    fill_ = 0;
    readPos_ = kWindowStart;
    phase_ = static_cast<int32_t>(rest);
    setShift(0);
    std::fill_n(history_.begin(), kWindowStart * channels, 0);
    input->read(&history_[static_cast<size_t>(kWindowStart) * channels], kCentreTap);
}

}  // namespace sondel
