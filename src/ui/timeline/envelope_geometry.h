// The envelope of a clip window without a window: level and pan against y, where the points of a view
// are drawn, which one the mouse is over, and adding and dragging points within their bounds.
#pragma once

#include <cstdint>
#include <vector>

#include "project/project.h"
#include "ui/timeline/clip_geometry.h"

namespace sondel::ui {

// Silence at the bottom of the wave area, 0 dB (gain 1) in the middle, gain 4 at the top; linear in gain
// within each half.
int volumeToY(int level, const WaveArea& area);
int yToVolume(int y, const WaveArea& area);
// Pan 0 (left) at the top, 100 (right) at the bottom.
int panToY(int pan, const WaveArea& area);
int yToPan(int y, const WaveArea& area);

// What the envelope of one clip window is drawn and edited against.
struct EnvelopeFrame {
    int32_t clipStart = 0;
    int32_t clipLength = 0;
    int64_t pixelWidth = 0;
    int width = 0;  // client size of the clip window; the x of its right end when it is cut
    int height = 0;
    bool panView = false;
    int64_t hiddenLeft = 0;  // the pixels of a cut window left of its x 0

    // The x in this window of x in the whole clip window, held inside the int range.
    int shownX(int64_t x) const;
    int32_t kind() const { return panView ? FadePoint::kPan : FadePoint::kVolume; }
    WaveArea area() const { return waveAreaOf(height); }
    int xOf(int32_t pointTime) const;
    // The point time (ms from the clip's start) at x.
    int32_t timeAt(int x) const;
};

// The value a point shows in a view: max(levelLeft, levelRight) or its pan.
int pointValue(const EnvelopeFrame& frame, const FadePoint& point);
int pointY(const EnvelopeFrame& frame, const FadePoint& point);
// The y of 0 dB, or of pan 50: where the line starts.
int neutralY(const EnvelopeFrame& frame);

// A point of the view's kind where it is drawn; index counts all points of the list.
struct EnvelopeVertex {
    int index;
    int x;
    int y;
    bool operator==(const EnvelopeVertex&) const = default;
};
std::vector<EnvelopeVertex> envelopeVertices(const EnvelopeFrame& frame, const std::vector<FadePoint>& points);

// The first point of the view within 5 pixels of (x, y) both ways, or -1.
int pointAt(const EnvelopeFrame& frame, const std::vector<FadePoint>& points, int x, int y);
// Whether a press at (x, y) lies less than 5 pixels above or below the line between the points around x.
bool onEnvelopeLine(const EnvelopeFrame& frame, const std::vector<FadePoint>& points, int x, int y);

// Adds a point of the view's kind at (x, y), kept inside the wave area; returns its index.
int addEnvelopePoint(const EnvelopeFrame& frame, std::vector<FadePoint>& points, int x, int y);

// The columns a dragged point may take: from the earlier point of its kind (but not left of x 3) to
// the later one (but not right of W - 3).
struct DragBounds {
    int lower;
    int upper;
    bool operator==(const DragBounds&) const = default;
};
DragBounds dragBounds(const EnvelopeFrame& frame, const std::vector<FadePoint>& points, int index);

// One step of a point drag: where the point went, the value its tooltip shows, the bounds that held it
// and its index after re-sorting (-1 when no point exists at the index given; the tip still shows).
struct DragStep {
    int x;
    int y;
    int value;
    DragBounds bounds;
    int index;
};
DragStep dragEnvelopePoint(const EnvelopeFrame& frame, std::vector<FadePoint>& points, int index, int x, int y);

// A point's levels after the edit dialog: volume and pan through the balance law; kind and time stay.
void setVolumePan(FadePoint& point, int volume, int pan);

}  // namespace sondel::ui
