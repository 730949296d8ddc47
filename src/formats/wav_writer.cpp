#include "formats/wav_writer.h"

#include <algorithm>
#include <cstring>

#include "audio/byte_order.h"
#include "formats/frame_file_writer.h"
#include "formats/wav_reader.h"

namespace sondel {

namespace {

// Both size fields stay below 0xFFFFFFFF, which readers take as a file whose writer did not finish.
constexpr int64_t kMaxPcmWavDataBytes = int64_t{kWavSizeUnknown} - 1 - (kPcmWavHeaderBytes - 8);

int writePcmWavHeader(FrameFileWriter& w, bool final) {
    uint8_t h[kPcmWavHeaderBytes];
    const uint32_t data = final ? sizeField(w.dataBytes()) : kWavSizeUnknown;
    const uint32_t riff = final ? sizeField(w.dataBytes() + kPcmWavHeaderBytes - 8) : kWavSizeUnknown;
    const int bytes = w.bytesPerFrame / w.channels;
    std::memcpy(h, "RIFF", 4);
    putLe32(h + 4, riff);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    putLe32(h + 16, 18);
    putLe16(h + 20, kFormatPcm);
    putLe16(h + 22, w.channels);
    putLe32(h + 24, static_cast<uint32_t>(w.sampleRate));
    putLe32(h + 28, static_cast<uint32_t>(w.sampleRate) * static_cast<uint32_t>(w.bytesPerFrame));
    putLe16(h + 32, static_cast<uint16_t>(w.bytesPerFrame));
    putLe16(h + 34, static_cast<uint16_t>(8 * bytes));
    putLe16(h + 36, 0);
    std::memcpy(h + 38, "data", 4);
    putLe32(h + 42, data);
    w.putHeader(h, sizeof h);
    return kPcmWavHeaderBytes;
}

class PcmWavWriter final : public FrameFileWriter {
public:
    PcmWavWriter(const std::string& path, int32_t rate, int channelCount, SampleCoding coding, int keepFrames)
        : FrameFileWriter(path, coding, channelCount, rate, writePcmWavHeader, kMaxPcmWavDataBytes, true) {
        if (failed()) return;
        const int64_t kept =
            std::min({std::max<int64_t>(keepFrames, 0), existingDataBytes() / bytesPerFrame, frameLimit()});
        framesWritten = static_cast<int32_t>(kept);
        if (kept > 0) keepFileOnFailure();
        truncate(framesWritten);
    }
};

}  // namespace

AudioSinkPtr createPcmWavWriter(const std::string& path, int32_t rate, int channels, int bits, int keepFrames) {
    if (bits > 16) return AudioSinkPtr();
    const SampleCoding coding = bits <= 8 ? SampleCoding::Unsigned8 : SampleCoding::Signed16Le;
    return makeSink<PcmWavWriter>(path, rate, channels, coding, keepFrames);
}

}  // namespace sondel
