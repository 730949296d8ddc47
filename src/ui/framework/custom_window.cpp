#include "ui/framework/custom_window.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace sondel::ui {

CustomWindow::CustomWindow(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);  // paint() covers what it is asked to; nothing is erased first
}

void CustomWindow::mouseMove(int, int) {}
void CustomWindow::leftDown(int, int) {}
void CustomWindow::leftUp(int, int) {}
bool CustomWindow::key(int) { return false; }

void CustomWindow::paintEvent(QPaintEvent* event) {
    QRect rect = event->rect() & QRect(0, 0, width(), height());
    if (rect.isEmpty()) return;
    QPainter painter(this);
    paint(painter, rect);
}

void CustomWindow::enterEvent(QEnterEvent* event) {
    mouseInside_ = true;
    mouseEnter();
    QWidget::enterEvent(event);
}

void CustomWindow::leaveEvent(QEvent* event) {
    if (mouseInside_) {
        mouseInside_ = false;
        mouseLeave();
    }
    QWidget::leaveEvent(event);
}

void CustomWindow::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    mouseMove(p.x(), p.y());
}

void CustomWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    const QPoint p = event->position().toPoint();
    leftDown(p.x(), p.y());
}

void CustomWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    const QPoint p = event->position().toPoint();
    leftUp(p.x(), p.y());
}

void CustomWindow::keyPressEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat() && key(keyFlagsOf(*event))) return event->accept();
    QWidget::keyPressEvent(event);
}

int keyFlagsOf(const QKeyEvent& event) {
    int flags = event.key();
    const Qt::KeyboardModifiers mods = event.modifiers();
    if (mods & Qt::ControlModifier) flags |= kCtrlFlag;
    if (mods & Qt::AltModifier) flags |= kAltFlag;
    if (mods & Qt::ShiftModifier) flags |= kShiftFlag;
    return flags;
}

}  // namespace sondel::ui
