#include "ui/timeline/time_view.h"

#include <algorithm>

namespace sondel::ui {

void TimeView::setCursorMs(int32_t ms) {
    const int32_t oldX = timeToX(cursor_);
    cursor_ = ms;
    const int32_t newX = timeToX(cursor_);
    repaintColumns(oldX - 1, oldX + 2);
    if (newX != oldX) repaintColumns(newX - 1, newX + 2);
}

void TimeView::setSelectionStartMs(int32_t ms) { moveEdge(selectionStart_, ms); }
void TimeView::setSelectionEndMs(int32_t ms) { moveEdge(selectionEnd_, ms); }

void TimeView::moveEdge(int32_t& edge, int32_t ms) {
    const int32_t oldX = timeToX(edge);
    edge = ms;
    const int32_t newX = timeToX(edge);
    repaintColumns(std::min(oldX, newX) - 1, std::max(oldX, newX) + 2);
}

}  // namespace sondel::ui
