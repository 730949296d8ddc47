// A sink that encodes mono samples into GSM 06.10 blocks as they fill; the last block is completed with
// silence when the writer finishes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "formats/file_sink.h"
#include "formats/gsm/gsm_block_layout.h"
#include "formats/gsm/gsm_encoder.h"
#include "formats/output_file.h"

namespace sondel::gsm {

// Writes (final = false) or rewrites (final = true, file at offset 0) a container header.
using HeaderWriter = void (*)(OutputFile& file, int32_t sampleRate, uint32_t dataBytes, bool final);

class Writer final : public FileSink {
public:
    // Creates the file at path (status kSinkCannotWrite when it cannot); header may be null (no header).
    Writer(const std::string& path, const BlockLayout& layout, int32_t rate, HeaderWriter header);
    ~Writer() override;

    void write(const int32_t* buffer, int frames) override;

private:
    bool completeFile() override;
    void abandonFile() override { file_.discard(); }
    void encodeBlock();

    OutputFile file_;
    BlockLayout layout_;
    HeaderWriter header_;
    Encoder encoder_;
    std::array<int32_t, kMaxBlockSamples> pending_{};
    int pendingCount_ = 0;
    uint32_t dataBytes_ = 0;
};

}  // namespace sondel::gsm
