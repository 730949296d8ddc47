// A sink that encodes mono samples into a headerless Dialogic ADPCM file, two codes per byte.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "formats/dialogic/dialogic_adpcm.h"
#include "formats/file_sink.h"
#include "formats/output_file.h"

namespace sondel::dialogic {

class Writer final : public FileSink {
public:
    // Creates the file at path (status kSinkCannotWrite when it cannot).
    Writer(const std::string& path, int32_t rate);
    // A lone code still waiting for its partner is not written.
    ~Writer() override;

    void write(const int32_t* buffer, int frames) override;

private:
    bool completeFile() override { return file_.close(); }
    void abandonFile() override { file_.discard(); }

    OutputFile file_;
    AdpcmState state_;
    int loneNibble_ = -1;  // the first code of a byte not yet complete, or -1
    std::array<uint8_t, kBlockFrames / 2 + 1> bytes_{};
};

}  // namespace sondel::dialogic
