// Plays its input faster, slower or backwards with the pitch kept: short overlapping segments of the
// material crossfaded into each other, the reading point moving by a jump per segment that ramps from a
// start speed to an end speed. Held Rewind and Fast Forward play the mix through it.
#pragma once

#include <vector>

#include "audio/audio_source.h"

namespace sondel {

class CueFilter final : public AudioFilter {
public:
    CueFilter(AudioSourcePtr source, double startSpeed, double endSpeed, int32_t rampMs);

    void read(int32_t* buffer, int frames) override;
    int position() override;
    // The input's length; twice the position while playing backwards, so that what remains ends at frame 0.
    int length() override;
    void seek(int frame) override;

    int32_t segmentSamples() const { return segment_; }
    int32_t jump() const { return jump_; }

private:
    void reset();
    void stepSegment();
    void bringIntoRing(int32_t lo, int32_t hi);
    void readInto(int32_t at, int32_t samples);
    void seekInputBy(int32_t samples);

    int32_t frameStep_;
    int32_t segment_;
    int32_t doubleSegment_;
    int32_t segPos_ = 0;
    int32_t oldPos_ = 0, newPos_ = 0, base_ = 0;
    int32_t jump_;
    int32_t endJump_;
    int32_t rampLeft_;
    int32_t ringFill_ = 0;
    bool contiguous_ = true;
    int32_t capacity_;
    std::vector<int32_t> ring_;
    std::vector<int32_t> window_;
};

// Wraps a source in a CueFilter with the given speeds and ramp.
class CueTransform final : public SourceTransform {
public:
    CueTransform(double startSpeed, double endSpeed, int32_t rampMs)
        : startSpeed_(startSpeed), endSpeed_(endSpeed), rampMs_(rampMs) {}
    AudioSourcePtr apply(AudioSourcePtr source) override;

private:
    double startSpeed_, endSpeed_;
    int32_t rampMs_;
};

}  // namespace sondel
