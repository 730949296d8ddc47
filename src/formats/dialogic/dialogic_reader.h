// A source that decodes a headerless Dialogic ADPCM file, two samples per byte.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>

#include "audio/audio_source.h"
#include "formats/dialogic/dialogic_adpcm.h"
#include "shell/file_handle.h"

namespace sondel::dialogic {

class Reader final : public AudioSource {
public:
    // The file's size gives the length (two frames per byte).
    Reader(FilePtr file, int32_t rate, int64_t fileBytes);

    void read(int32_t* buffer, int frames) override;
    int position() override { return position_; }
    int length() override { return length_; }
    // Moves the file to byte frame / 2; the decoder state stays as it is.
    void seek(int frame) override;

private:
    int32_t decodeNibble(uint8_t code);
    // Reads the bytes of count codes and decodes them into out; returns the codes the file supplied.
    int decodeBytes(int32_t* out, int count);

    FilePtr file_;
    int length_;
    int position_ = 0;
    AdpcmState state_;
    int pendingNibble_ = -1;  // the second code of a byte whose first code was read, or -1
    std::array<uint8_t, kBlockFrames / 2 + 1> bytes_{};
};

}  // namespace sondel::dialogic
