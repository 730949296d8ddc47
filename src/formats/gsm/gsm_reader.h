// A source that decodes GSM 06.10 blocks of a file, keeping one decoded block for reads that end
// inside it.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "audio/audio_source.h"
#include "formats/gsm/gsm_block_layout.h"
#include "formats/gsm/gsm_decoder.h"
#include "shell/file_handle.h"

namespace sondel::gsm {

class Reader final : public AudioSource {
public:
    // Reads `blocks` whole blocks of `layout` from byte dataStart of file, mono at rate.
    Reader(FilePtr file, const BlockLayout& layout, int32_t rate, int64_t dataStart, int64_t blocks);

    void read(int32_t* buffer, int frames) override;
    int position() override { return position_; }
    int length() override { return length_; }
    void seek(int frame) override;

private:
    // Decodes the block at the file position into out (blockSamples samples); zeros where the file ends.
    void decodeBlock(int32_t* out);
    void moveToBlock(int64_t block);

    FilePtr file_;
    BlockLayout layout_;
    int64_t dataStart_;
    int64_t blocks_;
    int length_;
    int position_ = 0;
    Decoder decoder_;
    std::array<int32_t, kMaxBlockSamples> kept_{};
    int keptOffset_ = 0;
    int keptCount_ = 0;
};

}  // namespace sondel::gsm
