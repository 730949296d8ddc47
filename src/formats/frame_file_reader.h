// A reader of uncompressed frames stored in one coding from a byte offset of a file: the common part of
// the WAV, AIFF, AU and raw readers.
#pragma once

#include <string>
#include <vector>

#include "audio/audio_source.h"
#include "formats/file_io.h"
#include "formats/sample_codings.h"

namespace sondel {

// Largest sample the 8-bit and 16-bit readers deliver.
inline constexpr int32_t kPcmPeakBound = 0x7FFF0;

// Where the frames of a file lie.
struct FrameLayout {
    std::string path;
    int64_t dataStart = 0;      // byte offset of the first frame
    int64_t lengthFrames = -1;  // at most what the file holds; -1: up to the end of the file, measured at every call
};

class FrameFileReader : public AudioSource {
public:
    FrameFileReader(FilePtr file, FrameLayout layout, SampleCoding coding, int channelCount, int32_t rate,
                    int32_t bound);

    void read(int32_t* buffer, int frames) override;
    int position() override { return position_; }
    int length() override;
    void seek(int frame) override { position_ = frame; }

private:
    void readBlock(int32_t* buffer, int frames);
    // Reads frames from the file starting at frame `from`; returns the samples that arrived.
    int readMaterial(int32_t* buffer, int64_t from, int frames);

    FilePtr file_;
    FrameLayout layout_;
    SampleCoding coding_;
    int bytesPerFrame_;
    int position_ = 0;
    int64_t fileFrame_ = -1;  // the frame the file stands at, -1 when not known
    std::vector<uint8_t> buffer_;
};

}  // namespace sondel
