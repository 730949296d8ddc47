#include "ui/controls/button_hover.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

#include "ui/framework/dialog_window.h"

namespace sondel::ui {

namespace {

QPointer<QAbstractButton>& hot() {
    static QPointer<QAbstractButton> button;
    return button;
}

bool isEnterKey(const QEvent* event) {
    const auto* keyEvent = static_cast<const QKeyEvent*>(event);
    return keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter;
}

}  // namespace

QAbstractButton* hotButton() { return hot(); }

void clearHotButton() {
    QPointer<QAbstractButton> previous = hot();
    hot() = nullptr;
    if (previous) previous->update();
}

ButtonHover::ButtonHover(QAbstractButton* button, bool press) : QObject(button), button_(button), press_(press) {
    button->setMouseTracking(true);
    button->setCursor(Qt::PointingHandCursor);
    button->installEventFilter(this);
    if (!press) return;
    connect(button, &QAbstractButton::pressed, this, [this] { emit command(controlIdOf(button_), kButtonDownCode); });
    connect(button, &QAbstractButton::released, this, [this] { emit command(controlIdOf(button_), kButtonUpCode); });
}

void ButtonHover::becomeHot() {
    if (hot() == button_) return;
    clearHotButton();
    hot() = button_;
    button_->update();
}

// Enter down and up reach the button as the left button at its centre.
bool ButtonHover::enterAsMouse(QEvent* event) {
    if (!isEnterKey(event)) return false;
    if (static_cast<QKeyEvent*>(event)->isAutoRepeat()) return true;
    const bool down = event->type() == QEvent::KeyPress;
    const QPointF centre = QRectF(button_->rect()).center();
    QMouseEvent mouse(down ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, centre,
                      button_->mapToGlobal(centre), Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(button_, &mouse);
    return true;
}

bool ButtonHover::eventFilter(QObject* watched, QEvent* event) {
    if (watched != button_) return false;
    switch (event->type()) {
        case QEvent::MouseMove: becomeHot(); break;
        case QEvent::Move: button_->update(); break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (press_) return enterAsMouse(event);
            break;
        default: break;
    }
    return false;
}

ButtonHover* subclassHover(QAbstractButton* button) { return new ButtonHover(button, false); }

ButtonHover* subclassPress(QAbstractButton* button) { return new ButtonHover(button, true); }

}  // namespace sondel::ui
