#include "mix/envelope_stream.h"

#include <algorithm>

#include "audio/sample_math.h"

namespace sondel {

namespace {
constexpr int kMaxRampPass = 2048;
}

EnvelopeStream::EnvelopeStream(AudioSourcePtr input, int32_t offsetMs, std::vector<FadePoint> points, Level trackLeft,
                               Level trackRight)
    : AudioSource(input->sampleRate, input->channels, kMixPeakBound),
      input_(std::move(input)),
      trackLeft_(trackLeft),
      trackRight_(trackRight),
      offsetFrames_(msToFrames(offsetMs, sampleRate)),
      points_(std::move(points)) {
    if (input_->status != kStatusOk) status = kStatusInputFailed;
    seek(0);
}

EnvelopeStream::Gains EnvelopeStream::gainsOf(int left, int right) const {
    const int32_t l = levelGain(addLevels(left, trackLeft_));
    const int32_t r = levelGain(addLevels(right, trackRight_));
    if (channels == 2) return {l, r};
    const int32_t mono = static_cast<int32_t>((static_cast<int64_t>(l) + r) >> 1);
    return {mono, mono};
}

int EnvelopeStream::position() { return saturate32(int64_t{input_->position()} - offsetFrames_); }
int EnvelopeStream::length() { return saturate32(int64_t{input_->length()} - offsetFrames_); }

void EnvelopeStream::seek(int frame) {
    input_->seek(saturate32(int64_t{offsetFrames_} + frame));
    current_ = target_ = gainsOf(0, 0);
    cursor_ = 0;
    remaining_ = 0;
    int32_t previous = 0;
    for (; cursor_ < points_.size(); ++cursor_) {
        const FadePoint& point = points_[cursor_];
        remaining_ = msToFrames(point.time, sampleRate);
        target_ = gainsOf(point.levelLeft, point.levelRight);
        if (remaining_ > frame) break;
        current_ = target_;
        previous = remaining_;
        remaining_ = 0;
    }
    if (cursor_ == points_.size()) return;
    if (remaining_ != previous) {
        const double fraction =
            static_cast<double>(int64_t{frame} - previous) / static_cast<double>(int64_t{remaining_} - previous);
        for (int c = 0; c < channels; ++c)
            current_[c] += static_cast<int32_t>(fraction * (static_cast<int64_t>(target_[c]) - current_[c]));
    }
    remaining_ = saturate32(int64_t{remaining_} - frame);
}

// Moves past reached points; false when no point lies ahead of p.
bool EnvelopeStream::advanceCursor(int32_t p) {
    while (remaining_ <= 0 && cursor_ < points_.size()) {
        if (++cursor_ == points_.size()) break;
        const FadePoint& point = points_[cursor_];
        target_ = gainsOf(point.levelLeft, point.levelRight);
        remaining_ = saturate32(int64_t{msToFrames(point.time, sampleRate)} - p);
    }
    return remaining_ > 0;
}

void EnvelopeStream::read(int32_t* buffer, int frames) {
    int32_t p = position();
    input_->read(buffer, frames);
    int done = 0;
    while (done < frames) {
        if (!advanceCursor(p)) {
            constantTail(buffer + done * channels, frames - done);
            return;
        }
        const int m = std::min<int>({frames - done, remaining_, kMaxRampPass});
        rampPass(buffer + done * channels, m);
        remaining_ -= m;
        p += m;
        done += m;
    }
}

// Moves each channel's gain linearly towards the target over m frames, spreading the division's remainder.
void EnvelopeStream::rampPass(int32_t* buffer, int m) {
    for (int c = 0; c < channels; ++c) {
        const int64_t diff = static_cast<int64_t>(target_[c]) - current_[c];
        const int64_t step = diff / remaining_;
        int32_t gain = static_cast<int32_t>(current_[c] + ((diff - step * remaining_) * m) / remaining_);
        for (int i = 0; i < m; ++i) {
            int32_t& sample = buffer[i * channels + c];
            sample = mulQ24(sample, gain);
            gain = static_cast<int32_t>(gain + step);
        }
        current_[c] = gain;
    }
}

void EnvelopeStream::constantTail(int32_t* buffer, int frames) const {
    for (int c = 0; c < channels; ++c) {
        const int64_t g = target_[c] >> 15;
        for (int i = 0; i < frames; ++i) {
            int32_t& sample = buffer[i * channels + c];
            sample = static_cast<int32_t>((sample * g) >> 9);
        }
    }
}

}  // namespace sondel
