#include "formats/au_reader.h"

#include <climits>
#include <cstring>

#include "audio/byte_order.h"
#include "formats/frame_file_reader.h"
#include "formats/g711.h"
#include "formats/reader_status.h"

namespace sondel {

namespace {

constexpr int kAuHeaderBytes = 24;
constexpr uint32_t kAuSizeUnknown = 0xFFFFFFFF;

struct AuEncoding {
    uint32_t code;
    SampleCoding coding;
    int32_t peakBound;
};

constexpr AuEncoding kEncodings[] = {
    {1, SampleCoding::MuLaw, kG711PeakBound},
    {2, SampleCoding::Signed8, kPcmPeakBound},
    {3, SampleCoding::Signed16Be, kPcmPeakBound},
    {27, SampleCoding::ALaw, kG711PeakBound},
};

const AuEncoding* findEncoding(uint32_t code) {
    for (const AuEncoding& e : kEncodings)
        if (e.code == code) return &e;
    return nullptr;
}

}  // namespace

AudioSourcePtr openAuFile(const std::string& path) {
    FilePtr file = openForReading(path);
    if (!file) return failedSource(kStatusCannotOpen);
    uint8_t h[kAuHeaderBytes];
    if (!readFully(file.get(), h, sizeof h) || std::memcmp(h, ".snd", 4) != 0)
        return failedSource(kStatusInvalidFormat);
    const AuEncoding* encoding = findEncoding(be32(h + 12));
    if (!encoding) return failedSource(kStatusUnsupportedEncoding);
    const uint32_t rate = be32(h + 16), channels = be32(h + 20), dataBytes = be32(h + 8);
    if (channels < 1 || channels > 255 || rate < 1 || rate > INT32_MAX) return failedSource(kStatusInvalidFormat);
    const int64_t bytesPerFrame = static_cast<int64_t>(bytesPerSample(encoding->coding)) * channels;
    const FrameLayout frames{path, be32(h + 4), dataBytes == kAuSizeUnknown ? -1 : dataBytes / bytesPerFrame};
    return makeSource<FrameFileReader>(std::move(file), frames, encoding->coding, static_cast<int>(channels),
                                       static_cast<int32_t>(rate), encoding->peakBound);
}

}  // namespace sondel
