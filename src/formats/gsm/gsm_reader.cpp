#include "formats/gsm/gsm_reader.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "formats/file_io.h"
#include "formats/gsm/gsm_file.h"

namespace sondel::gsm {

Reader::Reader(FilePtr file, const BlockLayout& layout, int32_t rate, int64_t dataStart, int64_t blocks)
    : AudioSource(rate, 1, kGsmPeakBound),
      file_(std::move(file)),
      layout_(layout),
      dataStart_(dataStart),
      blocks_(std::min<int64_t>(blocks, INT_MAX / layout.blockSamples())),  // the length must fit an int
      length_(static_cast<int>(blocks_ * layout.blockSamples())) {
    moveToBlock(0);
}

void Reader::moveToBlock(int64_t block) { seekTo(file_.get(), dataStart_ + block * layout_.blockBytes); }

void Reader::decodeBlock(int32_t* out) {
    uint8_t bytes[kMaxBlockBytes];
    if (std::fread(bytes, 1, static_cast<size_t>(layout_.blockBytes), file_.get()) !=
        static_cast<size_t>(layout_.blockBytes)) {
        std::fill(out, out + layout_.blockSamples(), 0);
        return;
    }
    FrameParameters frames[kMaxBlockFrames];
    layout_.unpack(bytes, frames);
    for (int f = 0; f < layout_.framesPerBlock; ++f) decoder_.decode(frames[f], out + f * kFrameSamples);
}

void Reader::read(int32_t* buffer, int frames) {
    const ReadSplit split = splitRead(position_, frames, length_);
    std::fill(buffer, buffer + split.leadingZeros, 0);
    int32_t* out = buffer + split.leadingZeros;
    int needed = split.materialFrames;

    const int fromKept = std::min(needed, keptCount_ - keptOffset_);
    std::copy_n(kept_.begin() + keptOffset_, fromKept, out);
    keptOffset_ += fromKept;
    out += fromKept;
    needed -= fromKept;

    const int blockSamples = layout_.blockSamples();
    for (; needed >= blockSamples; needed -= blockSamples, out += blockSamples) decodeBlock(out);
    if (needed > 0) {
        decodeBlock(kept_.data());
        keptCount_ = blockSamples;
        keptOffset_ = needed;
        out = std::copy_n(kept_.begin(), needed, out);
    }
    std::fill(out, buffer + frames, 0);
    position_ = static_cast<int>(std::min<int64_t>(int64_t{position_} + frames, INT_MAX));
}

void Reader::seek(int frame) {
    decoder_.reset();
    keptOffset_ = keptCount_ = 0;
    position_ = frame;
    if (frame <= 0) {
        moveToBlock(0);
        return;
    }
    const int blockSamples = layout_.blockSamples();
    const int64_t block = std::min<int64_t>(frame / blockSamples, blocks_);
    moveToBlock(block);
    if (block < blocks_) {
        decodeBlock(kept_.data());
        keptCount_ = blockSamples;
        keptOffset_ = frame % blockSamples;
    }
}

}  // namespace sondel::gsm
