// The keys an edit box types or edits text with, on this platform: they belong to the box that has the
// focus, not to the window's key table.
#pragma once

class QKeyEvent;

namespace sondel::ui {

// Printable keys with or without Shift, the deleting and caret keys with any modifier, and the box's
// own shortcuts (select all, undo, redo, cut, copy, paste, deleting to the end of the line, …).
bool typesOrEditsText(const QKeyEvent& key);

}  // namespace sondel::ui
