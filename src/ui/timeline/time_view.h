// The cursor and time selection of the timeline, kept once: the timeline and every clip window draw
// them from one `TimeMarks` at paint time, and a change repaints only the columns it touches.
#pragma once

#include <cstdint>
#include <functional>

namespace sondel::ui {

struct TimeMarks {
    int32_t cursor = 0;
    int32_t selectionStart = 0;
    int32_t selectionEnd = 0;
};

// Repaints, for a view that maps a time to an x, the columns that moving the marks from `before` to
// `after` touches: from one column left of the cursor's old and new x to two right of it, and for an
// edge of the selection every column it crossed.
void repaintMarks(const TimeMarks& before, const TimeMarks& after, const std::function<int32_t(int32_t)>& timeToX,
                  const std::function<void(int32_t, int32_t)>& repaintColumns);

}  // namespace sondel::ui
