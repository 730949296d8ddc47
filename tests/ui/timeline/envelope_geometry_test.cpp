// The envelope's arithmetic without a window: level and pan against y, hover, line clicks, adding and
// dragging points within their bounds.
#include "ui/timeline/envelope_geometry.h"

#include <gtest/gtest.h>

namespace sondel::ui {
namespace {

// A wave area of 128 rows from y 17: silence at 145, 0 dB and pan 50 at 81, the top (gain 4) at 17.
constexpr WaveArea kArea{17, 128};

struct LevelRow {
    int level;
    int y;
};

class VolumeToY : public ::testing::TestWithParam<LevelRow> {};

TEST_P(VolumeToY, LowerHalfLinearToUnityUpperHalfToGainFour) {
    EXPECT_EQ(volumeToY(GetParam().level, kArea), GetParam().y);
}

// 145 - trunc(128 * g / 2) below 0 dB, 145 - trunc((g + 2) * 128 / 6) above, g the linear gain.
INSTANTIATE_TEST_SUITE_P(Rows, VolumeToY,
                         ::testing::Values(LevelRow{-127, 145}, LevelRow{-6, 113}, LevelRow{0, 81}, LevelRow{6, 60},
                                           LevelRow{12, 18}));

class YToVolume : public ::testing::TestWithParam<LevelRow> {};

TEST_P(YToVolume, RoundsTheDecibelsOfTheGainAtY) { EXPECT_EQ(yToVolume(GetParam().y, kArea), GetParam().level); }

INSTANTIATE_TEST_SUITE_P(Rows, YToVolume,
                         ::testing::Values(LevelRow{-127, 145},    // the bottom is silence
                                           LevelRow{-36, 144},     // gain 1/64
                                           LevelRow{-6, 113},      // gain 1/2
                                           LevelRow{0, 81},        // the middle
                                           LevelRow{12, 17},       // the top: gain 4
                                           LevelRow{-127, 200}));  // below the area

TEST(VolumeToY, TallAreasKeepZeroDecibelsInTheMiddleWithoutOverflow) {
    for (const int height : {128, 129, 1000, 100000}) {
        const WaveArea area{17, height};
        EXPECT_EQ(volumeToY(0, area), area.bottom() - height / 2) << height;
        EXPECT_GE(volumeToY(12, area), area.top) << height;
        EXPECT_LT(volumeToY(12, area), volumeToY(11, area)) << height;
    }
}

TEST(PanToY, LeftAtTheTopRightAtTheBottom) {
    EXPECT_EQ(panToY(0, kArea), 17);
    EXPECT_EQ(panToY(50, kArea), 81);
    EXPECT_EQ(panToY(100, kArea), 145);
    EXPECT_EQ(yToPan(17, kArea), 0);
    EXPECT_EQ(yToPan(81, kArea), 50);
    EXPECT_EQ(yToPan(100, kArea), 64);  // 83 / 128, truncated
    EXPECT_EQ(yToPan(145, kArea), 100);
}

// A clip at 1000 ms, 2000 ms long, 250 pixels wide in a window of 256 × 148: time t from the clip's
// start lies at x = t / 8 + 3. Volume points at 400 ms (0 dB, x 53) and 1200 ms (-6 dB, x 153) and a
// pan point at 800 ms (x 103, pan 25 at y 49).
class Envelope : public ::testing::Test {
protected:
    Envelope() {
        FadePoint pan{FadePoint::kPan, 800, 0, 0};
        setVolumePan(pan, 0, 25);
        points = {{FadePoint::kVolume, 400, 0, 0}, pan, {FadePoint::kVolume, 1200, -6, -6}};
    }
    EnvelopeFrame frame(bool panView = false) const { return {1000, 2000, 250, 256, 148, panView}; }

