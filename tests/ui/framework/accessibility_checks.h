// What a screen reader meets in a window, for the tests: controls it would read without a name, and
// controls the Tab key never reaches.
#pragma once

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <string>
#include <vector>

#include "ui/controls/ldb_display.h"
#include "ui/controls/ldb_edit.h"

namespace sondel::ui {

// The controls a reader names; scroll bars are read by their role and orientation, and Qt's own
// helpers (named "qt_...") by what Qt gives them.
inline bool isReadControl(const QWidget* w) {
    if (qobject_cast<const QScrollBar*>(w) || w->objectName().startsWith(QLatin1String("qt_"))) return false;
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const LDBEdit*>(w) || qobject_cast<const LDBDisplay*>(w);
}

inline std::string describe(const QWidget* w) {
    return (w->objectName() + u' ' + QLatin1String(w->metaObject()->className())).toStdString();
}

inline QString spokenName(QWidget* w) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(QAccessible::Name) : QString();
}

// The controls under window whose accessible name is empty, by object and class name.
inline std::vector<std::string> unnamedControls(QWidget* window) {
    std::vector<std::string> unnamed;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (isReadControl(w) && spokenName(w).trimmed().isEmpty()) unnamed.push_back(describe(w));
    return unnamed;
}

// The shown, enabled controls that Tab, pressed round the
// window from its first focus, never gives focus to. A radio button counts as reached when one of its
// group was (arrow keys move within the group).
inline std::vector<std::string> tabMisses(QWidget* window) {
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) return {"window never became active"};
    QSet<QWidget*> reached;
    QWidget* first = QApplication::focusWidget();
    for (int step = 0; step < 200 && QApplication::focusWidget(); ++step) {
        QWidget* now = QApplication::focusWidget();
        if (step > 0 && now == first) break;
        reached << now;
        QTest::keyClick(now, Qt::Key_Tab);
    }
    std::vector<std::string> missed;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!isReadControl(w) || !w->isVisibleTo(window) || !w->isEnabled()) continue;
        if (w->focusProxy() || reached.contains(w)) continue;
        bool groupReached = false;
        if (qobject_cast<QRadioButton*>(w))
            for (QRadioButton* other : w->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
                groupReached = groupReached || reached.contains(other);
        if (!groupReached) missed.push_back(describe(w));
    }
    return missed;
}

}  // namespace sondel::ui
