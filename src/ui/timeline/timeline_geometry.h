// The timeline's arithmetic without a window: time and x, rows, row fitting, placement, zoom, scrolling
// and the steps of a clip drag.
#pragma once

#include <cstdint>
#include <optional>

#include "commands/timeline_control.h"

namespace sondel::ui {

inline constexpr int kHeaderWidth = 180;  // track headers occupy x 0..179; the time area starts here
inline constexpr int kClipBorder = 3;     // left, right and bottom frame of a clip window
inline constexpr int kScrollRange = 100;  // both scroll bars run over positions 0..100

// What the mappings and the layout of the timeline depend on.
struct TimelineGeometry {
    int width = 0;
    int height = 0;
    int32_t viewStart = 0;      // ms shown at x = 180
    int32_t viewLength = 5000;  // ms shown between x = 180 and the right edge; never below 1
    int32_t mixLength = 5000;   // ms of the whole timeline
    int scrollY = 0;
    int trackHeight = 0;
    int trackCount = 0;
};

int32_t timeToX(const TimelineGeometry& g, int32_t ms);
int32_t xToTime(const TimelineGeometry& g, int x);

int rowTop(const TimelineGeometry& g, int row);
// trackCount × row pitch − 2: the height of all rows.
int totalHeight(const TimelineGeometry& g);
// The first row whose span holds y; trackCount + 1 when none does.
int rowAt(const TimelineGeometry& g, int y);
// The row of a clip window whose top is at y, tested at its vertical centre: trackCount beyond the last
// row, 0 above the first.
int rowOfDraggedClip(const TimelineGeometry& g, int y);

// The row height that fits trackCount rows into height, at least 8 × lineHeight + 58.
int fittedTrackHeight(int height, int trackCount, int lineHeight);
// Scrolls back to the top when every row fits into the window.
void resetScrollWhenAllFit(TimelineGeometry& g);

struct Placement {
    int x, y, width, height;
    bool operator==(const Placement&) const = default;
};
Placement headerPlacement(const TimelineGeometry& g, int row);
// The clip window of a clip starting at startMs, lengthMs long, on track: its width on the timeline and
// its window, widened by the frame. A window more than twice as wide as the timeline is cut to the part
// around it: hiddenLeft pixels of it lie left of the window placed.
struct ClipPlacement {
    int64_t pixelWidth;
    int64_t hiddenLeft;
    Placement window;
};
ClipPlacement clipPlacement(const TimelineGeometry& g, int32_t startMs, int32_t lengthMs, int track);

// Shows start..end (bounded to 0..mixLength); an empty or reversed range shows 1 ms.
void setView(TimelineGeometry& g, int32_t start, int32_t end);
// A new timeline length; a view that reached the old end keeps reaching the end.
void setMixLength(TimelineGeometry& g, int32_t ms);

// What a zoom command reads besides the geometry.
struct ZoomInputs {
    int32_t cursor = 0;
    int32_t selectionStart = 0;
    int32_t selectionEnd = 0;
    int lineHeight = 10;  // of the main window, for the lower bound of vertical zoom out
};
struct ZoomResult {
    bool horizontal = false;  // the view changed: re-place clips, refresh the horizontal bar
    bool vertical = false;    // the row height changed: relayout, refresh the vertical bar
};
ZoomResult zoom(TimelineGeometry& g, ZoomCommand command, const ZoomInputs& in);

struct ScrollBarState {
    int position;
    int page;
    bool operator==(const ScrollBarState&) const = default;
};
// Position and page of the time bar for the current view.
ScrollBarState horizontalBar(const TimelineGeometry& g);
// The page of the track bar: the share of all rows that the window shows.
int verticalPage(const TimelineGeometry& g);
// A bar position kept inside the range that its page leaves.
int boundedScrollPosition(int position, int page);
int32_t viewStartAt(int position, int32_t mixLength);
int scrollYAt(int position, int totalHeight);
// The track bar's step for one wheel message: +1 down (negative delta), −1 up.
int wheelStep(int delta);

// The dragged clip's new place for a mouse position: its window's x (never left of the time area), its
// start and its track.
struct ClipDrag {
    int x;
    int32_t start;
    int track;
};
ClipDrag dragClip(const TimelineGeometry& g, int mouseX, int mouseY, int clipWidth, double grabRatio);
// A member of the dragged group follows the dragged clip, which moved from (leadStart, leadTrack) to
// lead; the member's start stays ≥ 0 and its track within the rows (or the new row the lead asks for).
struct MemberDrag {
    int x, y;
    int32_t start;
    int track;
};
MemberDrag dragGroupMember(const TimelineGeometry& g, int32_t memberStart, int memberTrack, int32_t leadStart,
                           int leadTrack, const ClipDrag& lead, int mouseY);
// Sets a clip's start and track; its set punch marks move with it.
void moveClip(Clip& clip, int32_t start, int track);

// What follows the drop of a dragged clip: a longer timeline when its window runs past the right edge, a
// new track when it lies beyond the last one.
struct DropResult {
    std::optional<int32_t> mixLength;
    bool addTrack = false;
};
DropResult dropClip(const TimelineGeometry& g, int32_t startMs, int32_t lengthMs, int clipWidth, int track);

// A clip window's own mapping: x 3 is the clip's start, pixelWidth further its end; a window cut on the
// left by hiddenLeft pixels has its x shifted by as much.
int32_t clipTimeToX(int32_t clipStart, int32_t clipLength, int64_t pixelWidth, int32_t ms, int64_t hiddenLeft = 0);
int32_t clipXToTime(int32_t clipStart, int32_t clipLength, int64_t pixelWidth, int x, int64_t hiddenLeft = 0);

}  // namespace sondel::ui
