// Time conversions, Q24 gains, peaks and the sample conversions at the edges of the program.
#pragma once

#include <algorithm>
#include <cstdint>

namespace sondel {

inline constexpr int32_t kUnityGain = 0x1000000;

// The value held to the 32-bit range.
constexpr int32_t saturate32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Frames in ms milliseconds at rate, in 64 bits: the 32-bit formula's result wherever that one does not
// overflow, else the nearest 32-bit value.
constexpr int64_t msToFrames64(int64_t ms, int32_t rate) { return rate * (ms / 1000) + rate * (ms % 1000) / 1000; }
constexpr int32_t msToFrames(int32_t ms, int32_t rate) { return saturate32(msToFrames64(ms, rate)); }

// Milliseconds in frames at rate, held to the 32-bit range; leaves ms unchanged when rate is not positive.
constexpr void framesToMs(int32_t frames, int32_t rate, int32_t& ms) {
    if (rate > 0) ms = saturate32(int64_t{frames} / rate * 1000 + int64_t{frames} % rate * 1000 / rate);
}
constexpr int32_t framesToMs(int32_t frames, int32_t rate) {
    int32_t ms = 0;
    framesToMs(frames, rate, ms);
    return ms;
}

// a * g / 2^24 for a sample a and a Q24 gain g; the low-by-low product is dropped.
constexpr int32_t mulQ24(int32_t a, int32_t g) {
    const int32_t ah = a >> 12, al = a & 0xFFF, gh = g >> 12, gl = g & 0xFFF;
    const uint32_t high = static_cast<uint32_t>(ah) * static_cast<uint32_t>(gh);
    return static_cast<int32_t>(high + static_cast<uint32_t>((al * gh) >> 12) + static_cast<uint32_t>((gl * ah) >> 12));
}

// The larger of the greatest sample and the negated smallest, both at least 0.
int32_t peakOf(const int32_t* samples, int count);

constexpr int32_t fromS16(int16_t s) { return static_cast<int32_t>(s) * 16; }
constexpr int16_t toS16(int32_t v) { return static_cast<int16_t>((v + 8) >> 4); }
constexpr int32_t fromU8(uint8_t u) { return (static_cast<int32_t>(u) - 128) * 4096; }
constexpr uint8_t toU8(int32_t v) { return static_cast<uint8_t>(((v + 2048) >> 12) - 128); }
constexpr int8_t toS8(int32_t v) { return static_cast<int8_t>((v + 2048) >> 12); }
// Truncates toward zero; values beyond the 32-bit range saturate and NaN gives 0, so that extreme
// parameters and hostile files stay defined.
constexpr int32_t truncateToInt32(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}

constexpr int32_t fromFloat(float f) { return truncateToInt32(f * 524288.0); }
constexpr float toFloat(int32_t v) { return static_cast<float>(v * 1.9073486328125e-6); }

}  // namespace sondel
