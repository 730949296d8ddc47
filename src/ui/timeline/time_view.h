// The cursor and time selection that the timeline and every clip window hold alike, each repainting
// only the columns a change touches.
#pragma once

#include <cstdint>

namespace sondel::ui {

class TimeView {
public:
    virtual ~TimeView() = default;

    int32_t cursorMs() const { return cursor_; }
    int32_t selectionStartMs() const { return selectionStart_; }
    int32_t selectionEndMs() const { return selectionEnd_; }

    // Each setter repaints from one column left of the old or new x to two right of it.
    void setCursorMs(int32_t ms);
    void setSelectionStartMs(int32_t ms);
    void setSelectionEndMs(int32_t ms);

protected:
    virtual int32_t timeToX(int32_t ms) const = 0;
    // Repaints the columns from..to (inclusive) over the full height.
    virtual void repaintColumns(int32_t from, int32_t to) = 0;

private:
    void moveEdge(int32_t& edge, int32_t ms);

    int32_t cursor_ = 0;
    int32_t selectionStart_ = 0;
    int32_t selectionEnd_ = 0;
};

}  // namespace sondel::ui
