#include "formats/dialogic/dialogic_reader.h"

#include <algorithm>
#include <climits>

#include "formats/dialogic/dialogic_file.h"
#include "formats/file_io.h"

namespace sondel::dialogic {

Reader::Reader(FilePtr file, int32_t rate, int64_t fileBytes)
    : AudioSource(rate, 1, kDialogicPeakBound),
      file_(std::move(file)),
      length_(static_cast<int>(std::min<int64_t>(fileBytes, INT_MAX / 2) * 2)) {}

// The predictor itself is not limited; only what is delivered is held to the declared peak bound,
// which no sensible stream reaches.
int32_t Reader::decodeNibble(uint8_t code) {
    return std::clamp(state_.decode(code), -kDialogicPeakBound, kDialogicPeakBound);
}

int Reader::decodeBytes(int32_t* out, int count) {
    const size_t wanted = static_cast<size_t>(count + 1) / 2;
    const int got = static_cast<int>(std::fread(bytes_.data(), 1, wanted, file_.get()));
    const int decodable = std::min(count, got * 2);
    for (int i = 0; i < decodable; ++i) {
        const uint8_t byte = bytes_[i / 2];
        out[i] = decodeNibble(i % 2 == 0 ? byte >> 4 : byte & 15);
    }
    if (decodable % 2 == 1) pendingNibble_ = bytes_[decodable / 2] & 15;
    return decodable;
}

void Reader::read(int32_t* buffer, int frames) {
    const ReadSplit split = splitRead(position_, frames, length_);
    std::fill(buffer, buffer + split.leadingZeros, 0);
    int32_t* out = buffer + split.leadingZeros;
    int needed = split.materialFrames;
    if (needed > 0 && pendingNibble_ >= 0) {
        *out++ = decodeNibble(static_cast<uint8_t>(pendingNibble_));
        pendingNibble_ = -1;
        --needed;
    }
    while (needed > 0) {  // in pieces of the byte buffer, should a caller exceed the block limit
        const int piece = std::min(needed, static_cast<int>(bytes_.size()) * 2);
        const int decoded = decodeBytes(out, piece);
        out += decoded;
        needed -= piece;
        if (decoded < piece) break;  // the file ended early: zeros from here
    }
    std::fill(out, buffer + frames, 0);
    position_ = static_cast<int>(std::min<int64_t>(int64_t{position_} + frames, INT_MAX));
}

void Reader::seek(int frame) {
    position_ = frame;
    pendingNibble_ = -1;
    const int target = std::clamp(frame, 0, length_);
    seekTo(file_.get(), target / 2);
    if (target % 2 == 1) {  // the frame is the second code of its byte
        const int byte = std::fgetc(file_.get());
        if (byte != EOF) pendingNibble_ = byte & 15;
    }
}

}  // namespace sondel::dialogic
