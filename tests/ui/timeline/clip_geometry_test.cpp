// The clip window's arithmetic without a window: edges, trims, buttons and peak bytes.
#include "ui/timeline/clip_geometry.h"

#include <gtest/gtest.h>

namespace sondel::ui {
namespace {

// Checks the clip window's pure calculations against tables of expected values, with no window or
// sound device involved. Parameterized rows cover which edge a pointer position hits and which
// frames a trim removes; plain tests cover button places and the scaling of peaks for drawing.
// Most rows sit at a limit, one step to either side of where the answer changes.
struct EdgeRow {
    int x;
    ClipEdge edge;
    bool trimApplies;
};

class ClipEdges : public ::testing::TestWithParam<EdgeRow> {};

TEST_P(ClipEdges, OfAWindow256Wide) {
    EXPECT_EQ(edgeAt(GetParam().x, 256), GetParam().edge);
    EXPECT_EQ(trimApplies(GetParam().x, 256), GetParam().trimApplies);
}

// Each edge is caught two pixels or more wide: 0 and 1 on the left, 255 to 257 on the right, which
// reaches past the window's last column, 255. A trim applies only between them, from 2 to 254.
INSTANTIATE_TEST_SUITE_P(Rows, ClipEdges,
                         ::testing::Values(EdgeRow{-1, ClipEdge::None, false}, EdgeRow{0, ClipEdge::Left, false},
                                           EdgeRow{1, ClipEdge::Left, false}, EdgeRow{2, ClipEdge::None, true},
                                           EdgeRow{254, ClipEdge::None, true}, EdgeRow{255, ClipEdge::Right, false},
                                           EdgeRow{257, ClipEdge::Right, false}, EdgeRow{258, ClipEdge::None, false}));

struct TrimRow {
    int32_t offsetMs;
    ClipEdge edge;
    int32_t msIntoClip;
    std::optional<FrameRange> removed;
};

class ClipTrims : public ::testing::TestWithParam<TrimRow> {};

// Two seconds at 44100 Hz.
TEST_P(ClipTrims, RemoveTheHeadOrTheTailOfTheShownAudio) {
    Clip clip;
    clip.audio.sampleRate = 44100;
    // Only the length matters to a trim, so silence of 88200 frames stands for the two seconds.
    clip.audio.segments.push_back(AudioSegment::silence(88200));
    clip.offset = GetParam().offsetMs;
    EXPECT_EQ(trimRange(clip, GetParam().edge, GetParam().msIntoClip), GetParam().removed);
}

// Ranges run from the first removed frame to one past the last. With 100 ms hidden, a right trim
// at 500 starts at (100 + 500) * 44100 / 1000 = 26460. Only 1900 ms are then shown, so a left trim
// at 1900 would take everything and gives no range.
INSTANTIATE_TEST_SUITE_P(
    Rows, ClipTrims,
    ::testing::Values(TrimRow{0, ClipEdge::Left, 500, FrameRange{0, 22050}},
                      TrimRow{0, ClipEdge::Right, 500, FrameRange{22050, 88200}},
                      TrimRow{0, ClipEdge::Left, 0, std::nullopt},      // nothing to cut
                      TrimRow{0, ClipEdge::Left, -40, std::nullopt},    // left of the clip
                      TrimRow{0, ClipEdge::Right, 2000, std::nullopt},  // the whole clip
                      TrimRow{0, ClipEdge::Left, 2100, std::nullopt},
                      // A hidden head of 100 ms: the tail is cut after what is shown, the head from frame 0.
                      TrimRow{100, ClipEdge::Right, 500, FrameRange{26460, 88200}},
                      TrimRow{100, ClipEdge::Left, 500, FrameRange{0, 22050}},
                      TrimRow{100, ClipEdge::Left, 1900, std::nullopt}));

TEST(ClipButtons, SitInTheCaptionAndAtTheFoot) {
    const ClipButtons single = clipButtons(256, 148, false);
    EXPECT_EQ(single.close, (Placement{238, 1, 17, 15}));
    EXPECT_EQ(single.lock, (Placement{222, 1, 17, 15}));
    EXPECT_EQ(single.reload, (Placement{2, 130, 17, 13}));
    // The handle moves both caption buttons 6 pixels left, 238 to 232 and 222 to 216, and the
    // least width that fits them grows by the same 6, from 54 to 60.
    const ClipButtons grouped = clipButtons(256, 148, true);  // room for the corner handle
    EXPECT_EQ(grouped.close, (Placement{232, 1, 17, 15}));
    EXPECT_EQ(grouped.lock, (Placement{216, 1, 17, 15}));
    // A clip too narrow for both caption buttons beside its icon shows neither.
    EXPECT_FALSE(captionButtonsFit(53, false));
    EXPECT_TRUE(captionButtonsFit(54, false));
    EXPECT_FALSE(captionButtonsFit(59, true));
    EXPECT_TRUE(captionButtonsFit(60, true));
}

TEST(ColumnPeaks, SaturateFromHalfTheInternalFullScale) {
    // The expected bytes are the peak divided by 1024, rounded down and capped at 255: 100000
    // gives 97, and 261120, which is 255 * 1024, is the first to reach the cap.
    const std::pair<int64_t, int> rows[] = {{0, 0},        {1023, 0},     {1024, 1},     {100000, 97},
                                            {261119, 254}, {261120, 255}, {261121, 255}, {524272, 255}};
    for (const auto& [peak, byte] : rows) EXPECT_EQ(columnPeakByte(peak), byte) << peak;
    // The reach is measured against half of the 128 rows, and even the largest byte stays one
    // short of 64.
    EXPECT_EQ(peakReach(255, 128), 63);
    EXPECT_EQ(peakReach(128, 128), 32);
    EXPECT_EQ(peakReach(0, 128), 0);
}

}  // namespace
}  // namespace sondel::ui
