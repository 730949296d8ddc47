// The waveform summary from the clip store's own peak files, written by its writer.
#include "ui/timeline/clip_peaks.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "clip_fixture.h"

namespace sondel::ui {
namespace {

// Ten blocks of 256 frames, each silent but for one sample of the block's peak.
constexpr int32_t kPeaks[10] = {0, 1000, 100000, -200000, 261120, 300000, 524272, -524272, 2048, 40000};

int32_t blockPeakSample(int32_t frame) { return frame % 256 == 100 ? kPeaks[frame / 256] : 0; }

// The byte of a column from its exact peak: m >> 10, 255 from 261121 on.
int expectedByte(int64_t m) { return m >= 261121 ? 255 : static_cast<int>(m >> 10); }

class ClipPeaksTest : public ::testing::Test {
protected:
    void SetUp() override { initClipStore(sondel::test::freshDir("peaks-store").string()); }
};

TEST_F(ClipPeaksTest, OneColumnPerBlockFollowsTheLargestSampleOfEitherSign) {
    for (const int channels : {1, 2}) {
        const ClipAudio audio = test::storeAudio(2560, blockPeakSample, channels);  // the peaks on the last channel
        const std::vector<uint8_t> bytes = ClipPeaks(audio).columns(0, 10);
        ASSERT_EQ(bytes.size(), 10u);
        for (size_t i = 0; i < 10; ++i)  // the records keep 11 bits less: one step of the byte
            EXPECT_NEAR(bytes[i], expectedByte(std::abs(kPeaks[i])), 1) << i << " of " << channels;
        EXPECT_EQ(bytes[0], 0);
        EXPECT_EQ(bytes[6], 255);
    }
}

TEST_F(ClipPeaksTest, ColumnsFollowTheEditListAndTheFirstFrameShown) {
    ClipAudio audio = test::storeAudio(2560, blockPeakSample);
    deleteRange(audio, 0, 512);  // a left trim of two blocks
    const std::vector<uint8_t> trimmed = ClipPeaks(audio).columns(0, 8);  // the third block on
    EXPECT_NEAR(trimmed[0], expectedByte(100000), 1);
    EXPECT_NEAR(trimmed[1], expectedByte(200000), 1);
    EXPECT_EQ(trimmed[3], 255);
    EXPECT_NEAR(trimmed[7], expectedByte(40000), 1);
    const std::vector<uint8_t> shown = ClipPeaks(audio).columns(1024, 4);  // from the seventh block on
    EXPECT_EQ(shown[0], 255);
    EXPECT_NEAR(shown[3], expectedByte(40000), 1);
    insertSilence(audio, 256, 0);
    EXPECT_EQ(ClipPeaks(audio).columns(0, 9)[0], 0);
    EXPECT_NEAR(ClipPeaks(audio).columns(0, 9)[1], expectedByte(100000), 1);
}

TEST_F(ClipPeaksTest, NarrowColumnsShowTheFramesTheyLieOn) {
    const ClipAudio audio = test::storeAudio(2560, blockPeakSample);
    const std::vector<uint8_t> bytes = ClipPeaks(audio).columns(0, 5120);  // half a frame per column
    EXPECT_EQ(bytes.size(), 5120u);
    EXPECT_EQ(bytes[1023], 0);  // the last half frame of the second block (peak 1000)
    EXPECT_NEAR(bytes[1024], expectedByte(100000), 1);
    EXPECT_NEAR(bytes[1025], expectedByte(100000), 1);
    EXPECT_EQ(ClipPeaks(audio).columns(0, 0).size(), 1u);
}

TEST_F(ClipPeaksTest, AMissingPeakFileDrawsSilence) {
    const ClipAudio audio = test::storeAudio(2560, blockPeakSample);
    std::filesystem::remove(peakFilePath(audio.segments[0].storeId()));
    EXPECT_EQ(ClipPeaks(audio).columns(0, 10), std::vector<uint8_t>(10, 0));
}

TEST_F(ClipPeaksTest, AShortPeakFileDrawsSilenceWhereItEnds) {
    const ClipAudio audio = test::storeAudio(2560, blockPeakSample);
    std::filesystem::resize_file(peakFilePath(audio.segments[0].storeId()), 5 * 2);  // five records
    const std::vector<uint8_t> bytes = ClipPeaks(audio).columns(0, 10);
    EXPECT_NEAR(bytes[3], expectedByte(200000), 1);
    EXPECT_NEAR(bytes[4], expectedByte(261120), 1);
    EXPECT_EQ(bytes[5], 0);
    EXPECT_EQ(bytes[9], 0);
}

}  // namespace
}  // namespace sondel::ui
