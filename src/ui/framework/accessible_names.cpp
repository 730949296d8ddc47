#include "ui/framework/accessible_names.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <map>

namespace sondel::ui {

namespace {

bool isControl(const QWidget* widget) {
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSlider*>(widget);
}

// The name a control shows through its label or its tip, empty when it shows none.
QString shownName(const QWidget* control, const std::map<const QWidget*, QString>& labels) {
    if (const auto it = labels.find(control); it != labels.end()) return it->second;
    return control->toolTip();
}

// A button with a caption is read by its caption and a label by its text, which stay current when
// they change.
bool readsOwnCaption(const QWidget* control) {
    if (qobject_cast<const QLabel*>(control)) return true;
    const auto* button = qobject_cast<const QAbstractButton*>(control);
    return button && !spokenCaption(button->text()).isEmpty();
}

// The nearest enclosing widget below window with an accessible name: the name of an edit box that is
// part of a larger control.
QString enclosingName(const QWidget* control, const QWidget* window) {
    for (const QWidget* up = control->parentWidget(); up && up != window; up = up->parentWidget())
        if (!up->accessibleName().isEmpty()) return up->accessibleName();
    return {};
}

}  // namespace

QString spokenCaption(const QString& caption) {
    QString spoken;
    for (int i = 0; i < caption.size(); ++i) {
        // "&x" marks x as the mnemonic, "&&" stands for "&".
        if (caption[i] == u'&' && ++i == caption.size()) break;
        spoken += caption[i];
    }
    spoken = spoken.trimmed();
    if (spoken.endsWith(u':')) spoken.chop(1);
    return spoken.trimmed();
}

QString trackControlName(const QString& trackName, const QString& caption) {
    return trackName + u' ' + spokenCaption(caption);
}

void nameUnnamedControls(QWidget* window) {
    std::map<const QWidget*, QString> labels;
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (label->buddy()) labels[label->buddy()] = spokenCaption(label->text());
    // Outer controls first, so that an edit box inside a named control can take the control's name.
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->accessibleName().isEmpty() || readsOwnCaption(widget)) continue;
        const bool control = isControl(widget);
        if (!control && !labels.count(widget) && widget->toolTip().isEmpty()) continue;
        QString name = shownName(widget, labels);
        if (name.isEmpty() && control) name = enclosingName(widget, window);
        if (!name.isEmpty()) widget->setAccessibleName(name);
    }
}

void setTipAndName(QWidget* control, const QString& tip) {
    control->setToolTip(tip);
    control->setAccessibleName(tip);
}

}  // namespace sondel::ui
