#include "formats/au_writer.h"

#include <cstring>

#include "audio/byte_order.h"
#include "formats/frame_file_writer.h"

namespace sondel {

namespace {

constexpr int kAuHeaderBytes = 24;
constexpr uint32_t kAuLinear16 = 3;
// A data size of 0xFFFFFFFF means "up to the end of the file".
constexpr int64_t kMaxAuDataBytes = 0xFFFFFFFE;

int writeAuHeader(FrameFileWriter& w, bool final) {
    uint8_t h[kAuHeaderBytes];
    std::memcpy(h, ".snd", 4);
    putBe32(h + 4, kAuHeaderBytes);
    putBe32(h + 8, final ? sizeField(w.dataBytes()) : 0xFFFFFFFF);
    putBe32(h + 12, kAuLinear16);
    putBe32(h + 16, static_cast<uint32_t>(w.sampleRate));
    putBe32(h + 20, w.channels);
    w.putHeader(h, sizeof h);
    return kAuHeaderBytes;
}

}  // namespace

AudioSinkPtr createAuWriter(const std::string& path, int32_t rate, int channels) {
    return makeSink<FrameFileWriter>(path, SampleCoding::Signed16Be, channels, rate, writeAuHeader, kMaxAuDataBytes);
}

}  // namespace sondel
