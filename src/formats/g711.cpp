// G.711 works on sign-magnitude values: µ-law on a 14-bit and A-law on a 13-bit uniform code. A code holds
// a sign bit, a 3-bit segment and a 4-bit step within the segment; each segment doubles the step size.
// µ-law codes are transmitted inverted, A-law codes with the even bits inverted (XOR 0x55).
#include "formats/g711.h"

#include <array>

namespace sondel {

namespace {

constexpr uint8_t kSignBit = 0x80;
constexpr int kMuLawBias = 33;            // µ-law segments start at (32 << segment) - 33 on the 14-bit scale
constexpr int kMuLawMaxMagnitude = 8158;  // largest biased magnitude still below segment 8
constexpr int kALawMaxMagnitude = 4095;

// 14-bit reconstruction value of a µ-law segment and step: the middle of its decision interval.
constexpr int muLawMagnitude(int segment, int step) { return ((2 * step + kMuLawBias) << segment) - kMuLawBias; }

// 13-bit reconstruction value of an A-law segment and step.
constexpr int aLawMagnitude(int segment, int step) {
    return segment == 0 ? 2 * step + 1 : (2 * step + 33) << (segment - 1);
}

// The position of the highest set bit (value > 0).
int highestBit(int value) {
    int bit = 0;
    while (value >> (bit + 1)) ++bit;
    return bit;
}

constexpr std::array<int32_t, 256> muLawTable() {
    std::array<int32_t, 256> table{};
    for (int code = 0; code < 256; ++code) {
        const int raw = ~code & 0xFF;
        const int32_t internal = muLawMagnitude((raw >> 4) & 7, raw & 0xF) * 4 * 16;
        table[code] = (raw & kSignBit) ? -internal : internal;
    }
    return table;
}

constexpr std::array<int32_t, 256> aLawTable() {
    std::array<int32_t, 256> table{};
    for (int code = 0; code < 256; ++code) {
        const int raw = code ^ 0x55;
        const int32_t internal = aLawMagnitude((raw >> 4) & 7, raw & 0xF) * 8 * 16;
        table[code] = (raw & kSignBit) ? internal : -internal;
    }
    return table;
}

constexpr std::array<int32_t, 256> kMuLaw = muLawTable();
constexpr std::array<int32_t, 256> kALaw = aLawTable();

// Negative uniform codes are folded by ones' complement, so -1 .. -step fall in the first negative step.
int foldedMagnitude(int uniform) { return uniform < 0 ? ~uniform : uniform; }

}  // namespace

int32_t muLawToInternal(uint8_t code) { return kMuLaw[code]; }
int32_t aLawToInternal(uint8_t code) { return kALaw[code]; }

uint8_t internalToMuLaw(int32_t v) {
    const int uniform = (v / 16) >> 2;  // 16-bit linear to the 14-bit code
    int biased = foldedMagnitude(uniform);
    if (biased > kMuLawMaxMagnitude) biased = kMuLawMaxMagnitude;
    biased += kMuLawBias;  // now 33 .. 8191: segment s covers [32 << s, 64 << s)
    const int segment = highestBit(biased) - 5;
    const int step = (biased >> (segment + 1)) & 0xF;
    const int raw = (uniform < 0 ? kSignBit : 0) | (segment << 4) | step;
    return static_cast<uint8_t>(~raw);
}

uint8_t internalToALaw(int32_t v) {
    const int uniform = (v / 16) >> 3;  // 16-bit linear to the 13-bit code
    int magnitude = foldedMagnitude(uniform);
    if (magnitude > kALawMaxMagnitude) magnitude = kALawMaxMagnitude;
    // Segment 0 covers [0, 32) in steps of 2; segment s > 0 covers [16 << s, 32 << s) in steps of 1 << s.
    const int segment = magnitude < 32 ? 0 : highestBit(magnitude) - 4;
    const int step = (magnitude >> (segment == 0 ? 1 : segment)) & 0xF;
    const int raw = (uniform < 0 ? 0 : kSignBit) | (segment << 4) | step;
    return static_cast<uint8_t>(raw ^ 0x55);
}

}  // namespace sondel
