#include "formats/mp3/frame_header.h"

namespace sondel::mp3 {
namespace {

// Bitrates in kbit/s by bitrate index 1..14 (ISO/IEC 11172-3 2.4.2.3, 13818-3 2.5.2.3).
constexpr int kBitratesMpeg1[15] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr int kBitratesLsf[15] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
constexpr int kBaseRates[3] = {44100, 48000, 32000};

}  // namespace

bool parseFrameHeader(const uint8_t* bytes, FrameHeader& header) {
    if (bytes[0] != 0xFF || bytes[1] < 0xE0) return false;
    const int versionBits = (bytes[1] >> 3) & 3;
    const int layerBits = (bytes[1] >> 1) & 3;
    const int bitrateIndex = bytes[2] >> 4;
    const int rateBits = (bytes[2] >> 2) & 3;
    if (versionBits == 1 || layerBits != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateBits == 3) return false;

    header.version = versionBits == 3 ? kMpeg1 : versionBits == 2 ? kMpeg2 : kMpeg25;
    header.hasCrc = (bytes[1] & 1) == 0;
    header.bitrate = (header.version == kMpeg1 ? kBitratesMpeg1 : kBitratesLsf)[bitrateIndex] * 1000;
    header.sampleRate = kBaseRates[rateBits] >> header.version;
    header.rateIndex = header.version * 3 + rateBits;
    header.mode = static_cast<ChannelMode>(bytes[3] >> 6);
    header.modeExtension = (bytes[3] >> 4) & 3;
    header.channels = header.mode == kSingleChannel ? 1 : 2;
    header.granules = header.version == kMpeg1 ? 2 : 1;
    header.samplesPerFrame = 576 * header.granules;
    const int padding = (bytes[2] >> 1) & 1;
    header.frameBytes = (header.version == kMpeg1 ? 144 : 72) * header.bitrate / header.sampleRate + padding;
    if (header.version == kMpeg1)
        header.sideInfoBytes = header.channels == 1 ? 17 : 32;
    else
        header.sideInfoBytes = header.channels == 1 ? 9 : 17;
    return true;
}

int smallestFrameBytes(const FrameHeader& stream) {
    const bool mpeg1 = stream.version == kMpeg1;
    return (mpeg1 ? 144 : 72) * (mpeg1 ? kBitratesMpeg1 : kBitratesLsf)[1] * 1000 / stream.sampleRate;
}

bool sameStream(const FrameHeader& a, const FrameHeader& b) {
    return a.version == b.version && a.sampleRate == b.sampleRate && a.channels == b.channels;
}

}  // namespace sondel::mp3
