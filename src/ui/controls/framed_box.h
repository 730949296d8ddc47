// A filled rectangle with a one-pixel outline, given as the half-open box [left, right) x [top, bottom).
#pragma once

class QColor;
class QPainter;

namespace sondel::ui {

void fillFramed(QPainter& painter, int left, int top, int right, int bottom, const QColor& fill, const QColor& outline);

}  // namespace sondel::ui
