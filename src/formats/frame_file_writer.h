// A writer of uncompressed frames in one coding behind a header: the common part of the WAV, AIFF, AU
// and raw writers. The header is written provisionally at construction and with its final sizes when
// the writer finishes.
#pragma once

#include <string>
#include <vector>

#include "formats/file_sink.h"
#include "formats/output_file.h"
#include "formats/sample_codings.h"

namespace sondel {

class FrameFileWriter : public FileSink {
public:
    // Writes the header at the file's current position (offset 0) and returns its size in bytes; `final`
    // is set when the sizes are complete. Only the fields of FrameFileWriter may be used.
    using HeaderWriter = int (*)(FrameFileWriter& writer, bool final);

    // keepContent opens an existing file without emptying it; otherwise the file is created empty.
    // maxDataBytes: the most data bytes the header's size fields can describe (-1: no limit).
    FrameFileWriter(const std::string& path, SampleCoding coding, int channelCount, int32_t rate,
                    HeaderWriter headerWriter, int64_t maxDataBytes, bool keepContent = false);
    ~FrameFileWriter() override;

    void write(const int32_t* buffer, int frames) override;
    void truncate(int frames) override;

    // Header writers put their bytes through this.
    void putHeader(const uint8_t* bytes, size_t count);
    int64_t dataBytes() const { return static_cast<int64_t>(framesWritten) * bytesPerFrame; }
    // Bytes the file holds after the header.
    int64_t existingDataBytes() const;

    const int bytesPerFrame;

protected:
    bool completeFile() override;
    void abandonFile() override { file_.discard(); }
    // The content before the writer's frames is not the writer's: a failure leaves the file in place.
    void keepFileOnFailure() { file_.keepOnFailure(); }

private:
    void writeBlock(const int32_t* buffer, int frames);

    OutputFile file_;
    SampleCoding coding_;
    HeaderWriter headerWriter_;
    int headerSize_ = 0;
    std::vector<uint8_t> buffer_;
};

// A 32-bit size field of a header: sizes beyond 32 bits saturate at 0xFFFFFFFF.
uint32_t sizeField(int64_t bytes);

// The header writer of files that have none.
int writeNoHeader(FrameFileWriter& writer, bool final);

}  // namespace sondel
