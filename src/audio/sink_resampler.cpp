#include "audio/sink_resampler.h"

#include <algorithm>
#include <cstring>

#include "audio/polyphase_design.h"
#include "audio/polyphase_fir.h"
#include "audio/sample_math.h"

namespace sondel {
namespace {

constexpr int kTaps = 15;
constexpr int kFirstHalfTaps = 8;
constexpr int kLeadIn = kTaps >> 1;  // zero frames before the first input frame
constexpr int kFlushFrames = kLeadIn + 1;
constexpr int kHistoryFrames = kBlockFrames + kTaps;
constexpr int kInputShift = 4;
constexpr int32_t kOutputRound = 1024;
constexpr int kOutputShift = 11;

}  // namespace

SinkResampler::SinkResampler(AudioSinkPtr target, int32_t inputRate)
    : AudioSink(target->channels, inputRate), target_(std::move(target)) {
    status |= target_->status;
    if (sampleRate <= 0 || target_->sampleRate <= 0) status |= kSinkCannotWrite;
    const int32_t from = sampleRate > 0 ? sampleRate : target_->sampleRate;
    const int32_t to = target_->sampleRate > 0 ? target_->sampleRate : from;
    const RateRatio ratio = approximateRateRatio(from, to);
    phaseCount_ = ratio.phaseCount;
    step_ = ratio.step;
    coefficients_ = designPolyphaseTable(from, to, phaseCount_, kTaps, Cutoff::normal);
    history_.assign(static_cast<size_t>(kHistoryFrames) * channels, 0);
    out_.assign(static_cast<size_t>(kBlockFrames) * channels, 0);
    reset();
}

SinkResampler::~SinkResampler() { flush(); }

void SinkResampler::write(const int32_t* buffer, int frames) {
    framesWritten += frames;
    for (int done = 0; done < frames;) {
        const int n = std::min(frames - done, kBlockFrames);
        append(buffer + static_cast<size_t>(done) * channels, n);
        filter();
        done += n;
    }
}

void SinkResampler::truncate(int frames) {
    frames = std::max(frames, 0);
    if (frames > framesWritten) return;
    flush();
    framesWritten = frames;
    target_->truncate(scaleFrames(frames, phaseCount_, step_));
    reset();
}

// Appends input frames at 16-bit scale (a null buffer appends zeros), dropping those already stepped past.
void SinkResampler::append(const int32_t* buffer, int frames) {
    const int dropped = std::min(skip_, frames);
    skip_ -= dropped;
    const size_t from = static_cast<size_t>(dropped) * channels, count = static_cast<size_t>(frames) * channels;
    int32_t* to = &history_[static_cast<size_t>(held_) * channels];
    for (size_t i = from; i < count; ++i) to[i - from] = buffer ? buffer[i] >> kInputShift : 0;
    held_ += frames - dropped;
}

void SinkResampler::filter() {
    switch (channels) {
        case 1: filterHeld<1>(); break;
        case 2: filterHeld<2>(); break;
        default: filterHeld<0>(); break;
    }
}

// Once more than a window is held: an output frame at every input index p the phase steps reach below
// held - 15; the frames from the first index not reached move to the start of the history.
template <int Channels>
void SinkResampler::filterHeld() {
    const int ch = Channels > 0 ? Channels : channels;
    if (held_ <= kTaps) return;
    const int limit = held_ - kTaps;
    HalfSums sums[Channels > 0 ? Channels : 255];
    int p = 0;
    do {
        wideHalfSums(&history_[static_cast<size_t>(p) * ch], ch, &coefficients_[static_cast<size_t>(phase_) * kTaps],
                     kTaps, kFirstHalfTaps, sums);
        int32_t* frame = &out_[static_cast<size_t>(outFrames_) * ch];
        for (int c = 0; c < ch; ++c)
            frame[c] = saturate32(((sums[c].first >> 1) + (sums[c].second >> 1) + kOutputRound) >> kOutputShift);
        if (++outFrames_ == kBlockFrames) emit();
        phase_ += step_;
        p += phase_ / phaseCount_;
        phase_ %= phaseCount_;
    } while (p < limit);
    if (p < held_) {
        std::memmove(history_.data(), &history_[static_cast<size_t>(p) * ch], sizeof(int32_t) * (held_ - p) * ch);
        held_ -= p;
    } else {
        skip_ = p - held_;
        held_ = 0;
    }
    emit();
}

void SinkResampler::flush() {
    append(nullptr, kFlushFrames);
    filter();
}

void SinkResampler::reset() {
    std::fill_n(history_.begin(), kLeadIn * channels, 0);
    held_ = kLeadIn;
    phase_ = 0;
    skip_ = 0;
}

void SinkResampler::emit() {
    if (outFrames_ > 0) target_->write(out_.data(), outFrames_);
    outFrames_ = 0;
}

}  // namespace sondel
