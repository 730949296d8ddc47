/*
 * Converts between envelope points, which hold a time from the clip's start and a level for each
 * side, and pixels in the wave area of a clip window. Drawing and hit tests go through
 * envelopeVertices, which picks the points of the frame's view but keeps their places in the full
 * list. Edits run the other way: x and y are clamped, then turned back into time and levels. The
 * list must stay sorted by time, which adding ensures by its insert position and dragging by
 * sorting again.
 */
#include "ui/timeline/envelope_geometry.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "project/level.h"

namespace sondel::ui {

namespace {

constexpr double kUnity = 16777216.0;      // 2^24: gain 1 in Q24
constexpr double kHalfScale = 33554432.0;  // 2^25
constexpr int kHitReach = 5;
constexpr int kLineReach = 5;
constexpr int kBoundsMargin = 3;
constexpr int kLaterPointMargin = 6;

int truncated(double v) { return static_cast<int>(v); }

// The x and y a point is clamped to inside the wave area of the client.
int clampX(const EnvelopeFrame& f, int x) {
    // The left bound is applied last, so it wins in a window too narrow for both margins.
    return std::max(f.shownX(kClipBorder), std::min(x, f.width - kBoundsMargin));
}
int clampY(const EnvelopeFrame& f, int y) { return std::max(kClipCaptionHeight, std::min(y, f.height - 3)); }

// The point's value in the view set from y: its level, or its pan at the point's own volume.
void setFromY(const EnvelopeFrame& f, FadePoint& point, int y) {
    if (f.panView) {
        // The louder side is passed on as the volume, so y sets only the balance.
        const LevelPair levels = levelsFromVolumePan(std::max(point.levelLeft, point.levelRight), yToPan(y, f.area()));
        point.levelLeft = levels.left;
        point.levelRight = levels.right;
    } else {
        point.levelLeft = point.levelRight = static_cast<Level>(yToVolume(y, f.area()));
    }
}

}  // namespace

int volumeToY(int level, const WaveArea& a) {
    const double gain = levelGain(level);
    // The halves meet in the middle: 0 dB gives 2^24 / 2^25 here, half the height, and the formula
    // for the upper half would give (2^24 + 2^25) / (3 * 2^25), also one half.
    if (level <= 0) return a.bottom() - truncated(a.height * gain / kHalfScale);
    return a.bottom() - truncated((gain + kHalfScale) * a.height / (3 * kHalfScale));
}

int yToVolume(int y, const WaveArea& a) {
    const double f = a.height > 0 ? static_cast<double>(a.bottom() - y) / a.height : 0;
    // Three quarters up, g is 1.25 * 2^25, a gain of 2.5, which rounds to 8 dB. At or below the
    // bottom, or with no height, g is not positive and has no logarithm, so the result is silence.
    const double g = f > 0.5 ? f * 3 * kHalfScale - kHalfScale : f * kHalfScale;
    if (g <= 0) return kSilentLevel;
    const double db = std::round(20 * std::log10(g / kUnity));  // std::round rounds half away from zero
    return static_cast<int>(std::clamp(db, -127.0, 127.0));
}

int panToY(int pan, const WaveArea& a) { return a.top + truncated(a.height * pan * 0.01); }

int yToPan(int y, const WaveArea& a) {
    return a.height > 0 ? truncated(static_cast<double>(y - a.top) / a.height * 100) : 0;
}

int EnvelopeFrame::shownX(int64_t x) const { return ui::shownX(x, hiddenLeft); }

int EnvelopeFrame::xOf(int32_t pointTime) const {
    // The sum is made in 64 bits because adding two int32 times can overflow.
    return clipTimeToX(clipStart, clipLength, pixelWidth, static_cast<int32_t>(int64_t{clipStart} + pointTime),
                       hiddenLeft);
}

int32_t EnvelopeFrame::timeAt(int x) const {
    return clipXToTime(clipStart, clipLength, pixelWidth, x, hiddenLeft) - clipStart;
}

int pointValue(const EnvelopeFrame& f, const FadePoint& p) {
    return f.panView ? volumePanFromLevels(p.levelLeft, p.levelRight).pan : std::max(p.levelLeft, p.levelRight);
}

int pointY(const EnvelopeFrame& f, const FadePoint& p) {
    return f.panView ? panToY(pointValue(f, p), f.area()) : volumeToY(pointValue(f, p), f.area());
}

int neutralY(const EnvelopeFrame& f) { return f.panView ? panToY(kCentrePan, f.area()) : volumeToY(0, f.area()); }

std::vector<EnvelopeVertex> envelopeVertices(const EnvelopeFrame& f, const std::vector<FadePoint>& points) {
    std::vector<EnvelopeVertex> vertices;
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i].kind == f.kind())
            vertices.push_back({static_cast<int>(i), f.xOf(points[i].time), pointY(f, points[i])});
    return vertices;
}

