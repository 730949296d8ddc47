/*
 * Mixes two read points in a ring of input samples: the old stream continues the segment before,
 * the new one starts a jump away, and the window fades from old to new. At the end of a segment
 * the new stream becomes the old one, so the sound runs on unbroken while the place in the
 * material moves by the jump. The ring is shifted or refilled from the input at these steps only;
 * its indices count samples, not frames.
 */
#include "devices/cue_filter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "audio/sample_math.h"

namespace sondel {

namespace {

constexpr int32_t kSegmentsPerSecond = 90;
constexpr int32_t kShortestSegment = 20;
constexpr int32_t kLongestSegment = 2730;
constexpr int32_t kRingSegments = 8;

}  // namespace

// At 44100 Hz in stereo a segment is 490 frames, 980 samples; speed 2 makes the jump 1960, speed
// -1 makes it -980.
CueFilter::CueFilter(AudioSourcePtr source, double startSpeed, double endSpeed, int32_t rampMs)
    : AudioFilter(std::move(source)),
      frameStep_(std::max<int32_t>(channels, 1)),
      segment_(std::clamp(sampleRate / kSegmentsPerSecond, kShortestSegment, kLongestSegment) * frameStep_),
      doubleSegment_(2 * segment_),
      jump_(static_cast<int32_t>(segment_ * startSpeed)),
      endJump_(static_cast<int32_t>(segment_ * endSpeed)),
      rampLeft_(frameStep_ * msToFrames(rampMs, sampleRate)),
      capacity_(kRingSegments * segment_),
      ring_(static_cast<size_t>(capacity_), 0),
      window_(static_cast<size_t>(segment_), kUnityGain) {
    // The first half of the window keeps the old stream at full gain; the rest falls along half a
    // cosine wave towards 0.
    const int32_t n = segment_ - segment_ / 2;
    for (int32_t j = 0; j < n; ++j)
        window_[segment_ / 2 + j] =
            static_cast<int32_t>((std::cos(std::numbers::pi * j / n) * 0.5 + 0.5) * 16777216.0 + 0.5);
    reset();
}

AudioSourcePtr CueTransform::apply(AudioSourcePtr source) {
    return makeSource<CueFilter>(source, startSpeed_, endSpeed_, rampMs_);
}

void CueFilter::read(int32_t* buffer, int frames) {
    const int samples = frames * frameStep_;
    for (int i = 0; i < samples; ++i) {
        if (segPos_ == segment_) stepSegment();
        const int32_t w = window_[segPos_];
        buffer[i] = mulQ24(ring_[newPos_], kUnityGain - w) + mulQ24(ring_[oldPos_], w);
        ++segPos_;
        ++oldPos_;
        ++newPos_;
    }
}

// ringFill_ is the ring index that matches the input's read position, so the difference is the new
// stream's distance from it.
int CueFilter::position() { return input->position() + (newPos_ - ringFill_) / frameStep_; }

int CueFilter::length() { return jump_ < 0 ? 2 * position() : input->length(); }

void CueFilter::seek(int frame) {
    input->seek(frame);
    reset();
}

void CueFilter::seekInputBy(int32_t samples) { input->seek(input->position() + samples / frameStep_); }

// Reads samples from the input into the ring at index at, in reads of at most 8192 frames.
void CueFilter::readInto(int32_t at, int32_t samples) {
    for (int32_t done = 0; done < samples;) {
        const int32_t frames = std::min((samples - done) / frameStep_, kBlockFrames);
        // A remainder of less than one frame would make no progress and loop forever.
        if (frames <= 0) break;
        input->read(ring_.data() + at + done, frames);
        done += frames * frameStep_;
    }
}

void CueFilter::reset() {
    segPos_ = 0;
    if (jump_ < 0) {
        oldPos_ = capacity_ - doubleSegment_;
        // The current position lands 7 segments into the ring, which leaves material below it for
        // the steps backwards.
        input->seek(input->position() - (segment_ + oldPos_) / frameStep_);
    } else {
        oldPos_ = 0;
    }
    newPos_ = base_ = oldPos_;
    readInto(0, capacity_);
    ringFill_ = capacity_;
    contiguous_ = true;
}

void CueFilter::stepSegment() {
    oldPos_ = newPos_;
    // Cut to whole frames, since a base in the middle of a frame would swap the channels.
    base_ = ((base_ + jump_) / frameStep_) * frameStep_;
    const int32_t lo = std::min(base_, oldPos_);
    const int32_t hi = std::max(oldPos_ + segment_, base_ + doubleSegment_);
    // At speed 2 both streams span 3 segments and fit the ring; at speed 10 they span 11, so the
    // new stream gets its own run of two segments, placed clear of the old segment still to be
    // played.
    if (hi - lo < capacity_ && lo >= -doubleSegment_) {
        bringIntoRing(lo, hi);
    } else {
        seekInputBy(base_ - ringFill_);
        base_ = oldPos_ < doubleSegment_ ? segment_ + oldPos_ : 0;
        readInto(base_, doubleSegment_);
        contiguous_ = false;
        ringFill_ = doubleSegment_ + base_;
    }
    newPos_ = base_;
    if (rampLeft_ > 0) {
        // Spreads the remaining difference over the remaining ramp: from 980 to 9800 with 9800
        // samples left, each segment of 980 adds 882.
        jump_ += (endJump_ - jump_) * segment_ / rampLeft_;
        rampLeft_ -= segment_;
        if (rampLeft_ < 1) jump_ = endJump_;
    }
    segPos_ = 0;
}

// Moves or refills the ring so that the samples lo .. hi of both streams lie inside it.
void CueFilter::bringIntoRing(int32_t lo, int32_t hi) {
    if (!contiguous_) {
        if (jump_ < 0) lo = hi - capacity_;
        seekInputBy(lo - ringFill_);
        oldPos_ -= lo;
        base_ -= lo;
        readInto(0, capacity_);
        ringFill_ = capacity_;
        contiguous_ = true;
    } else if (lo < 0) {
        // Moves the samples below hi to the ring's end and reads the d samples before them into
        // the gap; as hi - lo is below the capacity, lo + d cannot be negative.
        const int32_t d = capacity_ - hi;
        std::memmove(ring_.data() + d, ring_.data(), sizeof(int32_t) * static_cast<size_t>(capacity_ - d));
        base_ += d;
        oldPos_ += d;
        seekInputBy(-(ringFill_ + d));
        readInto(0, d);
        ringFill_ = d;
    } else if (hi > capacity_) {
        std::memmove(ring_.data(), ring_.data() + lo, sizeof(int32_t) * static_cast<size_t>(capacity_ - lo));
        base_ -= lo;
        oldPos_ -= lo;
        // After a step backwards the input stands inside the ring's range, so it must first go to
        // the ring's end.
        if (ringFill_ != capacity_) seekInputBy(capacity_ - ringFill_);
        readInto(capacity_ - lo, lo);
        ringFill_ = capacity_;
    }
}

}  // namespace sondel
