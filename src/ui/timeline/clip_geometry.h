// The clip window's arithmetic without a window: its wave area, edges, buttons, peak columns and trims.
#pragma once

#include <cstdint>
#include <optional>

#include "project/project.h"
#include "ui/timeline/timeline_geometry.h"

namespace sondel::ui {

inline constexpr int kClipCaptionHeight = 17;  // lineHeight + 7 of a window that is not a dialog

// The rows of the clip window that show the waveform and the envelope.
struct WaveArea {
    int top;
    int height;
    int bottom() const { return top + height; }
};
WaveArea waveAreaOf(int clientHeight);
// The waveform's centre line.
int waveCentre(int clientHeight);
// How far the waveform reaches above and below the centre line for a peak byte.
int peakReach(uint8_t peak, int waveHeight);

// The x in a clip window cut on the left by hiddenLeft pixels of x in the whole window, held inside the
// int range.
int shownX(int64_t x, int64_t hiddenLeft);

enum class ClipEdge { None, Left, Right };
// The edge a trim grabs at x: the two left columns, or the last column and the two beyond it.
ClipEdge edgeAt(int64_t x, int64_t width);
// A trim released at x is applied only strictly inside the outer columns.
bool trimApplies(int64_t x, int64_t width);

// The frames a trim removes from the clip's audio: a left trim the head up to the trim time, a right trim
// everything after it. None when the trim would remove nothing or all of the clip.
struct FrameRange {
    int32_t from;
    int32_t to;
    bool operator==(const FrameRange&) const = default;
};
std::optional<FrameRange> trimRange(const Clip& clip, ClipEdge edge, int32_t msIntoClip);

// The caption buttons and the reload button of a clip window of width × height.
struct ClipButtons {
    Placement close;   // 400
    Placement lock;    // 402
    Placement reload;  // 401
};
ClipButtons clipButtons(int width, int height, bool multiSelected);
// The caption buttons are shown only where they leave the clip icon free: from the name's first column.
bool captionButtonsFit(int width, bool multiSelected);
inline constexpr int kClipNameLeft = 2 + kClipCaptionHeight - 4 + 5;  // after the icon at (2, 2)

// The peak byte of a column whose largest absolute sample is m: half the internal full scale fills
// half the wave area.
uint8_t columnPeakByte(int64_t m);

}  // namespace sondel::ui
