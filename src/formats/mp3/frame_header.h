// The 32-bit frame header of an MPEG audio Layer III frame (ISO/IEC 11172-3 2.4.1.3, 13818-3 2.4.2.3).
#pragma once

#include <cstdint>

namespace sondel::mp3 {

// The largest frame: MPEG-1 at 320 kbit/s and 32000 Hz, with its padding byte.
inline constexpr int kMaxFrameBytes = 1441;

enum MpegVersion : uint8_t { kMpeg1 = 0, kMpeg2 = 1, kMpeg25 = 2 };
enum ChannelMode : uint8_t { kStereo = 0, kJointStereo = 1, kDualChannel = 2, kSingleChannel = 3 };

struct FrameHeader {
    MpegVersion version;
    ChannelMode mode;
    uint8_t modeExtension;  // joint stereo: bit 1 = middle/side, bit 0 = intensity
    bool hasCrc;            // a 16-bit check word follows the header
    int bitrate;            // bit/s
    int sampleRate;
    int rateIndex;   // 0..8: 44100, 48000, 32000, 22050, 24000, 16000, 11025, 12000, 8000 Hz
    int frameBytes;  // the whole frame, header included
    int channels;
    int granules;  // 2 for MPEG-1, else 1
    int samplesPerFrame;
    int sideInfoBytes;

    bool lsf() const { return version != kMpeg1; }
    int mainDataOffset() const { return 4 + (hasCrc ? 2 : 0) + sideInfoBytes; }
};

// Parses four header bytes; false for anything but a Layer III header with a listed bitrate and rate.
bool parseFrameHeader(const uint8_t* bytes, FrameHeader& header);

// The smallest frame of the header's stream: its version's lowest bitrate at its rate, without padding.
int smallestFrameBytes(const FrameHeader& stream);

// True when two headers belong to one stream: same version, rate and channel count.
bool sameStream(const FrameHeader& a, const FrameHeader& b);

}  // namespace sondel::mp3
