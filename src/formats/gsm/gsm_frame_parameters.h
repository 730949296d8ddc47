// The coded parameters of one 20 ms GSM 06.10 frame: 36 bits of Log.-Area Ratios and four sub-frames
// of 56 bits (LTP lag and gain, RPE grid position, block amplitude and thirteen pulses).
#pragma once

#include <array>
#include <cstdint>

#include "formats/gsm/gsm_arithmetic.h"

namespace sondel::gsm {

inline constexpr int kFrameSamples = 160;
inline constexpr int kSubframes = 4;
inline constexpr int kSubframeSamples = 40;
inline constexpr int kRpePulses = 13;
inline constexpr int kLarCount = 8;

// The eight Log.-Area Ratios (or reflection coefficients) as words, and as coded.
using LarWords = std::array<Word, kLarCount>;
using CodedLars = std::array<uint8_t, kLarCount>;

struct SubframeParameters {
    uint8_t Nc = 40;                        // LTP lag, 7 bits
    uint8_t bc = 0;                         // LTP gain, 2 bits
    uint8_t Mc = 0;                         // RPE grid position, 2 bits
    uint8_t xmaxc = 0;                      // block amplitude, 6 bits
    std::array<uint8_t, kRpePulses> xMc{};  // RPE pulses, 3 bits each
};

struct FrameParameters {
    CodedLars LARc{};  // 6, 6, 5, 5, 4, 4, 3, 3 bits
    std::array<SubframeParameters, kSubframes> subframes{};
};

// Bits of each Log.-Area Ratio and of the sub-frame fields, in the order they are transmitted.
inline constexpr std::array<int, kLarCount> kLarBits{6, 6, 5, 5, 4, 4, 3, 3};
inline constexpr int kNcBits = 7, kBcBits = 2, kMcBits = 2, kXmaxcBits = 6, kPulseBits = 3;

}  // namespace sondel::gsm
