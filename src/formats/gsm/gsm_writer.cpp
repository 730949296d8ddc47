#include "formats/gsm/gsm_writer.h"

#include <algorithm>

namespace sondel::gsm {

Writer::Writer(const std::string& path, const BlockLayout& layout, int32_t rate, HeaderWriter header)
    : FileSink(1, rate), file_(path, false), layout_(layout), header_(header) {
    if (!file_.isOpen()) {
        fail();
        return;
    }
    if (header_) header_(file_, sampleRate, 0, false);
    if (!file_.good()) fail();
}

Writer::~Writer() { finish(); }

bool Writer::completeFile() {
    if (pendingCount_ > 0) {
        std::fill(pending_.begin() + pendingCount_, pending_.end(), 0);
        encodeBlock();
    }
    if (header_ && file_.seek(0)) header_(file_, sampleRate, dataBytes_, true);
    return file_.close();
}

void Writer::write(const int32_t* buffer, int frames) {
    if (!admitFrames(frames)) return;
    framesWritten += frames;
    const int blockSamples = layout_.blockSamples();
    while (frames > 0 && !failed()) {
        const int take = std::min(frames, blockSamples - pendingCount_);
        std::copy_n(buffer, take, pending_.begin() + pendingCount_);
        pendingCount_ += take;
        buffer += take;
        frames -= take;
        if (pendingCount_ == blockSamples) encodeBlock();
    }
}

void Writer::encodeBlock() {
    FrameParameters frames[kMaxBlockFrames];
    for (int f = 0; f < layout_.framesPerBlock; ++f) encoder_.encode(pending_.data() + f * kFrameSamples, frames[f]);
    uint8_t bytes[kMaxBlockBytes];
    layout_.pack(frames, bytes);
    if (!file_.write(bytes, static_cast<size_t>(layout_.blockBytes))) fail();
    dataBytes_ += static_cast<uint32_t>(layout_.blockBytes);
    pendingCount_ = 0;
}

}  // namespace sondel::gsm
