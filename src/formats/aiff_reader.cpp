#include "formats/aiff_reader.h"

#include <climits>
#include <cstring>

#include "audio/byte_order.h"
#include "formats/file_io.h"
#include "formats/frame_file_reader.h"
#include "formats/reader_status.h"

namespace sondel {

namespace {

constexpr uint32_t kCommBytes = 18;

struct AiffChunk {
    char id[4];
    int32_t size;
};

bool readChunk(std::FILE* file, AiffChunk& chunk) {
    uint8_t bytes[8];
    if (!readFully(file, bytes, sizeof bytes)) return false;
    std::memcpy(chunk.id, bytes, 4);
    chunk.size = static_cast<int32_t>(be32(bytes + 4));
    return chunk.size >= 0;
}

// Skips whole chunks (their size, no pad byte) up to the one named `name`.
bool findChunk(std::FILE* file, const char* name, AiffChunk& chunk) {
    for (;;) {
        if (!readChunk(file, chunk)) return false;
        if (std::memcmp(chunk.id, name, 4) == 0) return true;
        if (!skipForward(file, chunk.size)) return false;
    }
}

struct AiffLayout {
    uint8_t status = kStatusInvalidFormat;
    int channels = 0;
    int sampleSize = 0;
    int32_t rate = 0;
    int64_t dataStart = 0;
    int64_t dataBytes = 0;
};

AiffLayout walkAiff(std::FILE* file) {
    AiffLayout layout;
    uint8_t form[12], comm[kCommBytes];
    if (!readFully(file, form, sizeof form) || std::memcmp(form, "FORM", 4) != 0 ||
        std::memcmp(form + 8, "AIFF", 4) != 0)
        return layout;
    AiffChunk chunk;
    if (!findChunk(file, "COMM", chunk) || chunk.size < static_cast<int32_t>(kCommBytes) ||
        !readFully(file, comm, sizeof comm) || !skipForward(file, chunk.size - kCommBytes))
        return layout;
    layout.channels = be16(comm);
    layout.sampleSize = be16(comm + 6);
    layout.rate = aiffSampleRate(comm + 8);
    if (!findChunk(file, "SSND", chunk)) return layout;
    layout.dataStart = std::ftell(file) + 8;
    layout.dataBytes = chunk.size >= 8 ? chunk.size - 8 : 0;
    layout.status = kStatusOk;
    return layout;
}

}  // namespace

int32_t aiffSampleRate(const uint8_t extended[10]) {
    const int shift = 30 - extended[1];
    const uint64_t mantissa = be32(extended + 2);
    if (shift < 0) return 0;
    const uint64_t rate = shift == 0 ? mantissa : (mantissa >> shift) + ((mantissa >> (shift - 1)) & 1);
    return rate > INT32_MAX ? 0 : static_cast<int32_t>(rate);
}

AudioSourcePtr openAiffFile(const std::string& path) {
    FilePtr file = openForReading(path);
    if (!file) return failedSource(kStatusCannotOpen);
    const AiffLayout layout = walkAiff(file.get());
    if (layout.status != kStatusOk) return failedSource(layout.status);
    if (layout.sampleSize > 16) return failedSource(kStatusUnsupportedEncoding);
    if (layout.sampleSize == 0 || layout.channels == 0 || layout.channels > 255 || layout.rate <= 0)
        return failedSource(kStatusInvalidFormat);
    const SampleCoding coding = layout.sampleSize <= 8 ? SampleCoding::Signed8 : SampleCoding::Signed16Be;
    const int64_t bytesPerFrame = static_cast<int64_t>(bytesPerSample(coding)) * layout.channels;
    const FrameLayout frames{path, layout.dataStart, layout.dataBytes / bytesPerFrame};
    return makeSource<FrameFileReader>(std::move(file), frames, coding, layout.channels, layout.rate, kPcmPeakBound);
}

}  // namespace sondel
