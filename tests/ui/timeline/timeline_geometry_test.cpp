// The timeline's arithmetic, without a window.
#include "ui/timeline/timeline_geometry.h"

#include <gtest/gtest.h>

#include "ui/timeline/time_view.h"

namespace sondel::ui {
namespace {

// 1000 pixels of time area; the given view, trackHeight 100 (pitch 102) and three tracks.
TimelineGeometry geometry(int32_t viewStart = 0, int32_t viewLength = 5000, int32_t mixLength = 5000) {
    // The 180 pixels left of the time area hold the track headers, so x 180 stands for viewStart,
    // and the default view gives 5 ms per pixel. scrollY keeps its default, which the row tests
    // need to be 0; a test that scrolls sets it afterwards.
    TimelineGeometry g;
    g.width = 1180;
    g.height = 600;
    g.viewStart = viewStart;
    g.viewLength = viewLength;
    g.mixLength = mixLength;
    g.trackHeight = 100;
    g.trackCount = 3;
    return g;
}

// One layout serves both directions: TimeToX feeds in ms and expects x, XToTime feeds in x and
// expects ms. The tables differ because truncation loses the fraction: 999 ms maps to x 180, but x
// 180 maps back to 1000 ms.
struct MappingCase {
    int width;
    int32_t viewStart, viewLength;
    int32_t ms;
    int x;
};

class TimeToX : public ::testing::TestWithParam<MappingCase> {};

// x is 180 + (ms - viewStart) * W / viewLength, with the quotient cut toward zero. For 996 ms that
// is 180 + (-4 * 1000 / 4000) = 179. Rounding down instead would also put 999 ms at 179, so the
// times left of the view are what tell the two apart.
TEST_P(TimeToX, TruncatesTowardZero) {
    const MappingCase& c = GetParam();
    TimelineGeometry g = geometry(c.viewStart, c.viewLength);
    g.width = c.width;
    EXPECT_EQ(timeToX(g, c.ms), c.x);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeToX,
                         ::testing::Values(MappingCase{1180, 1000, 4000, 1000, 180},   // view start at the header edge
                                           MappingCase{1180, 1000, 4000, 3000, 680},   // half way
                                           MappingCase{1180, 1000, 4000, 5000, 1180},  // view end at the right edge
                                           MappingCase{1180, 1000, 4000, 999, 180},    // −0.25 px truncates to 0
                                           MappingCase{1180, 1000, 4000, 996, 179},
                                           MappingCase{100, 0, 5000, 5000, 181},  // no time area: W′ = 1
                                           MappingCase{180, 0, 5000, 2500, 180}));

class XToTime : public ::testing::TestWithParam<MappingCase> {};

// At x 179 the offset is -2.5 ms, cut to -2 and added to 1000 for 998; cutting the sum 997.5 would
// give 997. With W held at 1, two pixels are worth 10000 ms, which shows that the result is not
// bounded to the view.
TEST_P(XToTime, TruncatesTowardZeroBeforeAddingTheViewStart) {
    const MappingCase& c = GetParam();
    TimelineGeometry g = geometry(c.viewStart, c.viewLength);
    g.width = c.width;
    EXPECT_EQ(xToTime(g, c.x), c.ms);
}

INSTANTIATE_TEST_SUITE_P(Cases, XToTime,
                         ::testing::Values(MappingCase{1180, 1000, 4000, 1000, 180},
                                           MappingCase{1180, 1000, 2500, 1002, 181},  // 2.5 ms
                                           MappingCase{1180, 1000, 2500, 998, 179},   // −2.5 ms, not −3
                                           MappingCase{1180, 1000, 4000, 5000, 1180},
                                           MappingCase{100, 0, 5000, 10000, 182}));

// rowTop is min(index, trackCount) * 102 - scrollY, so an index past the end gives the place just
// below the last row. totalHeight leaves out the gap after the last row: 3 * 102 - 2 = 304.
// Without tracks that makes -2, so code that uses it must cope with a negative height, as
// verticalPage does further down.
TEST(Rows, TopsStopAtTheTrackCountAndMoveWithTheScroll) {
    TimelineGeometry g = geometry();
    EXPECT_EQ(rowTop(g, 0), 0);
    EXPECT_EQ(rowTop(g, 1), 102);
    EXPECT_EQ(rowTop(g, 3), 306);
    EXPECT_EQ(rowTop(g, 7), 306);
    EXPECT_EQ(totalHeight(g), 304);
    g.scrollY = 50;
    EXPECT_EQ(rowTop(g, 1), 52);
    g.trackCount = 0;
    EXPECT_EQ(totalHeight(g), -2);
}

// The two lookups report a miss differently. With three tracks, rowAt gives trackCount + 1 = 4
// both above and below the rows, while rowOfDraggedClip gives a row from 0 to 3, where 3 asks for
// a new track.
struct RowCase {
    int scrollY;
    int y;
    int click;    // rowAt
    int dragged;  // rowOfDraggedClip (tested at y + 50)
};

class RowOfY : public ::testing::TestWithParam<RowCase> {};

// Both ends of a span count, so rows 0 and 1 both hold y 102 and the search from the top settles
// it for row 0. The dragged clip is judged by its centre: at y 102 that is 152, inside row 1,
// which spans 102 to 204.
TEST_P(RowOfY, FirstRowWhoseSpanHoldsY) {
    const RowCase& c = GetParam();
    TimelineGeometry g = geometry();
    g.scrollY = c.scrollY;
    EXPECT_EQ(rowAt(g, c.y), c.click);
    EXPECT_EQ(rowOfDraggedClip(g, c.y), c.dragged);
}

INSTANTIATE_TEST_SUITE_P(Cases, RowOfY,
                         ::testing::Values(RowCase{0, 0, 0, 0},
                                           RowCase{0, 102, 0, 1},  // the shared edge belongs to the upper row
                                           RowCase{0, 103, 1, 1}, RowCase{0, 306, 2, 3},
                                           RowCase{0, 307, 4, 3},  // below the rows: none, and a new track
                                           RowCase{0, 250, 2, 2},  // centre 300
                                           RowCase{0, 200, 1, 2},
                                           RowCase{0, -1, 4, 0},  // above the rows; a drag stays on the first
                                           RowCase{0, -60, 4, 0}, RowCase{50, 0, 0, 0},
                                           RowCase{50, 30, 0, 1},  // centre 80 is in the scrolled row 1
                                           RowCase{50, 60, 1, 1}));

struct FitCase {
    int height, tracks, trackHeight;
};

class FittedRows : public ::testing::TestWithParam<FitCase> {};

// The 2 pixel gaps come off before the rest is shared: (600 - 4 * 2) / 5 = 118 and (600 - 2) / 2 =
// 299. Zero tracks count as one, which avoids a division by zero and yields the full 600. The
// minimum grows with the line height, the third argument.
TEST_P(FittedRows, FillTheWindowButNotBelowTheMinimum) {
    const FitCase& c = GetParam();
    EXPECT_EQ(fittedTrackHeight(c.height, c.tracks, 10), c.trackHeight);
}

INSTANTIATE_TEST_SUITE_P(Cases, FittedRows,
                         ::testing::Values(FitCase{600, 5, 138},  // 118 is raised to 8 × 10 + 58
                                           FitCase{600, 2, 299}, FitCase{1000, 3, 332}, FitCase{600, 0, 600},
                                           FitCase{100, 0, 138}));

// Three rows need 304 pixels. At 303 one pixel is still out of sight, so the offset has to
// survive; at 304 a leftover offset of 40 would push the first row out of a window that has room
// for it.
TEST(Rows, ScrollReturnsToTheTopOnlyWhenEverythingFits) {
    TimelineGeometry g = geometry();
    g.scrollY = 40;
    g.height = 303;
    resetScrollWhenAllFit(g);
    EXPECT_EQ(g.scrollY, 40);
    g.height = 304;
    resetScrollWhenAllFit(g);
    EXPECT_EQ(g.scrollY, 0);
}

TEST(Placement, HeadersAndClipsFollowTheirRowAndTime) {
    TimelineGeometry g = geometry();
    g.scrollY = 10;
    EXPECT_EQ(headerPlacement(g, 2), (Placement{0, 194, 180, 100}));
    const ClipPlacement clip = clipPlacement(g, 1000, 2000, 1);  // 0.2 px per ms
    EXPECT_EQ(clip.pixelWidth, 400);
    // The window has a frame of 3 pixels on either side of the clip's 400 and starts 1 pixel below
    // the row's top. 1000 ms lies at x 380, hence 377 and 406, and y is 102 - 10 + 1 = 93.
    EXPECT_EQ(clip.window, (Placement{377, 93, 406, 100}));
    EXPECT_EQ(clip.hiddenLeft, 0);
}

// An hour at 1000 pixels per ms spans 3.6 billion pixels: the window keeps 64 pixels beyond each edge of
// the timeline and says how much of it lies left; a window wholly outside keeps its place and a bounded
// width; a window up to twice the timeline's width stays whole.
TEST(Placement, AClipFarWiderThanTheTimelineIsCutToItsEdges) {
    const TimelineGeometry g = geometry(1800000, 1, 3600000);
    const ClipPlacement hour = clipPlacement(g, 0, 3600000, 0);
    // The cast matters: 3.6 billion is above the int32_t limit of 2,147,483,647, so the product
    // has to be formed in 64 bits.
    EXPECT_EQ(hour.pixelWidth, int64_t{3600000} * 1000);
    // Uncut, the left edge would be 180 - 3 - 1.8 billion. Moving it to -64 hides the difference,
    // 1,799,999,759 pixels.
    EXPECT_EQ(hour.hiddenLeft, int64_t{1800000} * 1000 - 177 - 64);
    EXPECT_EQ(hour.window, (Placement{-64, 1, 1180 + 128, 100}));
    const ClipPlacement later = clipPlacement(g, 1800010, 10, 0);
    EXPECT_EQ(later.hiddenLeft, 0);
    EXPECT_EQ(later.window, (Placement{10177, 1, 1180 + 128, 100}));
    // 2006 pixels are within the limit of 2 * 1180 = 2360, so the window is not cut although its
    // left edge is at 180 - 2000 - 3 = -1823. The 10000 pixels of the clip before it are over the
    // limit.
    const ClipPlacement wide = clipPlacement(g, 1799998, 2, 0);  // 2000 pixels, ending at x 177
    EXPECT_EQ(wide.hiddenLeft, 0);
    EXPECT_EQ(wide.window, (Placement{-1823, 1, 2006, 100}));
    const ClipPlacement farOff = clipPlacement(g, 0, 2, 0);  // 1.8 billion pixels to the left
    // The true left edge, near -1.8 billion, is held at -1,073,741,824, so adding or subtracting a
    // width stays inside a 32-bit int.
    EXPECT_EQ(farOff.window, (Placement{-(1 << 30), 1, 2006, 100}));
}

struct ViewCase {
    int32_t start, end;
    int32_t viewStart, viewLength;
};

class SetView : public ::testing::TestWithParam<ViewCase> {};

// The start is raised to 0 and the end lowered to the mix length before the length is taken: 1000
// to 9000 ends at 5000 and shows 4000. For 6000 to 7000 the difference is 5000 - 6000 = -1000,
// which becomes 1, while the start stays at 6000. timeToX divides by the length, so 0 must not get
// in.
TEST_P(SetView, BoundsTheRangeAndNeverShowsLessThanOneMs) {
    const ViewCase& c = GetParam();
    TimelineGeometry g = geometry();
    setView(g, c.start, c.end);
    EXPECT_EQ(g.viewStart, c.viewStart);
    EXPECT_EQ(g.viewLength, c.viewLength);
}

INSTANTIATE_TEST_SUITE_P(Cases, SetView,
                         ::testing::Values(ViewCase{1000, 3000, 1000, 2000}, ViewCase{2000, 2000, 2000, 1},
                                           ViewCase{-500, 2000, 0, 2000}, ViewCase{1000, 9000, 1000, 4000},
                                           ViewCase{6000, 7000, 6000, 1}));  // wholly past the end

// Whether the view follows depends on the old mix length, so it has to be tested before the new
// one is stored: 0 + 5000 reaches 5000, while 1000 + 2000 does not.
TEST(SetMixLength, AViewThatReachedTheEndFollowsIt) {
    TimelineGeometry full = geometry(0, 5000);
    setMixLength(full, 8000);
    EXPECT_EQ(full.viewLength, 8000);
    EXPECT_EQ(full.mixLength, 8000);

    TimelineGeometry inside = geometry(1000, 2000);
    setMixLength(inside, 8000);
    EXPECT_EQ(inside.viewLength, 2000);

    // This view reached the old end too, but following would leave 3000 - 4000 = -1000 ms. The old
    // length is kept instead, and the view then lies past the end of the mix.
    TimelineGeometry shrunkPastStart = geometry(4000, 1000);
    setMixLength(shrunkPastStart, 3000);
    EXPECT_EQ(shrunkPastStart.viewLength, 1000);
    EXPECT_EQ(shrunkPastStart.mixLength, 3000);
}

// The first three values of in are the cursor time and the two ends of the selection; commands
// that use none of them pass {}.
struct ZoomCase {
    const char* name;
    ZoomCommand command;
    int32_t viewStart, viewLength;
    ZoomInputs in;
    int trackHeight;
    int32_t expectStart, expectLength;
    int expectTrackHeight;
};

class Zoom : public ::testing::TestWithParam<ZoomCase> {};

// Zooming in halves the length around the cursor: 2500 ms around 2500 start at 1250. Zooming out
// doubles it around the view's middle: 2000 to 3000 becomes 1500 to 3500. A view that would stick
// out is moved rather than shortened: around 4990 it would run from 3740 to 6240, so it starts at
// 5000 - 2500 = 2500.
TEST_P(Zoom, FollowsItsRule) {
    const ZoomCase& c = GetParam();
    TimelineGeometry g = geometry(c.viewStart, c.viewLength);
    // Row heights change by a factor of 1.3, cut to whole pixels: 100 becomes 130 or 76. Growth
    // stops at the window's 600. Shrinking tests the height beforehand, so 20 still becomes 15
    // while 19 stays. The full height is 600 / 3 = 200.
    g.trackHeight = c.trackHeight;
    zoom(g, c.command, c.in);
    EXPECT_EQ(g.viewStart, c.expectStart);
    EXPECT_EQ(g.viewLength, c.expectLength);
    EXPECT_EQ(g.trackHeight, c.expectTrackHeight);
}

// Three tracks in 600 pixels, a 5000 ms timeline.
INSTANTIATE_TEST_SUITE_P(
    Cases, Zoom,
    ::testing::Values(
        ZoomCase{"InAroundTheCursor", ZoomCommand::InHorizontally, 0, 5000, {2500, 0, 0, 10}, 100, 1250, 2500, 100},
        ZoomCase{"InNeverBelow100ms", ZoomCommand::InHorizontally, 900, 150, {1000, 0, 0, 10}, 100, 950, 100, 100},
        ZoomCase{"InNearTheStart", ZoomCommand::InHorizontally, 0, 1000, {100, 0, 0, 10}, 100, 0, 500, 100},
        ZoomCase{
            "InNearTheEndKeepsItsLength", ZoomCommand::InHorizontally, 0, 5000, {4990, 0, 0, 10}, 100, 2500, 2500, 100},
        ZoomCase{"OutOnAFullView", ZoomCommand::OutHorizontally, 0, 5000, {}, 100, 0, 5000, 100},
        ZoomCase{"Out", ZoomCommand::OutHorizontally, 2000, 1000, {}, 100, 1500, 2000, 100},
        ZoomCase{"OutNearTheStart", ZoomCommand::OutHorizontally, 200, 1000, {}, 100, 0, 2000, 100},
        ZoomCase{"ToAnEmptySelection", ZoomCommand::ToSelection, 500, 1000, {0, 1000, 1000, 10}, 100, 500, 1000, 100},
        ZoomCase{"ToSelection", ZoomCommand::ToSelection, 500, 1000, {0, 1000, 3000, 10}, 100, 1000, 2000, 100},
        ZoomCase{"Full", ZoomCommand::FullHorizontally, 1000, 1000, {}, 100, 0, 5000, 100},
        ZoomCase{"InVertically", ZoomCommand::InVertically, 0, 5000, {}, 100, 0, 5000, 130},
        ZoomCase{"InVerticallyNotPastTheWindow", ZoomCommand::InVertically, 0, 5000, {}, 600, 0, 5000, 600},
        ZoomCase{"OutVertically", ZoomCommand::OutVertically, 0, 5000, {}, 100, 0, 5000, 76},
        ZoomCase{"OutVerticallyAtTheLowerBound", ZoomCommand::OutVertically, 0, 5000, {}, 20, 0, 5000, 15},
        ZoomCase{"OutVerticallyBelowTheLowerBound", ZoomCommand::OutVertically, 0, 5000, {}, 19, 0, 5000, 19},
        ZoomCase{"FullVertically", ZoomCommand::FullVertically, 0, 5000, {}, 100, 0, 5000, 200},
        ZoomCase{"BothAxes", ZoomCommand::OutFullBothAxes, 1000, 1000, {}, 100, 0, 5000, 200}),
    [](const auto& info) { return std::string(info.param.name); });

// The full height is the window's share per track, so a count of 0 has to be caught before the
// division.
TEST(Zoom, FullVerticallyWithoutTracksChangesNothing) {
    TimelineGeometry g = geometry();
    g.trackCount = 0;
    EXPECT_FALSE(zoom(g, ZoomCommand::FullVertically, {}).vertical);
    EXPECT_EQ(g.trackHeight, 100);
}

struct BarCase {
    int32_t viewStart, viewLength, mixLength;
    ScrollBarState bar;
};

class HorizontalBar : public ::testing::TestWithParam<BarCase> {};

// Position and page are whole percents, with 1 added to the page: 2500 of 5000 gives 51, and 101
// means that everything shows. The position stops at 101 - page, so 9500 of 10000 gives 90 instead
// of 95. A mix length of 0 cannot be divided by and yields {0, 1}.
TEST_P(HorizontalBar, ShowsTheViewAsShareOfTheTimeline) {
    const BarCase& c = GetParam();
    EXPECT_EQ(horizontalBar(geometry(c.viewStart, c.viewLength, c.mixLength)), c.bar);
}

INSTANTIATE_TEST_SUITE_P(Cases, HorizontalBar,
                         ::testing::Values(BarCase{1000, 2500, 5000, {20, 51}}, BarCase{0, 5000, 5000, {0, 101}},
                                           BarCase{3333, 1000, 10000, {33, 11}}, BarCase{0, 1, 0, {0, 1}},
                                           BarCase{9500, 1000, 10000, {90, 11}}));  // held inside the range

TEST(ScrollBars, VerticalPageAndPositions) {
    TimelineGeometry g = geometry();
    g.trackCount = 6;
    g.trackHeight = 198;  // 1198 pixels of rows in 600
    EXPECT_EQ(verticalPage(g), 51);
    g.trackCount = 1;  // 198 pixels: everything fits
    EXPECT_EQ(verticalPage(g), 101);
    g.trackCount = 0;
    EXPECT_EQ(verticalPage(g), 101);

    // Positions run from 0 to 101 - page, here 90, and convert back as percents: 33 of 10000 ms is
    // 3300. The wheel's sign is turned round, so a negative delta moves the position forward.
    EXPECT_EQ(boundedScrollPosition(95, 11), 90);
    EXPECT_EQ(boundedScrollPosition(-3, 11), 0);
    EXPECT_EQ(viewStartAt(33, 10000), 3300);
    EXPECT_EQ(scrollYAt(50, 1198), 599);
    EXPECT_EQ(wheelStep(-120), 1);
    EXPECT_EQ(wheelStep(120), -1);
}

// The last argument is the share of the clip left of the grab: 0.25 * 400 = 100 puts the edge at
// 600 - 100 = 500, and the start is 1000 + 320 * 5 = 2600. In the second drag the edge would be
// 200 - 200 = 0, under the headers; it is held at 180 and the start follows the held edge.
TEST(ClipDrag, FollowsTheGrabAndStopsAtTheTimeArea) {
    const TimelineGeometry g = geometry(1000, 5000, 10000);  // 5 ms per pixel from 1000 ms
    const ClipDrag moved = dragClip(g, 600, 150, 400, 0.25);
    EXPECT_EQ(moved.x, 500);
    EXPECT_EQ(moved.start, 2600);
    EXPECT_EQ(moved.track, 1);  // centre 200

    const ClipDrag stopped = dragClip(g, 200, 290, 400, 0.5);
    EXPECT_EQ(stopped.x, 180);
    EXPECT_EQ(stopped.start, 1000);  // the view's start
    EXPECT_EQ(stopped.track, 3);     // beyond the last track
}

// A member takes over the lead's shift in time and in tracks: 3000 + (2000 - 1000) = 4000, and
// track 1 + (1 - 0) = 2.
TEST(ClipDrag, GroupMembersKeepTheirDistanceWithinBounds) {
    const TimelineGeometry g = geometry();  // 0.2 px per ms
    const ClipDrag lead{580, 2000, 1};      // from 1000 ms on track 0
    const MemberDrag member = dragGroupMember(g, 3000, 1, 1000, 0, lead, 120);
    EXPECT_EQ(member.x, 980);
    EXPECT_EQ(member.start, 4000);
    EXPECT_EQ(member.track, 2);
    EXPECT_EQ(member.y, 220);

    // Each member is bounded on its own, so the distances can shrink at the limits. Track 2 + 3 =
    // 5 becomes 3, the new track; in the next drag track 1 - 2 = -1 and start 0 - 1000 both become
    // 0.
    const ClipDrag toNewTrack{580, 2000, 3};
    EXPECT_EQ(dragGroupMember(g, 3000, 2, 1000, 0, toNewTrack, 0).track, 3);
    const ClipDrag toFirstTrack{180, 0, 0};
    const MemberDrag early = dragGroupMember(g, 0, 1, 1000, 2, toFirstTrack, 0);
    EXPECT_EQ(early.track, 0);
    EXPECT_EQ(early.start, 0);
}

struct PunchCase {
    bool inSet, outSet;
    int32_t punchIn, punchOut;
};

class MoveClip : public ::testing::TestWithParam<PunchCase> {};

// The shift, 1700 - 1000 = 700, has to be taken before the start is overwritten. A mark that is
// not set keeps its stored value.
TEST_P(MoveClip, MovesTheSetPunchMarksAlong) {
    const PunchCase& c = GetParam();
    Clip clip;
    clip.start = 1000;
    clip.punchInSet = c.inSet;
    clip.punchOutSet = c.outSet;
    clip.punchIn = 1500;
    clip.punchOut = 1800;
    moveClip(clip, 1700, 4);
    EXPECT_EQ(clip.start, 1700);
    EXPECT_EQ(clip.trackNumber, 4);
    EXPECT_EQ(clip.punchIn, c.punchIn);
    EXPECT_EQ(clip.punchOut, c.punchOut);
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveClip,
                         ::testing::Values(PunchCase{true, true, 2200, 2500}, PunchCase{true, false, 2200, 1800},
                                           PunchCase{false, true, 1500, 2500}, PunchCase{false, false, 1500, 1800}));

// At 0.2 pixels per ms, 4000 ms lies at x 980, and 980 + 206 passes the right edge at 1180; 3000
// ms gives 780 + 206 = 986, which does not. Track 2 is the last of three, so 3 equals the count
// and asks for a new one.
TEST(DropClip, LengthensTheTimelineAndAsksForATrack) {
    const TimelineGeometry g = geometry();  // 0.2 px per ms
    const DropResult pastEdge = dropClip(g, 4000, 1000, 206, 2);
    ASSERT_TRUE(pastEdge.mixLength);
    EXPECT_EQ(*pastEdge.mixLength, 5200);
    EXPECT_FALSE(pastEdge.addTrack);

    const DropResult inside = dropClip(g, 3000, 1000, 206, 3);
    EXPECT_FALSE(inside.mixLength);
    EXPECT_TRUE(inside.addTrack);
}

// x counts from the window's edge, so the 3 pixel frame is added one way and taken off the other:
// 3 + 1000 * 400 / 2000 = 203. A length of 0 must skip that division.
TEST(ClipMapping, SpansThePixelWidthInsideTheFrame) {
    EXPECT_EQ(clipTimeToX(1000, 2000, 400, 2000), 203);
    EXPECT_EQ(clipXToTime(1000, 2000, 400, 203), 2000);
    EXPECT_EQ(clipXToTime(1000, 2000, 400, 2), 995);  // −5 ms left of the frame
    EXPECT_EQ(clipTimeToX(1000, 0, 400, 1000), 3);    // an empty clip
}

// The marks are the cursor and the two selection ends, in that order. A moved cursor repaints its
// old and new column, each from x - 1 to x + 2. A moved selection end repaints the whole stretch
// between, as the shading there changes: from x 0 to 20 gives -1 to 22.
TEST(TimeMarks, RepaintOnlyTheColumnsAChangeTouches) {
    std::vector<std::pair<int32_t, int32_t>> spans;
    const auto timeToX = [](int32_t ms) { return ms / 10; };  // one pixel per 10 ms
    const auto record = [&](int32_t from, int32_t to) { spans.emplace_back(from, to); };
    repaintMarks({}, {500, 0, 0}, timeToX, record);
    EXPECT_EQ(spans, (std::vector<std::pair<int32_t, int32_t>>{{-1, 2}, {49, 52}}));
    spans.clear();
    repaintMarks({500, 0, 0}, {500, 200, 300}, timeToX, record);
    EXPECT_EQ(spans, (std::vector<std::pair<int32_t, int32_t>>{{-1, 22}, {-1, 32}}));
    spans.clear();
    repaintMarks({500, 200, 300}, {500, 200, 300}, timeToX, record);
    EXPECT_TRUE(spans.empty());
}

}  // namespace
}  // namespace sondel::ui
