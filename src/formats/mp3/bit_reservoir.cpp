#include "formats/mp3/bit_reservoir.h"

#include <algorithm>
#include <cstring>

namespace sondel::mp3 {

bool BitReservoir::addFrame(int mainDataBegin, const uint8_t* mainData, int bytes) {
    const int keep = std::min(size_, kMaxBegin);
    std::memmove(buffer_, buffer_ + size_ - keep, static_cast<size_t>(keep));
    const int added = std::clamp(bytes, 0, kMaxFrameBytes);
    std::memcpy(buffer_ + keep, mainData, static_cast<size_t>(added));
    size_ = keep + added;
    std::memset(buffer_ + size_, 0, kBitReaderPadding);
    const bool complete = mainDataBegin <= keep;
    start_ = complete ? keep - mainDataBegin : keep;
    return complete;
}

}  // namespace sondel::mp3
