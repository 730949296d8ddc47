/*
 * Maps times linearly onto the area right of the headers and stacks rows at a fixed pitch, shifted
 * up by scrollY. Placement, dragging and dropping build on these two mappings, while the view,
 * length and zoom functions change the geometry they read. The mappings divide by viewLength,
 * which setView and setMixLength keep at 1 or more. Nothing is repainted here: callers act on the
 * returned values.
 */
#include "ui/timeline/timeline_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sondel::ui {

namespace {

constexpr int kMinZoomInLength = 100;
constexpr int32_t kReachedEndFallback = 1000;  // view length after a timeline shrank before its start
constexpr int32_t kDropMargin = 200;           // ms added behind a clip dropped past the right edge
constexpr double kZoomInRows = 1.3;
constexpr double kZoomOutRows = 0.7692307692307692;
// A clip window more than twice as wide as the timeline and these margins covers its span only as far as
// the margin beyond the timeline's edges; far-off windows are held inside kFarOff.
constexpr int64_t kShownMargin = 64;
constexpr int64_t kFarOff = 1 << 30;

// Conversion toward zero, held inside the int range (a far time at a deep zoom is far off screen).
int32_t truncated(double value) {
    constexpr double kLimit = 1 << 30;
    return static_cast<int32_t>(std::clamp(value, -kLimit, kLimit));
}

// At least 1, because xToTime divides by it even when the window is narrower than the headers.
int32_t timeAreaWidth(const TimelineGeometry& g) { return g.width > kHeaderWidth ? g.width - kHeaderWidth : 1; }

// Two pixels separate the rows; totalHeight takes off the gap after the last one, so 3 rows of 100
// are 304 high.
int rowPitch(const TimelineGeometry& g) { return g.trackHeight + 2; }

// 0..100 for part / whole, the way both bars show a share.
int percentOf(double part, double whole) { return truncated(part / whole * kScrollRange); }

// A page of 101 means everything is shown, which leaves 0 as the only position.
int boundedPage(int page) { return std::clamp(page, 1, kScrollRange + 1); }

// Pixels from x 180 to a time, unbounded: a long clip at a deep zoom spans billions.
double pixelsFromViewStart(const TimelineGeometry& g, int32_t ms) {
    // The difference is taken in 64 bits, since two far-apart 32-bit times could overflow it.
    return static_cast<double>(static_cast<int64_t>(ms) - g.viewStart) / g.viewLength * timeAreaWidth(g);
}

}  // namespace

int32_t timeToX(const TimelineGeometry& g, int32_t ms) { return truncated(pixelsFromViewStart(g, ms)) + kHeaderWidth; }

int32_t xToTime(const TimelineGeometry& g, int x) {
    const double fraction = static_cast<double>(x - kHeaderWidth) / timeAreaWidth(g);
    return truncated(fraction * g.viewLength) + g.viewStart;
}

// Rows past the end all lie just below the last one, where a clip dragged towards a new track
// appears.
int rowTop(const TimelineGeometry& g, int row) { return std::min(row, g.trackCount) * rowPitch(g) - g.scrollY; }

int totalHeight(const TimelineGeometry& g) { return g.trackCount * rowPitch(g) - 2; }

int rowAt(const TimelineGeometry& g, int y) {
    for (int row = 0; row < g.trackCount; ++row) {
        const int top = rowTop(g, row);
        // Both ends count, so a shared boundary goes to the upper row: with unscrolled rows of
        // 100, y 102 is still row 0 although row 1 starts there.
        if (top <= y && y <= top + rowPitch(g)) return row;
    }
    return g.trackCount + 1;
}

int rowOfDraggedClip(const TimelineGeometry& g, int y) {
    const int centre = y + g.trackHeight / 2;
    // rowAt answers trackCount + 1 above the rows as well as below them, so the upper side is
    // settled first and the lower one capped afterwards.
    if (g.trackCount > 0 && centre < rowTop(g, 0)) return 0;
    return std::min(rowAt(g, centre), g.trackCount);
}

