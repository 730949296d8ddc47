// The bit reservoir: the main data of a frame may begin in the frames before it, up to
// main_data_begin bytes back (ISO/IEC 11172-3 2.4.3.4.3).
#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/mp3/bit_reader.h"
#include "formats/mp3/frame_header.h"

namespace sondel::mp3 {

class BitReservoir {
public:
    static constexpr int kMaxBegin = 511;  // main_data_begin has 9 bits

    // Adds a frame's main data. Returns false when the reservoir holds fewer than mainDataBegin bytes
    // (the start of a stream entered in the middle); the data are kept for the frames that follow.
    bool addFrame(int mainDataBegin, const uint8_t* mainData, int bytes);
    // The main data of the frame just added, from main_data_begin bytes back to its end, followed by
    // kBitReaderPadding readable bytes.
    const uint8_t* data() const { return buffer_ + start_; }
    size_t bits() const { return static_cast<size_t>(size_ - start_) * 8; }
    void reset() { size_ = start_ = 0; }

private:
    uint8_t buffer_[kMaxBegin + kMaxFrameBytes + kBitReaderPadding] = {};
    int size_ = 0;
    int start_ = 0;
};

}  // namespace sondel::mp3
