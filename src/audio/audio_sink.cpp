#include "audio/audio_sink.h"

namespace sondel {

AudioSink::AudioSink(int channelCount, int32_t rate) : sampleRate(rate), channels(static_cast<uint8_t>(channelCount)) {
    if (channels == 0) {
        channels = 1;
        status = kSinkCannotWrite;
    }
}

void AudioSink::truncate(int) {}

NullSink::NullSink() : AudioSink(1, 44100) { status = kSinkCannotWrite; }

void NullSink::write(const int32_t*, int frames) { framesWritten += frames; }

}  // namespace sondel
