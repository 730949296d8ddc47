// Dialog-unit measures: the height of a text line and the width of four horizontal units.
#pragma once

class QWidget;

namespace sondel::ui {

// 10 vertical dialog units of a dialog's font; 10 for a window that is not a dialog.
int lineHeight(const QWidget* window);
// 4 horizontal dialog units of a dialog's font; 4 for a window that is not a dialog.
int fourUnitsWidth(const QWidget* window);

}  // namespace sondel::ui
