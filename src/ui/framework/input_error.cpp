/*
 * Points out a bad value by focusing its control and showing a balloon under it. inputError brings
 * the control's property page forward, closes the previous balloon and creates the next, so one
 * balloon is current at a time. The balloon then ends itself, either by its timer or by an event
 * filter on the whole application. The current balloon is held in a guarded pointer that turns
 * null when the widget is deleted.
 */
#include "ui/framework/input_error.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyle>
#include <QTimer>

#include "ui/framework/dialog_window.h"
#include "ui/framework/property_sheet.h"

namespace sondel::ui {

namespace {

constexpr int kMaxWidth = 300;
constexpr int kTimeoutMs = 15000;
constexpr int kGapBelow = 2;
constexpr int kTipHeight = 10;
constexpr int kTipInset = 16;  // from the balloon's left edge to its tip

// A function-local static shared by current() and inputError. QPointer clears itself on deletion,
// so a timed-out balloon leaves nullptr here and no dangling pointer.
QPointer<InputErrorBalloon>& shown() {
    static QPointer<InputErrorBalloon> balloon;
    return balloon;
}

// Climbs from the control to the nearest enclosing PropertySheet; outside a sheet it does nothing.
void showPageOf(const QWidget* control) {
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
        if (auto* sheet = qobject_cast<PropertySheet*>(w)) return sheet->showPageOf(control);
    }
}

}  // namespace

InputErrorBalloon::InputErrorBalloon(QWidget* control, const QString& text, const QString& title)
    : QWidget(control->window(), Qt::ToolTip | Qt::FramelessWindowHint), window_(control->window()) {
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    setMaximumWidth(kMaxWidth);
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    auto* heading = new QLabel(title, this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* body = new QLabel(text, this);
    body->setWordWrap(true);
    auto* layout = new QGridLayout(this);
    // The top margin keeps the labels below the tip: 10 for the tip plus 6 inside the body gives
    // 16.
    layout->setContentsMargins(8, kTipHeight + 6, 8, 8);
    layout->addWidget(icon, 0, 0);
    layout->addWidget(heading, 0, 1);
    layout->addWidget(body, 1, 1);
    adjustSize();
    placeUnder(control);
    // Filtering on the application lets the balloon see input for other widgets too. Qt drops the
    // filter when the balloon is destroyed.
    qApp->installEventFilter(this);
    QTimer::singleShot(kTimeoutMs, this, &QWidget::close);
}

InputErrorBalloon* InputErrorBalloon::current() { return shown(); }

QPoint InputErrorBalloon::anchorOf(const QWidget* control) {
    // A control 120 wide and 24 high gives the local point (60, 26), which is then mapped to the
    // screen.
    return control->mapToGlobal(QPoint(control->width() / 2, control->height() + kGapBelow));
}

// Shifts left by the tip's own offset, so that x = 16 inside the balloon lands on the anchor.
void InputErrorBalloon::placeUnder(const QWidget* control) { move(anchorOf(control) - QPoint(kTipInset, 0)); }

void InputErrorBalloon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel insets centre the one-pixel outline on whole pixels and keep it inside the
    // widget.
    const QRectF body = QRectF(rect()).adjusted(0.5, kTipHeight + 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(body, 6, 6);
    QPainterPath tip;
    tip.moveTo(kTipInset, 0.5);
    // The tip's base reaches one unit into the body, to 11.5 where the body starts at 10.5, so
    // united() merges both into a single outline.
    tip.lineTo(kTipInset + kTipHeight, body.top() + 1);
    tip.lineTo(kTipInset, body.top() + 1);
    tip.closeSubpath();
    path = path.united(tip);
    painter.setPen(palette().color(QPalette::ToolTipText));
    painter.setBrush(palette().color(QPalette::ToolTipBase));
    painter.drawPath(path);
}

bool InputErrorBalloon::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress:
            if (isVisible()) close();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (watched == window_ && isVisible()) close();
            break;
        default: break;
    }
    // Returning false lets the key or click that ends the balloon still reach its target.
    return false;
}

void inputError(QWidget* window, int id, const QString& text, const QString& title) {
    QWidget* control = findControl(window, id);
    if (!control) return;
    // The page comes first, so that the control is on the visible page when it gets the focus and
    // the balloon is anchored to it.
    showPageOf(control);
    control->setFocus(Qt::OtherFocusReason);
    if (shown()) shown()->close();
    shown() = new InputErrorBalloon(control, text, title);
    shown()->show();
}

}  // namespace sondel::ui