int fittedTrackHeight(int height, int trackCount, int lineHeight) {
    // Solves totalHeight for the row height: 3 rows in 304 pixels give (304 - 6 + 2) / 3 = 100.
    const int fitted =
        trackCount > 0 ? truncated(static_cast<double>(height - 2 * trackCount + 2) / trackCount) : height;
    return std::max(fitted, 8 * lineHeight + 58);
}

void resetScrollWhenAllFit(TimelineGeometry& g) {
    if (g.height >= totalHeight(g) && g.scrollY > 0) g.scrollY = 0;
}

Placement headerPlacement(const TimelineGeometry& g, int row) {
    return {0, rowTop(g, row), kHeaderWidth, g.trackHeight};
}

ClipPlacement clipPlacement(const TimelineGeometry& g, int32_t startMs, int32_t lengthMs, int track) {
    // The end saturates at the largest 32-bit time instead of wrapping to a negative one.
    const int32_t end = static_cast<int32_t>(
        std::min<int64_t>(static_cast<int64_t>(startMs) + lengthMs, std::numeric_limits<int32_t>::max()));
    // Each edge is truncated before subtracting, so a clip ending where another starts meets it on
    // the same pixel. At width 1180 and a view of 0..5000, a clip of 1000 ms at 500 has startX 100
    // and pixelWidth 200; its framed window starts at 277 and is 206 wide.
    const int64_t startX = static_cast<int64_t>(pixelsFromViewStart(g, startMs));
    const int64_t pixelWidth = static_cast<int64_t>(pixelsFromViewStart(g, end)) - startX;
    const int64_t left = startX + kHeaderWidth - kClipBorder, right = left + pixelWidth + 2 * kClipBorder;
    const int top = rowTop(g, track) + 1;
    const int64_t band = static_cast<int64_t>(g.width) + 2 * kShownMargin;
    const int farX = static_cast<int>(std::clamp<int64_t>(left, -kFarOff, kFarOff));
    if (right - left <= 2 * band) return {pixelWidth, 0, {farX, top, static_cast<int>(right - left), g.trackHeight}};
    // For a window from -5000 to 5000 in a timeline 1180 wide, the part placed runs from -64 to
    // 1244 and hiddenLeft is 4936. clipTimeToX and clipXToTime need that offset to keep times in
    // place.
    const int64_t shownLeft = std::max<int64_t>(left, -kShownMargin);
    const int64_t shownRight = std::min<int64_t>(right, static_cast<int64_t>(g.width) + kShownMargin);
    if (shownLeft < shownRight)
        return {pixelWidth,
                shownLeft - left,
                {static_cast<int>(shownLeft), top, static_cast<int>(shownRight - shownLeft), g.trackHeight}};
    // Wholly outside the timeline: where it lies, no wider than the timeline.
    return {pixelWidth, 0, {farX, top, static_cast<int>(band), g.trackHeight}};
}

void setView(TimelineGeometry& g, int32_t start, int32_t end) {
    start = std::max(start, 0);
    end = std::min(end, g.mixLength);
    g.viewStart = start;
    g.viewLength = std::max(end - start, 1);
}

void setMixLength(TimelineGeometry& g, int32_t ms) {
    // Must be tested before mixLength is overwritten. A view of 2000..5000 on a 5000 ms timeline
    // grows to 2000..8000 when the length becomes 8000; a view that ended earlier stays as it is.
    if (static_cast<int64_t>(g.viewStart) + g.viewLength == g.mixLength) {
        const int32_t length = ms - g.viewStart;
        g.viewLength = length > 0 ? length : kReachedEndFallback;
    }
    g.mixLength = ms;
}

