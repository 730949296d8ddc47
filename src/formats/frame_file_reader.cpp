#include "formats/frame_file_reader.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace sondel {

FrameFileReader::FrameFileReader(FilePtr file, FrameLayout layout, SampleCoding coding, int channelCount, int32_t rate,
                                 int32_t bound)
    : AudioSource(rate, channelCount, bound),
      file_(std::move(file)),
      layout_(std::move(layout)),
      coding_(coding),
      bytesPerFrame_(bytesPerSample(coding) * channels) {
    if (channelCount <= 0 || channelCount > 255 || bytesPerFrame_ <= 0) {
        status = kStatusInvalidFormat;
        bytesPerFrame_ = 2;
    }
    // A header may claim more frames than the file holds (an interrupted recording, a forged size).
    if (layout_.lengthFrames >= 0)
        layout_.lengthFrames =
            std::min(layout_.lengthFrames, bytesHeldFrom(file_.get(), layout_.dataStart, -1) / bytesPerFrame_);
    buffer_.resize(static_cast<size_t>(kBlockFrames) * bytesPerFrame_);
}

int FrameFileReader::length() {
    int64_t frames = layout_.lengthFrames;
    if (frames < 0) {
        const int64_t size = fileSizeOf(layout_.path);
        frames = std::max<int64_t>(0, size - layout_.dataStart) / bytesPerFrame_;
    }
    return static_cast<int>(std::min<int64_t>(frames, INT_MAX));
}

void FrameFileReader::read(int32_t* buffer, int frames) {
    for (int done = 0; done < frames; done += kBlockFrames) {
        const int n = std::min(kBlockFrames, frames - done);
        readBlock(buffer + static_cast<std::ptrdiff_t>(done) * channels, n);
    }
}

void FrameFileReader::readBlock(int32_t* buffer, int frames) {
    const ReadSplit split = splitRead(position_, frames, length());
    const int64_t from = std::max(position_, 0);
    position_ = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(position_) + frames, INT_MAX));
    int32_t* material = buffer + static_cast<std::ptrdiff_t>(split.leadingZeros) * channels;
    const int arrived = split.materialFrames > 0 ? readMaterial(material, from, split.materialFrames) : 0;
    std::fill(buffer, material, 0);
    std::fill(material + arrived, buffer + static_cast<std::ptrdiff_t>(frames) * channels, 0);
}

int FrameFileReader::readMaterial(int32_t* buffer, int64_t from, int frames) {
    if (fileFrame_ != from && !seekTo(file_.get(), layout_.dataStart + from * bytesPerFrame_)) {
        fileFrame_ = -1;
        return 0;
    }
    std::clearerr(file_.get());  // a file that grows since an earlier end can be read on
    const size_t got = std::fread(buffer_.data(), 1, static_cast<size_t>(frames) * bytesPerFrame_, file_.get());
    fileFrame_ = got % bytesPerFrame_ == 0 ? from + static_cast<int64_t>(got) / bytesPerFrame_ : -1;
    const int samples = static_cast<int>(got) / bytesPerSample(coding_);
    decodeSamples(coding_, buffer_.data(), buffer, samples);
    return samples;
}

}  // namespace sondel
