// Hides a clip's trimmed head and shapes its audio by the fade-point envelope and the track's levels.
#pragma once

#include <array>
#include <vector>

#include "audio/audio_source.h"
#include "project/project.h"

namespace sondel {

class EnvelopeStream final : public AudioSource {
public:
    // input delivers the clip's audio at this stream's rate and channel count; points are sorted by time.
    EnvelopeStream(AudioSourcePtr input, int32_t offsetMs, std::vector<FadePoint> points, Level trackLeft,
                   Level trackRight);

    void read(int32_t* buffer, int frames) override;
    int position() override;
    int length() override;
    void seek(int frame) override;

private:
    using Gains = std::array<int32_t, 2>;
    Gains gainsOf(int left, int right) const;
    void rampPass(int32_t* buffer, int m);
    void constantTail(int32_t* buffer, int frames) const;
    bool advanceCursor(int32_t p);

    AudioSourcePtr input_;
    Level trackLeft_, trackRight_;
    int32_t offsetFrames_;
    std::vector<FadePoint> points_;
    size_t cursor_ = 0;  // index of the point the gain moves towards; points_.size() = none
    int32_t remaining_ = 0;
    Gains current_{}, target_{};
};

}  // namespace sondel
