// A clip's audio: an edit list of segments that point into numbered files of the clip store.
#pragma once

#include <cstdint>
#include <vector>

#include "audio/sample_math.h"

namespace sondel {

inline constexpr int32_t kSilenceSegment = -1;

// Frames [startFrame, startFrame + frames) of store file storeId, scaled by gain; storeId -1 is silence.
// Every segment with a store id holds one reference on it for as long as it exists.
class AudioSegment {
public:
    AudioSegment(int32_t storeId, int32_t frameCount, int32_t gain = kUnityGain, int32_t startFrame = 0);
    static AudioSegment silence(int32_t frames) { return AudioSegment(kSilenceSegment, frames); }

    AudioSegment(const AudioSegment& other);
    AudioSegment(AudioSegment&& other) noexcept;
    AudioSegment& operator=(const AudioSegment& other);
    AudioSegment& operator=(AudioSegment&& other) noexcept;
    ~AudioSegment();

    int32_t storeId() const { return storeId_; }
    bool isSilence() const { return storeId_ == kSilenceSegment; }

    int32_t frames;
    int32_t gain;
    int32_t startFrame;

private:
    int32_t storeId_;
};

struct ClipAudio {
    int32_t sampleRate = 44100;
    uint8_t channels = 1;
    std::vector<AudioSegment> segments;

    int32_t totalFrames() const;
};

}  // namespace sondel
