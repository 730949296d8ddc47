// The cue filter's segments and speed ramp over a sox-made signal.
#include "devices/cue_filter.h"

#include <gtest/gtest.h>

#include "formats/format_factories.h"
#include "test_support.h"

namespace sondel {
namespace {

struct CueRow {
    int rate, channels;
    double start, end;
    int segment, firstJump, lastJump;
};

class CueRamp : public ::testing::TestWithParam<CueRow> {};

TEST_P(CueRamp, SegmentsAndJumpsFollowTheRamp) {
    const CueRow row = GetParam();
    const std::string file = (test::freshDir("cue") / "tone.wav").string();
    ASSERT_TRUE(test::synthWav(file, row.rate, row.channels, {"60", "sine", "300"}));
    AudioSourcePtr input = openWavFile(file);
    input->seek(row.rate * (row.start < 0 ? 55 : 5));
    CueFilter cue(input, row.start, row.end, 8000);
    EXPECT_EQ(cue.segmentSamples(), row.segment);
    EXPECT_EQ(cue.jump(), row.firstJump);
    std::vector<int32_t> block(static_cast<size_t>(row.rate) * row.channels);
    for (int second = 0; second < 8; ++second) cue.read(block.data(), row.rate);
    cue.read(block.data(), row.segment / row.channels + 1);  // the segment step that ends the ramp
    EXPECT_EQ(cue.jump(), row.lastJump) << "the ramp ends at the end speed after 8 s";
    // A second heard after the ramp moves the material by the end speed.
    const int before = cue.position();
    cue.read(block.data(), row.rate);
    EXPECT_NEAR((cue.position() - before) / static_cast<double>(row.rate), row.end, std::abs(row.end) * 0.05);
}

INSTANTIATE_TEST_SUITE_P(Speeds, CueRamp,
                         ::testing::Values(CueRow{44100, 2, 0.5, 7.0, 980, 490, 6860},
                                           CueRow{44100, 2, -0.5, -7.0, 980, -490, -6860},
                                           CueRow{8000, 1, 0.1, 3.0, 88, 8, 264},
                                           CueRow{96000, 1, 0.5, 7.0, 1066, 533, 7462}));

TEST(CueRampEnd, RewindingEndsAtTheBeginning) {
    const std::string file = (test::freshDir("cue-end") / "tone.wav").string();
    ASSERT_TRUE(test::synthWav(file, 8000, 1, {"3", "sine", "300"}));
    AudioSourcePtr input = openWavFile(file);
    input->seek(8000);
    CueFilter cue(input, -0.5, -7.0, 8000);
    std::vector<int32_t> block(800);
    int reads = 0;
    while (cue.length() - cue.position() > 0 && reads < 100) {
        cue.read(block.data(), 800);
        ++reads;
    }
    EXPECT_LE(cue.position(), 0);
    EXPECT_GT(reads, 5) << "one second back at half speed and more takes several tenths";
    EXPECT_LT(reads, 30);
}

}  // namespace
}  // namespace sondel
