#include "formats/dialogic/dialogic_writer.h"

namespace sondel::dialogic {

Writer::Writer(const std::string& path, int32_t rate) : FileSink(1, rate), file_(path, false) {
    if (!file_.isOpen()) fail();
}

Writer::~Writer() { finish(); }

void Writer::write(const int32_t* buffer, int frames) {
    if (!admitFrames(frames)) return;
    framesWritten += frames;
    size_t count = 0;
    for (int i = 0; i < frames; ++i) {
        const uint8_t code = state_.encode(buffer[i]);
        if (loneNibble_ < 0) {
            loneNibble_ = code;
            continue;
        }
        bytes_[count++] = static_cast<uint8_t>((loneNibble_ << 4) | code);
        loneNibble_ = -1;
        if (count == bytes_.size()) {  // only reached by a caller beyond the block limit
            if (!file_.write(bytes_.data(), count)) fail();
            count = 0;
        }
    }
    if (!file_.write(bytes_.data(), count)) fail();
}

}  // namespace sondel::dialogic
