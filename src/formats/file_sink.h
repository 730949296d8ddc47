// A sink that writes one file: its frames are counted against what the format can hold, the file can be
// completed before the sink is released (telling whether it is whole), and a file that could not be
// written whole is removed.
#pragma once

#include <climits>
#include <cstdint>

#include "audio/audio_sink.h"
#include "audio/stream_status.h"

namespace sondel {

class FileSink : public AudioSink {
public:
    using AudioSink::AudioSink;

    // Writes what remains, the final header, and closes the file. False when any write failed or the
    // frames passed the limit: the status then has kSinkCannotWrite and the file is gone. Only the
    // first call acts; every final subclass calls it in its destructor.
    bool finish();
    // Gives up the file: it is removed.
    void discard();
    // The most frames the format's size fields can describe.
    int64_t frameLimit() const { return frameLimit_; }

protected:
    // With the file still open and every write so far done: completes and closes it; false on failure.
    virtual bool completeFile() = 0;
    // Closes the file and removes it.
    virtual void abandonFile() = 0;

    void setFrameLimit(int64_t frames) { frameLimit_ = frames < INT32_MAX ? frames : INT32_MAX; }
    // Accounts for frames about to be written; false, failing the sink, when they pass the limit.
    bool admitFrames(int frames);
    void fail() { status |= kSinkCannotWrite; }
    bool failed() const { return cannotWrite(status); }

private:
    int64_t frameLimit_ = INT32_MAX;
    bool finished_ = false;
};

}  // namespace sondel
