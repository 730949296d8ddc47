// Runs a menu item of the main window as a user's click does: the menu that holds it is prepared as on
// opening, and the item must be enabled.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace sondel::ui::test {

inline void runMenuItem(QWidget& window, int id) {
    auto* item = window.findChild<QAction*>(QStringLiteral("id%1").arg(id));
    ASSERT_NE(item, nullptr) << id;
    for (QMenu* menu : window.findChildren<QMenu*>())
        if (menu->actions().contains(item)) emit menu->aboutToShow();
    ASSERT_TRUE(item->isEnabled()) << id;
    item->trigger();
}

}  // namespace sondel::ui::test