namespace {

// Half the view around the cursor, never below 100 ms; a view that would run past the end is shifted
// back so that it keeps its length.
void zoomInHorizontally(TimelineGeometry& g, int32_t cursor) {
    const int32_t length = std::max(truncated(g.viewLength * 0.5), kMinZoomInLength);
    int32_t start = std::max(cursor - truncated(length * 0.5), 0);
    // With the cursor at 4900 in a full view of 5000 ms, the start of 3650 is pulled back to 2500,
    // giving 2500..5000. The outer bound covers a timeline shorter than the 100 ms minimum.
    start = std::max(std::min(start, g.mixLength - length), 0);
    setView(g, start, start + length);
}

void zoomOutHorizontally(TimelineGeometry& g) {
    const int32_t length = std::min(truncated(g.viewLength * 2.0), g.mixLength);
    // A quarter of the doubled length is half the old one, so the centre stays put: 2000..3000
    // becomes 1500..3500, unless an end of the timeline cuts it.
    const int32_t start = std::max(g.viewStart - truncated(length * 0.25), 0);
    setView(g, start, start + length);
}

bool zoomInVertically(TimelineGeometry& g) {
    // The limit is tested before growing, so a row can end up taller than the window: 499 in a
    // window of 500 becomes 648.
    if (g.trackHeight >= g.height) return false;
    g.trackHeight = truncated(g.trackHeight * kZoomInRows);
    return true;
}

bool zoomOutVertically(TimelineGeometry& g, int lineHeight) {
    if (g.trackHeight < lineHeight + 10) return false;
    g.trackHeight = truncated(g.trackHeight * kZoomOutRows);
    return true;
}

bool zoomFullVertically(TimelineGeometry& g) {
    // Also keeps the division below from a zero count.
    if (g.trackCount < 1) return false;
    g.trackHeight = g.height / g.trackCount;
    return true;
}

}  // namespace

ZoomResult zoom(TimelineGeometry& g, ZoomCommand command, const ZoomInputs& in) {
    switch (command) {
        case ZoomCommand::InHorizontally: zoomInHorizontally(g, in.cursor); return {true, false};
        case ZoomCommand::OutHorizontally: zoomOutHorizontally(g); return {true, false};
        case ZoomCommand::ToSelection:
            // Without this, setView would turn the empty selection into a view of 1 ms.
            if (in.selectionEnd == in.selectionStart) return {};
            setView(g, in.selectionStart, in.selectionEnd);
            return {true, false};
        case ZoomCommand::FullHorizontally: setView(g, 0, g.mixLength); return {true, false};
        case ZoomCommand::InVertically: return {false, zoomInVertically(g)};
        case ZoomCommand::OutVertically: return {false, zoomOutVertically(g, in.lineHeight)};
        case ZoomCommand::FullVertically: return {false, zoomFullVertically(g)};
        case ZoomCommand::OutFullBothAxes: {
            const bool rows = zoomFullVertically(g);
            setView(g, 0, g.mixLength);
            return {true, rows};
        }
    }
    return {};
}

ScrollBarState horizontalBar(const TimelineGeometry& g) {
    // percentOf must not divide by an empty length.
    if (g.mixLength <= 0) return {0, 1};
    // The extra 1 makes the page fit the 101 positions: 1000 ms of 5000 gives page 21, whose last
    // position 80 matches the last view start, 4000.
    const int page = boundedPage(percentOf(g.viewLength, g.mixLength) + 1);
    return {boundedScrollPosition(percentOf(g.viewStart, g.mixLength), page), page};
}

int verticalPage(const TimelineGeometry& g) {
    const int total = totalHeight(g);
    // Without tracks the total is -2, and the bar shows everything.
    if (total <= 0) return kScrollRange + 1;
    return boundedPage(percentOf(g.height, total) + 1);
}

int boundedScrollPosition(int position, int page) {
    return std::clamp(position, 0, std::max(kScrollRange + 1 - boundedPage(page), 0));
}

// The product is a double from its first factor on, so a long timeline cannot overflow it.
int32_t viewStartAt(int position, int32_t mixLength) { return truncated(position * 0.01 * mixLength); }

