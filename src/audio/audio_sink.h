// Push streams that consume interleaved 32-bit internal samples.
#pragma once

#include "audio/audio_source.h"

namespace sondel {

// A push stream; writers finish their output in their destructor.
class AudioSink : public RefCounted {
public:
    AudioSink(int channelCount, int32_t rate);

    virtual void write(const int32_t* buffer, int frames) = 0;
    virtual void truncate(int frames);

    int32_t framesWritten = 0;
    int32_t sampleRate;
    uint8_t channels;
    uint8_t status = kSinkOk;
};

// Discards everything; the handle's placeholder.
class NullSink final : public AudioSink {
public:
    NullSink();
    void write(const int32_t* buffer, int frames) override;
};

using AudioSinkPtr = StreamPtr<AudioSink, NullSink>;

template <class T, class... Args>
AudioSinkPtr makeSink(Args&&... args) {
    return AudioSinkPtr(new T(std::forward<Args>(args)...));
}

}  // namespace sondel
