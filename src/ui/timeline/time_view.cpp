/*
 * Compares two states of the marks and repaints only where they differ. The time mapping and the
 * repaint call come from the caller, so one comparison serves views with different scales.
 */
#include "ui/timeline/time_view.h"

#include <algorithm>

namespace sondel::ui {

void repaintMarks(const TimeMarks& before, const TimeMarks& after, const std::function<int32_t(int32_t)>& timeToX,
                  const std::function<void(int32_t, int32_t)>& repaintColumns) {
    if (before.cursor != after.cursor) {
        const int32_t oldX = timeToX(before.cursor), newX = timeToX(after.cursor);
        repaintColumns(oldX - 1, oldX + 2);
        // Two times may fall on the same column; the strip repainted above then covers both.
        if (newX != oldX) repaintColumns(newX - 1, newX + 2);
    }
    const auto edge = [&](int32_t from, int32_t to) {
        if (from == to) return;
        const int32_t oldX = timeToX(from), newX = timeToX(to);
        repaintColumns(std::min(oldX, newX) - 1, std::max(oldX, newX) + 2);
    };
    edge(before.selectionStart, after.selectionStart);
    edge(before.selectionEnd, after.selectionEnd);
}

}  // namespace sondel::ui
