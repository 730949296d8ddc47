// The two containers of GSM 06.10 data as blocks of bytes: one 33-byte frame of 160 samples in ".gsm"
// files, one 65-byte block of two frames (320 samples) in WAV files.
#pragma once

#include <cstdint>

#include "formats/gsm/gsm_frame_packing.h"
#include "formats/gsm/gsm_frame_parameters.h"

namespace sondel::gsm {

struct BlockLayout {
    int blockBytes;
    int framesPerBlock;
    void (*pack)(const FrameParameters* frames, uint8_t* bytes);
    void (*unpack)(const uint8_t* bytes, FrameParameters* frames);

    constexpr int blockSamples() const { return framesPerBlock * kFrameSamples; }
};

inline constexpr int kMaxBlockBytes = kWavBlockBytes;
inline constexpr int kMaxBlockFrames = kWavBlockFrames;
inline constexpr int kMaxBlockSamples = kMaxBlockFrames * kFrameSamples;

inline constexpr BlockLayout kFrameFileLayout{kFrameBytes, 1,
                                              [](const FrameParameters* f, uint8_t* b) { packFrame(*f, b); },
                                              [](const uint8_t* b, FrameParameters* f) { unpackFrame(b, *f); }};
inline constexpr BlockLayout kWavLayout{kWavBlockBytes, kWavBlockFrames, packWavBlock, unpackWavBlock};

}  // namespace sondel::gsm
