#include "formats/aiff_writer.h"

#include <climits>
#include <cstring>

#include "audio/byte_order.h"
#include "formats/frame_file_writer.h"

namespace sondel {

namespace {

constexpr int kExtendedBias = 16383;
// Chunk sizes are signed 32-bit numbers.
constexpr int64_t kMaxAiffDataBytes = INT32_MAX - (kAiffHeaderBytes - 8);

int writeAiffHeader(FrameFileWriter& w, bool final) {
    uint8_t h[kAiffHeaderBytes] = {};
    const int64_t data = w.dataBytes();
    std::memcpy(h, "FORM", 4);
    putBe32(h + 4, sizeField(data + kAiffHeaderBytes - 8));
    std::memcpy(h + 8, "AIFFCOMM", 8);
    putBe32(h + 16, 18);
    putBe16(h + 20, w.channels);
    putBe32(h + 22, final ? static_cast<uint32_t>(w.framesWritten) : 0);
    putBe16(h + 26, 16);
    putAiffSampleRate(h + 28, w.sampleRate);
    std::memcpy(h + 38, "SSND", 4);
    putBe32(h + 42, final ? sizeField(data + 8) : 0xFFFFFFFF);
    w.putHeader(h, sizeof h);
    return kAiffHeaderBytes;
}

}  // namespace

void putAiffSampleRate(uint8_t extended[10], int32_t rate) {
    std::memset(extended, 0, 10);
    if (rate < 1) return;
    int top = 31;
    while (!(static_cast<uint32_t>(rate) >> top)) --top;
    putBe16(extended, static_cast<uint16_t>(kExtendedBias + top));
    putBe32(extended + 2, static_cast<uint32_t>(rate) << (31 - top));
}

AudioSinkPtr createAiffWriter(const std::string& path, int32_t rate, int channels) {
    return makeSink<FrameFileWriter>(path, SampleCoding::Signed16Be, channels, rate, writeAiffHeader,
                                     kMaxAiffDataBytes);
}

}  // namespace sondel
