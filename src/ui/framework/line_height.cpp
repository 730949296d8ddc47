#include "ui/framework/line_height.h"

#include <QDialog>
#include <QFontMetrics>

namespace sondel::ui {

// A dialog unit is a quarter of the font's average character width across, an eighth of its height down.
int lineHeight(const QWidget* window) {
    if (!qobject_cast<const QDialog*>(window)) return 10;
    return QFontMetrics(window->font()).height() * 10 / 8;
}

int fourUnitsWidth(const QWidget* window) {
    if (!qobject_cast<const QDialog*>(window)) return 4;
    return QFontMetrics(window->font()).averageCharWidth();
}

}  // namespace sondel::ui