int pointAt(const EnvelopeFrame& f, const std::vector<FadePoint>& points, int x, int y) {
    for (const EnvelopeVertex& v : envelopeVertices(f, points))
        if (std::abs(x - v.x) <= kHitReach && std::abs(y - v.y) <= kHitReach) return v.index;
    return -1;
}

bool onEnvelopeLine(const EnvelopeFrame& f, const std::vector<FadePoint>& points, int x, int y) {
    const std::vector<EnvelopeVertex> vertices = envelopeVertices(f, points);
    // The segment ends at the first vertex whose shifted x lies right of the mouse. Before the
    // first point the line comes from the whole window's x 0 at neutral height; after the last it
    // stays flat.
    const auto next = std::find_if(vertices.begin(), vertices.end(),
                                   [&](const EnvelopeVertex& v) { return v.x - kBoundsMargin > x; });
    const bool hasPrev = next != vertices.begin();
    const int prevX = hasPrev ? std::prev(next)->x : f.shownX(0);
    const int prevY = hasPrev ? std::prev(next)->y : neutralY(f);
    int expected = prevY;
    if (next != vertices.end()) {
        const int nextX = next->x - kBoundsMargin;
        // Points too close together have no usable slope and could divide by zero. From (100, 40)
        // to (203, 80), nextX is 200, so x 150 expects y 60 and a press from 56 to 64 hits.
        if (nextX > prevX)
            expected = prevY - truncated(static_cast<double>(prevY - next->y) * (x - prevX) / (nextX - prevX));
    }
    return std::abs(y - expected) < kLineReach;
}

int addEnvelopePoint(const EnvelopeFrame& f, std::vector<FadePoint>& points, int x, int y) {
    FadePoint point;
    point.kind = f.kind();
    point.time = f.timeAt(clampX(f, x));
    setFromY(f, point, clampY(f, y));
    // Inserting before the first later point puts the new one behind points of equal time, or at
    // the end when none is later.
    const auto at = std::find_if(points.begin(), points.end(), [&](const FadePoint& p) { return p.time > point.time; });
    const auto inserted = points.insert(at, point);
    return static_cast<int>(inserted - points.begin());
}

DragBounds dragBounds(const EnvelopeFrame& f, const std::vector<FadePoint>& points, int index) {
    DragBounds bounds{f.shownX(kClipBorder), f.width - kBoundsMargin};
    for (const EnvelopeVertex& v : envelopeVertices(f, points)) {
        // Later vertices overwrite this bound, so the nearest earlier neighbour counts. Neighbours
        // at 100 and 200 give 97 to 194 in a wide window; the point can thus pass slightly left of
        // the earlier one, which makes the sort after a drag necessary.
        if (v.index < index) bounds.lower = std::max(v.x - kBoundsMargin, f.shownX(kClipBorder));
        if (v.index > index) {
            bounds.upper = std::min(v.x - kLaterPointMargin, f.width - kBoundsMargin);
            break;
        }
    }
    return bounds;
}

DragStep dragEnvelopePoint(const EnvelopeFrame& f, std::vector<FadePoint>& points, int index, int x, int y) {
    const DragBounds bounds = dragBounds(f, points, index);
    DragStep step{std::max(bounds.lower, std::min(x, bounds.upper)), clampY(f, y), 0, bounds, -1};
    step.value = f.panView ? yToPan(step.y, f.area()) : yToVolume(step.y, f.area());
    if (index < 0 || index >= static_cast<int>(points.size())) return step;
    FadePoint& point = points[static_cast<size_t>(index)];
    point.time = f.timeAt(step.x);
    setFromY(f, point, step.y);
    // Re-sort, keeping equal times in their order, and follow the dragged point to its new place.
    std::vector<size_t> order(points.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Positions are sorted instead of points so the old index can be found again: when point 1
    // moves before point 0, the order is 1, 0 and step.index becomes 0.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return points[a].time < points[b].time; });
    std::vector<FadePoint> sorted;
    sorted.reserve(points.size());
    for (size_t i = 0; i < order.size(); ++i) {
        sorted.push_back(points[order[i]]);
        if (order[i] == static_cast<size_t>(index)) step.index = static_cast<int>(i);
    }
    points = std::move(sorted);
    return step;
}

void setVolumePan(FadePoint& point, int volume, int pan) {
    const LevelPair levels = levelsFromVolumePan(volume, pan);
    point.levelLeft = levels.left;
    point.levelRight = levels.right;
}

}  // namespace sondel::ui
