// G.711 against the standard's segment tables restated in the fixture, and against sox and ffmpeg as
// decoders of the codes.
#include "formats/g711.h"

#include <gtest/gtest.h>

#include "sound_file_fixture.h"

namespace sondel {
namespace {

// Covers all 256 codes of both laws. The counter is an int because a uint8_t would wrap from 255
// to 0 and the loop would not end.
TEST(G711, EveryCodeExpandsToTheMiddleOfItsInterval) {
    for (int code = 0; code < 256; ++code) {
        EXPECT_EQ(muLawToInternal(static_cast<uint8_t>(code)), test::modelMuLawDecode(static_cast<uint8_t>(code)))
            << code;
        EXPECT_EQ(aLawToInternal(static_cast<uint8_t>(code)), test::modelALawDecode(static_cast<uint8_t>(code)))
            << code;
    }
}

TEST(G711, EdgeCodes) {
    struct Row {
        int32_t (*decode)(uint8_t);
        uint8_t code;
        int32_t internal;
    };
    // Mu-law has two codes for zero, 0xFF and 0x7F. A-law has none: its smallest values are 128
    // and -128, which is 8 * 16 on the internal scale.
    const Row rows[] = {
        {muLawToInternal, 0xFF, 0},           {muLawToInternal, 0x7F, 0},          {muLawToInternal, 0x80, 32124 * 16},
        {muLawToInternal, 0x00, -32124 * 16}, {muLawToInternal, 0xFE, 2 * 4 * 16}, {aLawToInternal, 0xD5, 128},
        {aLawToInternal, 0x55, -128},         {aLawToInternal, 0xAA, 32256 * 16},  {aLawToInternal, 0x2A, -32256 * 16},
    };
    for (const Row& r : rows) EXPECT_EQ(r.decode(r.code), r.internal) << int(r.code);
    // One bound serves both laws, so it is the larger peak: A-law's 32256 rather than mu-law's
    // 32124.
    EXPECT_EQ(kG711PeakBound, 32256 * 16);
}

TEST(G711, EveryLinearValueCompressesToTheCodeOfItsDecisionInterval) {
    // Runs through every 16-bit value; the asserts stop at the first wrong one instead of
    // reporting thousands.
    for (int s = -32768; s <= 32767; ++s) {
        ASSERT_EQ(internalToMuLaw(s * 16), test::modelEncode(test::kMuLawModel, s * 16, true)) << s;
        ASSERT_EQ(internalToALaw(s * 16), test::modelEncode(test::kALawModel, s * 16, false)) << s;
    }
    // v / 16 truncates toward zero; values far beyond 16 bits stay in the last segment.
    for (int32_t v : {-17, -15, -1, 1, 15, 17, 0x7FFFF0 * 4, -0x7FFFF0 * 4, INT32_MAX, INT32_MIN}) {
        EXPECT_EQ(internalToMuLaw(v), test::modelEncode(test::kMuLawModel, v / 16 * 16, true)) << v;
        EXPECT_EQ(internalToALaw(v), test::modelEncode(test::kALawModel, v / 16 * 16, false)) << v;
    }
    // Of mu-law's two zeros the encoder picks the positive one, 0xFF. 40000 lies beyond 16 bits
    // and gets the outermost code of its sign.
    EXPECT_EQ(internalToMuLaw(0), 0xFF);
    EXPECT_EQ(internalToALaw(0), 0xD5);
    EXPECT_EQ(internalToMuLaw(40000 * 16), 0x80);
    EXPECT_EQ(internalToALaw(-40000 * 16), 0x2A);
}

TEST(G711, SoxAndFfmpegExpandTheCodesAsWeDo) {
    if (!test::haveSoxAndFfmpeg()) GTEST_SKIP() << "sox or ffmpeg missing";
    const auto dir = test::freshDir("g711");
    std::vector<uint8_t> codes(256);
    // Each code stands at the index equal to its value, so sample c of a decoded file is the
    // expansion of code c.
    for (int c = 0; c < 256; ++c) codes[c] = static_cast<uint8_t>(c);
    struct Law {
        const char* sox;
        const char* ffmpeg;
        int32_t (*decode)(uint8_t);
    };
    for (const Law& law : {Law{"u-law", "mulaw", muLawToInternal}, Law{"a-law", "alaw", aLawToInternal}}) {
        const auto file = dir / (std::string(law.ffmpeg) + ".raw");
        test::writeBytes(file, codes);
        const auto bySox = test::soxInternal({"-t", "raw", "-r", "8000", "-c", "1", "-e", law.sox}, file);
        const auto byFfmpeg = test::ffmpegInternal(file, law.ffmpeg);
        // The sizes are asserted first because the loop indexes both results up to 255.
        ASSERT_EQ(bySox.size(), 256u);
        ASSERT_EQ(byFfmpeg.size(), 256u);
        for (int c = 0; c < 256; ++c) {
            EXPECT_EQ(law.decode(static_cast<uint8_t>(c)), bySox[c]) << law.sox << " " << c;
            EXPECT_EQ(law.decode(static_cast<uint8_t>(c)), byFfmpeg[c]) << law.ffmpeg << " " << c;
        }
    }
}

}  // namespace
}  // namespace sondel
