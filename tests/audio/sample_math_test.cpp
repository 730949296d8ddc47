/*
 * Checks the integer time, gain and sample conversions against 64-bit or floating-point
 * arithmetic, and pins the values at the edges of their ranges by hand. The random generators have
 * fixed seeds, so a failure repeats on the next run. Each test stands alone and keeps no state for
 * another.
 */
#include "audio/sample_math.h"

#include <gtest/gtest.h>

#include <random>

#include "audio/audio_format.h"

namespace sondel {
namespace {

TEST(SampleMath, TimeConversionsAgreeWithExactArithmetic) {
    EXPECT_EQ(msToFrames(1500, 44100), 66150);
    EXPECT_EQ(framesToMs(66150, 44100), 1500);
    // 77 is a marker: with a rate of zero or below, the three-argument form must leave its output
    // as it was.
    int32_t previous = 77;
    framesToMs(1000, 0, previous);
    EXPECT_EQ(previous, 77);
    framesToMs(1000, -5, previous);
    EXPECT_EQ(previous, 77);
    std::mt19937 rng(7);
    // The bounds keep the expected frame count within 32 bits: 196000 * 10000000 / 1000 is
    // 1960000000, just below 2^31.
    std::uniform_int_distribution<int32_t> rate(1, 196000), smallRate(1, 2000), ms(-10000000, 10000000),
        frames(-2000000000, 2000000000);
    for (int i = 0; i < 200000; ++i) {
        const int32_t r = i % 2 ? rate(rng) : smallRate(rng), m = ms(rng), f = frames(rng);
        ASSERT_EQ(msToFrames(m, r), static_cast<int32_t>(static_cast<int64_t>(r) * m / 1000)) << m << " " << r;
        const int64_t ms64 = static_cast<int64_t>(f) * 1000 / r;
        // Only low rates get here: 2000000000 frames at rate 1 would be 2 * 10^12 ms, while from
        // rate 932 up each drawn frame count fits.
        if (ms64 < INT32_MIN || ms64 > INT32_MAX) continue;  // no time of the program is that long
        ASSERT_EQ(framesToMs(f, r), static_cast<int32_t>(ms64)) << f << " " << r;
    }
}

TEST(SampleMath, MulQ24) {
    for (int32_t a : {0, 1, -1, 4095, -4096, 524288, -524288, 0x7FFFFFF, -0x8000000})
        EXPECT_EQ(mulQ24(a, kUnityGain), a) << a;
    std::mt19937 rng(3);
    std::uniform_int_distribution<int32_t> sample(-0x200000, 0x200000), gain(0, 0x4000000);
    for (int i = 0; i < 100000; ++i) {
        const int32_t a = sample(rng), g = gain(rng);
        // Both factors split into a high part and 12 low bits, and the product of the two low
        // parts is left out. For a = g = 4097 all four parts are 1, giving 1 + 0 + 0 = 1. The
        // shift of a negative a rounds down, so al is never negative.
        const int64_t ah = a >> 12, al = a & 0xFFF, gh = g >> 12, gl = g & 0xFFF;
        ASSERT_EQ(mulQ24(a, g), static_cast<int32_t>(ah * gh + ((al * gh) >> 12) + ((gl * ah) >> 12)));
        ASSERT_NEAR(mulQ24(a, g), static_cast<double>(a) * g / 16777216.0, 2.0 + std::abs(a) / 4096.0);
    }
}

TEST(SampleMath, PeakOf) {
    const int32_t mixed[] = {3, -7, 5};
    EXPECT_EQ(peakOf(mixed, 3), 7);
    const int32_t positive[] = {3, 9};
    EXPECT_EQ(peakOf(positive, 2), 9);
    EXPECT_EQ(peakOf(mixed, 0), 0);
}

TEST(SampleMath, SampleConversions) {
    for (int s = -32768; s <= 32767; ++s) ASSERT_EQ(toS16(fromS16(static_cast<int16_t>(s))), s);
    EXPECT_EQ(toS16(524288), -32768);
    EXPECT_EQ(toS16(0x7FFF7), 32767);
    // Sixteen units make one 16-bit step, rounded to nearest: 0x7FFF7 is 32767.44 steps and stays
    // at 32767, while 0x7FFF8 is 32767.5, rounds up to 32768 and wraps round to -32768 instead of
    // being clamped.
    EXPECT_EQ(toS16(0x7FFF8), -32768);
    EXPECT_EQ(fromU8(128), 0);
    EXPECT_EQ(toU8(0), 128);
    for (int u = 0; u < 256; ++u) ASSERT_EQ(toU8(fromU8(static_cast<uint8_t>(u))), u);
    EXPECT_EQ(toS8(-524288), -128);
    EXPECT_EQ(fromFloat(1.0f), 524288);
    // The exact product is about -524287.97, so this holds only if the conversion cuts towards
    // zero.
    EXPECT_EQ(fromFloat(-0.99999994f), -524287);
    EXPECT_EQ(fromFloat(1e30f), INT32_MAX);
    EXPECT_EQ(toFloat(524288), 1.0f);
    EXPECT_EQ(toFloat(-262144), -0.5f);
}

TEST(AudioFormatRecord, PcmFieldsAndPackedLayout) {
    AudioFormat f = AudioFormat::pcm(44100, 2, 16);
    EXPECT_EQ(f.blockAlign, 4);
    EXPECT_EQ(f.avgBytesPerSec, 176400u);
    auto bytes = f.toBytes();
    // Multi-byte fields are little-endian: 44100 is 0xAC44, stored as 44 AC 00 00, and 176400 is
    // 0x2B110, stored as 10 B1 02 00.
    const uint8_t expected[18] = {1, 0, 2, 0, 0x44, 0xAC, 0, 0, 0x10, 0xB1, 2, 0, 4, 0, 16, 0, 0, 0};
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), expected));
    EXPECT_EQ(AudioFormat::fromBytes(bytes.data()), f);
}

}  // namespace
}  // namespace sondel
