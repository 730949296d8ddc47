// A RIFF WAVE file written from bytes that are already in the file's coding: the header with a format
// record, then the data, with the sizes patched when the writer finishes. A file that is not finished
// whole is removed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/audio_format.h"
#include "formats/output_file.h"

namespace sondel {

class WavByteWriter {
public:
    // Creates the file (create-always) and writes RIFF, "fmt " (the record and its extra bytes, so
    // 18 + extra size bytes), "data", with the two sizes given as provisional values.
    WavByteWriter(const std::string& path, const AudioFormat& format, const std::vector<uint8_t>& extra,
                  uint32_t provisionalRiffSize, uint32_t provisionalDataSize);

    bool ok() const { return file_.good(); }
    // Fails the writer when the bytes cannot be written or would carry the data past the RIFF size limit.
    void append(const uint8_t* bytes, size_t count);
    // Patches the RIFF size (data bytes + header bytes - 8) and the data size, and closes the file;
    // false, the file removed, when anything could not be written.
    bool finish();

    uint64_t dataBytes() const { return dataBytes_; }

private:
    OutputFile file_;
    uint32_t headerBytes_ = 0;
    uint64_t dataBytes_ = 0;
};

}  // namespace sondel
