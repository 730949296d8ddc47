#include "formats/file_sink.h"

namespace sondel {

bool FileSink::finish() {
    if (finished_) return !failed();
    finished_ = true;
    if (failed()) {
        abandonFile();
        return false;
    }
    if (!completeFile()) fail();
    return !failed();
}

void FileSink::discard() {
    fail();
    finish();
}

bool FileSink::admitFrames(int frames) {
    if (failed()) return false;
    if (frames < 0 || int64_t{framesWritten} + frames > frameLimit_) {
        fail();
        return false;
    }
    return true;
}

}  // namespace sondel
