/*
 * Translates Qt's paint, mouse and key events into simple virtual calls with plain coordinates and
 * key flags. Left-button and unrepeated key presses go to the derived class, and what it does not
 * handle goes on to QWidget. The mouseInside_ flag pairs entering with leaving, and keyFlagsOf()
 * turns a Qt key event into the program's own key codes.
 */
#include "ui/framework/custom_window.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "commands/key_codes.h"

namespace sondel::ui {

CustomWindow::CustomWindow(QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt sends move events only while a button is held down.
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

// The flag is set before mouseEnter(), so an override that asks mouseInside() already gets true.
void CustomWindow::enterEvent(QEnterEvent* event) {
    mouseInside_ = true;
    mouseEnter();
    QWidget::enterEvent(event);
}

void CustomWindow::leaveEvent(QEvent* event) {
    // A leave with no enter before it is not passed on, so mouseLeave() is never called without a
    // preceding mouseEnter().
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
    // Other buttons take QWidget's default handling, which ignores the event and so offers it to
    // the parent.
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
    // Auto-repeats and keys that key() declines go to QWidget, which lets the parent try them.
    if (!event->isAutoRepeat() && key(keyFlagsOf(*event))) return event->accept();
    QWidget::keyPressEvent(event);
}

namespace {

int virtualKeyOf(const QKeyEvent& event) {
    const int key = event.key();
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    // Checked first because the keypad plus and minus have codes of their own; the same signs on
    // the main keyboard fall through to 0.
    if (keypad && key == Qt::Key_Plus) return keys::kNumpadAdd;
    if (keypad && key == Qt::Key_Minus) return keys::kNumpadSubtract;
    // Qt's codes for digits and capital letters are their ASCII values and are passed on as they
    // are.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) return key;
    // Relies on consecutive codes: F5 gives kF1 + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return keys::kF1 + (key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Backspace: return keys::kBack;
        case Qt::Key_Tab: return keys::kTab;
        case Qt::Key_Return:
        case Qt::Key_Enter: return keys::kReturn;
        case Qt::Key_Escape: return keys::kEscape;
        case Qt::Key_Space: return keys::kSpace;
        case Qt::Key_End: return keys::kEnd;
        case Qt::Key_Home: return keys::kHome;
        case Qt::Key_Left: return keys::kLeft;
        case Qt::Key_Up: return keys::kUp;
        case Qt::Key_Right: return keys::kRight;
        case Qt::Key_Down: return keys::kDown;
        case Qt::Key_Delete: return keys::kDelete;
        default: return 0;
    }
}

}  // namespace

// A key without a code still carries its modifiers, so Ctrl with such a key gives kCtrl alone and
// not 0.
int keyFlagsOf(const QKeyEvent& event) {
    int flags = virtualKeyOf(event);
    const Qt::KeyboardModifiers mods = event.modifiers();
    if (mods & Qt::ControlModifier) flags |= keys::kCtrl;
    if (mods & Qt::AltModifier) flags |= keys::kAlt;
    if (mods & Qt::ShiftModifier) flags |= keys::kShift;
    return flags;
}

}  // namespace sondel::ui