    std::vector<FadePoint> points;
};

TEST_F(Envelope, EachViewDrawsOnlyItsKind) {
    EXPECT_EQ(envelopeVertices(frame(), points), (std::vector<EnvelopeVertex>{{0, 53, 81}, {2, 153, 113}}));
    EXPECT_EQ(envelopeVertices(frame(true), points), (std::vector<EnvelopeVertex>{{1, 103, 49}}));
    EXPECT_EQ(neutralY(frame()), 81);
    EXPECT_EQ(neutralY(frame(true)), 81);
}

TEST_F(Envelope, APointIsHitWithinFivePixelsBothWays) {
    EXPECT_EQ(pointAt(frame(), points, 58, 76), 0);
    EXPECT_EQ(pointAt(frame(), points, 59, 81), -1);
    EXPECT_EQ(pointAt(frame(), points, 153, 118), 2);
    EXPECT_EQ(pointAt(frame(), points, 103, 49), -1);  // a pan point in the volume view
    EXPECT_EQ(pointAt(frame(true), points, 103, 49), 1);
}

struct LineClick {
    bool panView;
    int x, y;
    bool onLine;
};

class EnvelopeLineClick : public Envelope, public ::testing::WithParamInterface<LineClick> {};

TEST_P(EnvelopeLineClick, LessThanFivePixelsFromTheLine) {
    const LineClick& c = GetParam();
    EXPECT_EQ(onEnvelopeLine(frame(c.panView), points, c.x, c.y), c.onLine);
}

// Between (53, 81) and the next point's x - 3 = 150 at y 113, x 101 expects 81 + trunc(32 * 48 / 97) = 96.
INSTANTIATE_TEST_SUITE_P(Rows, EnvelopeLineClick,
                         ::testing::Values(LineClick{false, 101, 96, true}, LineClick{false, 101, 100, true},
                                           LineClick{false, 101, 101, false}, LineClick{false, 101, 91, false},
                                           LineClick{false, 20, 81, true},  // before the first point: neutral
                                           LineClick{false, 20, 85, true}, LineClick{false, 20, 86, false},
                                           LineClick{false, 200, 113, true},  // after the last: it holds
                                           LineClick{false, 200, 108, false}, LineClick{true, 200, 49, true},
                                           LineClick{true, 200, 81, false}));

TEST_F(Envelope, AClickOnTheFlatLineOfAClipWithoutPointsAddsANeutralPoint) {
    std::vector<FadePoint> none;
    ASSERT_TRUE(onEnvelopeLine(frame(), none, 100, 81));
    EXPECT_EQ(addEnvelopePoint(frame(), none, 100, 81), 0);
    EXPECT_EQ(none[0], (FadePoint{FadePoint::kVolume, 776, 0, 0}));
    addEnvelopePoint(frame(true), none, 50, 81);
    ASSERT_EQ(none.size(), 2u);
    EXPECT_EQ(none[0].kind, FadePoint::kPan);
    EXPECT_EQ(none[0].time, 376);
    EXPECT_EQ(volumePanFromLevels(none[0].levelLeft, none[0].levelRight), (VolumePan{0, 50}));
}

TEST_F(Envelope, AddedPointsStayInsideTheWaveAreaAndInTimeOrder) {
    EXPECT_EQ(addEnvelopePoint(frame(), points, -40, 400), 0);
    EXPECT_EQ(points[0], (FadePoint{FadePoint::kVolume, 0, -127, -127}));
    EXPECT_EQ(addEnvelopePoint(frame(), points, 900, -40), 4);
    EXPECT_EQ(points[4], (FadePoint{FadePoint::kVolume, 2000, 12, 12}));
    EXPECT_EQ(addEnvelopePoint(frame(), points, 53, 60), 2);  // after the point of equal time
    EXPECT_EQ(points[2].time, 400);
    EXPECT_EQ(points[2].levelLeft, 6);
}

TEST_F(Envelope, DragBoundsComeFromTheNeighboursOfTheSameKind) {
    EXPECT_EQ(dragBounds(frame(), points, 0), (DragBounds{3, 147}));   // later point at 153, less 6
    EXPECT_EQ(dragBounds(frame(), points, 2), (DragBounds{50, 253}));  // earlier at 53 less 3; W - 3
    EXPECT_EQ(dragBounds(frame(true), points, 1), (DragBounds{3, 253}));
}

// The same clip in a window cut 100 pixels from its left: every x moves left by 100, the bounds with it.
TEST_F(Envelope, ACutWindowShiftsPointsAndBounds) {
    EnvelopeFrame cut = frame();
    cut.hiddenLeft = 100;
    cut.width = 156;  // the whole window's right end
    EXPECT_EQ(envelopeVertices(cut, points)[0].x, 53 - 100);
    EXPECT_EQ(envelopeVertices(cut, points)[1].x, 153 - 100);
    EXPECT_EQ(cut.timeAt(3), 800);
    EXPECT_EQ(dragBounds(cut, points, 0), (DragBounds{3 - 100, 147 - 100}));
    EXPECT_EQ(pointAt(cut, points, 53, pointY(cut, points[2])), 2);
    EXPECT_EQ(addEnvelopePoint(cut, points, -500, 81), 0);  // held at the clip's start
    EXPECT_EQ(points[0].time, 0);
}

TEST_F(Envelope, ADraggedPointStopsAtItsBoundsAndIsFollowedThroughTheSort) {
    // Past the later point and above the area: held at x 147 (1152 ms), y 17 (+12 dB); it now follows
    // the pan point at 800 ms.
    const DragStep step = dragEnvelopePoint(frame(), points, 0, 400, -20);
    EXPECT_EQ(step.x, 147);
    EXPECT_EQ(step.y, 17);
    EXPECT_EQ(step.value, 12);
    EXPECT_EQ(step.index, 1);
    EXPECT_EQ(points[1], (FadePoint{FadePoint::kVolume, 1152, 12, 12}));
    EXPECT_TRUE(std::is_sorted(points.begin(), points.end(), [](auto& a, auto& b) { return a.time < b.time; }));

    const DragStep bottom = dragEnvelopePoint(frame(), points, 1, 147, 500);
    EXPECT_EQ(bottom.y, 145);
    EXPECT_EQ(points[1].levelLeft, -127);
}

TEST_F(Envelope, DraggingAPanPointKeepsItsVolume) {
    setVolumePan(points[1], -6, 25);
    const DragStep step = dragEnvelopePoint(frame(true), points, 1, 103, 145);
    EXPECT_EQ(step.value, 100);
    EXPECT_EQ(volumePanFromLevels(points[1].levelLeft, points[1].levelRight), (VolumePan{-6, 100}));
    EXPECT_EQ(points[1].kind, FadePoint::kPan);
}

TEST_F(Envelope, AMissingIndexMovesNothingButStillGivesTheTipValue) {
    const std::vector<FadePoint> before = points;
    const DragStep step = dragEnvelopePoint(frame(), points, 7, 100, 81);
    EXPECT_EQ(step.index, -1);
    EXPECT_EQ(step.value, 0);
    EXPECT_EQ(points, before);
}

}  // namespace
}  // namespace sondel::ui
