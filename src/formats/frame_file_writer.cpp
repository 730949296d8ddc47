#include "formats/frame_file_writer.h"

#include <algorithm>

#include "formats/file_io.h"

namespace sondel {

FrameFileWriter::FrameFileWriter(const std::string& path, SampleCoding coding, int channelCount, int32_t rate,
                                 HeaderWriter headerWriter, int64_t maxDataBytes, bool keepContent)
    : FileSink(channelCount, rate),
      bytesPerFrame(bytesPerSample(coding) * channels),
      file_(path, keepContent),
      coding_(coding),
      headerWriter_(headerWriter) {
    if (!file_.isOpen() || bytesPerFrame <= 0) {
        fail();
        return;
    }
    if (maxDataBytes >= 0) setFrameLimit(maxDataBytes / bytesPerFrame);
    headerSize_ = headerWriter_(*this, false);
    buffer_.resize(static_cast<size_t>(kBlockFrames) * bytesPerFrame);
    if (!file_.good()) fail();
}

FrameFileWriter::~FrameFileWriter() { finish(); }

bool FrameFileWriter::completeFile() {
    if (file_.seek(0)) headerWriter_(*this, true);
    return file_.close();
}

void FrameFileWriter::putHeader(const uint8_t* bytes, size_t count) { file_.write(bytes, count); }

int64_t FrameFileWriter::existingDataBytes() const {
    return std::max<int64_t>(0, fileSizeOf(file_.path()) - headerSize_);
}

void FrameFileWriter::write(const int32_t* buffer, int frames) {
    if (!admitFrames(frames)) return;
    for (int done = 0; done < frames && !failed(); done += kBlockFrames) {
        const int n = std::min(kBlockFrames, frames - done);
        writeBlock(buffer + static_cast<std::ptrdiff_t>(done) * channels, n);
    }
}

void FrameFileWriter::writeBlock(const int32_t* buffer, int frames) {
    encodeSamples(coding_, buffer, buffer_.data(), frames * channels);
    if (!file_.write(buffer_.data(), static_cast<size_t>(frames) * bytesPerFrame)) {
        fail();
        return;
    }
    framesWritten += frames;
}

void FrameFileWriter::truncate(int frames) {
    frames = std::max(frames, 0);
    if (failed() || frames > framesWritten) return;
    if (!file_.resize(headerSize_ + static_cast<int64_t>(frames) * bytesPerFrame)) fail();
    framesWritten = frames;
}

uint32_t sizeField(int64_t bytes) { return static_cast<uint32_t>(std::clamp<int64_t>(bytes, 0, 0xFFFFFFFF)); }

int writeNoHeader(FrameFileWriter&, bool) { return 0; }

}  // namespace sondel
