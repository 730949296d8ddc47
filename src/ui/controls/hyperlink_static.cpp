/*
 * Turns an existing label into a link by restyling it and filtering its events: a left or right
 * button press hands target() to the shell and is consumed, and other events go on to the label.
 */
#include "ui/controls/hyperlink_static.h"

#include <QLabel>
#include <QMouseEvent>

#include "ui/framework/shell_open.h"

namespace sondel::ui {

HyperlinkStatic::HyperlinkStatic(QLabel* label, const QString& link) : QObject(label), label_(label), link_(link) {
    QFont underlined = label->font();
    underlined.setUnderline(true);
    label->setFont(underlined);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 192));
    label->setPalette(palette);
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(this);
}

// Read at the moment of the click, so without a link a later change of the label's text changes
// what opens.
QString HyperlinkStatic::target() const { return link_.isEmpty() ? label_->text() : link_; }

bool HyperlinkStatic::eventFilter(QObject* watched, QEvent* event) {
    // Qt reports the second press of a double click as another event type, so a double click opens
    // the target once.
    if (watched != label_ || event->type() != QEvent::MouseButtonPress) return false;
    const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
    if (button != Qt::LeftButton && button != Qt::RightButton) return false;
    openWithShell(target());
    return true;
}

HyperlinkStatic* makeHyperlink(QLabel* label, const QString& link) { return new HyperlinkStatic(label, link); }

}  // namespace sondel::ui