int scrollYAt(int position, int total) {
    return std::max(truncated(static_cast<double>(total) * position / kScrollRange), 0);
}

int wheelStep(int delta) { return delta < 0 ? 1 : delta > 0 ? -1 : 0; }

ClipDrag dragClip(const TimelineGeometry& g, int mouseX, int mouseY, int clipWidth, double grabRatio) {
    // grabRatio is the share of the clip's width left of the mouse: 0.25 of a 200 pixel clip held
    // at 400 puts x at 350. The start is read from the bounded x, so it cannot fall before the
    // view's start.
    const int x = std::max(truncated(mouseX - clipWidth * grabRatio), kHeaderWidth);
    return {x, xToTime(g, x), rowOfDraggedClip(g, mouseY)};
}

MemberDrag dragGroupMember(const TimelineGeometry& g, int32_t memberStart, int memberTrack, int32_t leadStart,
                           int leadTrack, const ClipDrag& lead, int mouseY) {
    // leadStart and leadTrack are the lead's place before the move; passing its new place would
    // cancel the shift.
    const int x = timeToX(g, memberStart) - timeToX(g, leadStart) + lead.x;
    // Row trackCount is open to members only when the lead itself is dropped there.
    const int lastRow = std::max(g.trackCount - 1, lead.track);
    const int track = std::clamp(memberTrack + (lead.track - leadTrack), 0, std::max(lastRow, 0));
    return {x, mouseY - (leadTrack - memberTrack) * g.trackHeight, std::max(xToTime(g, x), 0), track};
}

void moveClip(Clip& clip, int32_t start, int track) {
    // Taken before start changes, as the punch marks move by the same amount: from 1000 to 1500, a
    // punch-in at 1200 becomes 1700.
    const int32_t shift = start - clip.start;
    if (clip.punchInSet) clip.punchIn += shift;
    if (clip.punchOutSet) clip.punchOut += shift;
    clip.start = start;
    // The track is stored in one byte; unbounded, 256 would wrap to track 0.
    clip.trackNumber = static_cast<uint8_t>(std::clamp(track, 0, 255));
}

DropResult dropClip(const TimelineGeometry& g, int32_t startMs, int32_t lengthMs, int clipWidth, int track) {
    DropResult result;
    // A clip of 1000 ms dropped at 4500 whose window passes the right edge asks for a length of
    // 5700.
    if (timeToX(g, startMs) + clipWidth - kClipBorder > g.width)
        result.mixLength = static_cast<int32_t>(
            std::min<int64_t>(int64_t{startMs} + lengthMs + kDropMargin, std::numeric_limits<int32_t>::max()));
    result.addTrack = track >= g.trackCount;
    return result;
}

int32_t clipTimeToX(int32_t clipStart, int32_t clipLength, int64_t pixelWidth, int32_t ms, int64_t hiddenLeft) {
    const double fraction = static_cast<double>(static_cast<int64_t>(ms) - clipStart) / std::max(clipLength, 1);
    // Truncated before hiddenLeft is taken off, so a cut window shows a time on the same screen
    // column as an uncut one. For a clip at 1000, 2000 ms long and 400 pixels wide, time 1500
    // gives x 103, or 43 with 60 pixels hidden.
    return truncated(std::trunc(fraction * static_cast<double>(pixelWidth)) - static_cast<double>(hiddenLeft)) +
           kClipBorder;
}

int32_t clipXToTime(int32_t clipStart, int32_t clipLength, int64_t pixelWidth, int x, int64_t hiddenLeft) {
    // Undoes clipTimeToX up to rounding: x 103 in that clip gives 1500 again. An x outside the
    // clip gives a time outside it.
    const double fraction =
        static_cast<double>(x + hiddenLeft - kClipBorder) / static_cast<double>(std::max<int64_t>(pixelWidth, 1));
    return truncated(fraction * clipLength) + clipStart;
}

}  // namespace sondel::ui
