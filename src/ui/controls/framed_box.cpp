/*
 * Fills the box first and draws the outline over its edge pixels; an empty or inverted box draws
 * nothing.
 */
#include "ui/controls/framed_box.h"

#include <QPainter>

namespace sondel::ui {

void fillFramed(QPainter& painter, int left, int top, int right, int bottom, const QColor& fill,
                const QColor& outline) {
    if (right <= left || bottom <= top) return;
    const QRect box(QPoint(left, top), QPoint(right - 1, bottom - 1));
    painter.fillRect(box, fill);
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    // With a one-pixel pen drawRect covers one column and one row more than the rectangle's size.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
}

}  // namespace sondel::ui
