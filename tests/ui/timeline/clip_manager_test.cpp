// The clip manager in the main window: docked on a first run, floating and docking again, its place
// remembered across a new window, closing that only hides it, sorting by a header click, the selection
// shared with the timeline both ways, and its context menu of clip commands.
#include "ui/timeline/clip_manager.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "commands/command_ids.h"
#include "devices/virtual_session.h"
#include "shell/settings_store.h"
#include "ui/main_window/main_window.h"
#include "ui/timeline/clip_window.h"
#include "ui/timeline/mix_window.h"

namespace sondel::ui {
namespace {

// Drives the clip manager through a real main window. Each test starts with a window opened in
// SetUp, then works through widgets looked up by object name, menu items that are triggered in
// code, and events sent straight to a widget. Results are read back from the list's rows, the
// timeline's selection and the settings store. A test that checks what is remembered destroys the
// window and opens a second one, so the store is what carries state between the two.
class ClipManagerTest : public ::testing::Test {
protected:
    ClipManagerTest() : session("clip-manager", true) {}
    void SetUp() override { openWindow(); }
    // Returns void because the gtest ASSERT macros need it. A failed wait leaves just this helper,
    // not the test that called it.
    void openWindow() {
        window = std::make_unique<MainWindow>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // Looked up through the window at each call, so it stays valid after a test has replaced the
    // window.
    ClipManager& manager() { return window->clipManager(); }
    QTreeWidget* list() { return manager().list(); }
    QStringList column(int c) {
        QStringList texts;
        for (int i = 0; i < list()->topLevelItemCount(); ++i) texts << list()->topLevelItem(i)->text(c);
        return texts;
    }
    // Clips named by their start, refreshed into the list as the window does after a change.
    void addClips(const std::vector<std::pair<std::string, int32_t>>& clips) {
        // The clips share one short tone; they differ in start and track, the tracks going 0, 1,
        // 2, 0 and so on.
        const std::string tone = session.synth("tone.wav", "22050", "1", {"0.2", "sine", "440"});
        int track = 0;
        for (const auto& [name, start] : clips) session.addClip(window->project(), tone, start, track++ % 3);
        // Names are matched to clips by start, so the starts in one call must differ: with two
        // equal ones, both clips would end up with the later name.
        for (const auto& [name, start] : clips)
            for (const auto& clip : window->project().clips)
                if (clip->start == start) clip->name = name;
        window->commands().refresh();
    }
    Clip* clipNamed(const std::string& name) {
        for (const auto& clip : window->project().clips)
            if (clip->name == name) return clip.get();
        return nullptr;
    }
    // Emits aboutToShow on the menus that hold the item, so handlers hooked to it bring the
    // enabled and checked states up to date without a menu opening. Fetch the item again before
    // reading its state after a change.
    QAction* menuItem(int id) {
        auto* item = window->findChild<QAction*>(QStringLiteral("id%1").arg(id));
        for (QMenu* menu : window->findChildren<QMenu*>())
            if (menu->actions().contains(item)) emit menu->aboutToShow();
        return item;
    }
    // Runs an item of the dock menu that button 103 opens.
    void dockMenuItem(int id) {
        manager().findChild<QPushButton*>("id103")->click();
        QMenu* menu = nullptr;
        // The lambda stores the popup as it polls, so menu is set once the wait succeeds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }));
        auto* item = menu->findChild<QAction*>(QStringLiteral("id%1").arg(id));
        ASSERT_NE(item, nullptr);
        item->trigger();
        // Triggering an action in code does not close its menu as a click would, and a menu left
        // open would still be the active popup for a later lookup.
        menu->close();
        QCoreApplication::processEvents();
    }

    // Declared before the window, so it is destroyed after it: the window goes down while the
    // session still exists.
    sondel::test::VirtualSession session;
    std::unique_ptr<MainWindow> window;
};

TEST_F(ClipManagerTest, AFirstRunShowsItDockedBesideTheTimeline) {
    EXPECT_FALSE(manager().floating());
    EXPECT_TRUE(manager().isVisible());
    EXPECT_EQ(manager().objectName(), "id800");
    EXPECT_EQ(manager().window(), window.get());
    EXPECT_TRUE(manager().findChild<QWidget*>("id102")->isVisible());
    EXPECT_EQ(manager().findChild<QWidget*>("id103")->toolTip(), "Change Clip Manager Window Position");
    EXPECT_EQ(list()->headerItem()->text(0), "Clip");
    EXPECT_EQ(list()->headerItem()->text(1), "Time");
    // The "Clip" column takes what the "Time" column leaves.
    EXPECT_EQ(list()->header()->sectionSize(0) + list()->header()->sectionSize(1), list()->viewport()->width());
    QAction* item = menuItem(command::kClipManager);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(item->isChecked());
}

TEST_F(ClipManagerTest, TheViewItemHidesAndShowsItAndRemembersThat) {
    menuItem(command::kClipManager)->trigger();
    EXPECT_FALSE(manager().isVisible());
    EXPECT_FALSE(menuItem(command::kClipManager)->isChecked());
    // The old window must be gone before the next is built. Plain assignment in openWindow would
    // construct the new one first, and it could read the settings before the old one had finished
    // with them.
    window.reset();
    openWindow();
    EXPECT_FALSE(manager().isVisible());
    menuItem(command::kClipManager)->trigger();
    EXPECT_TRUE(manager().isVisible());
    // The empty default makes a missing entry fail the check instead of passing as shown.
    EXPECT_EQ(SettingsStore::getString("ClipManagerWin", "Visible", ""), "1");
}

TEST_F(ClipManagerTest, FloatingItKeepsItsPlaceAcrossANewWindowAndClosingOnlyHidesIt) {
    dockMenuItem(kDockMenuFloating);
    ASSERT_TRUE(manager().floating());
    EXPECT_TRUE(manager().isWindow());
    EXPECT_EQ(SettingsStore::getString("ClipManagerWin", "Floatable", ""), "1");
    // The size it floats at when no place has been stored yet.
    EXPECT_EQ(manager().size(), QSize(200, 700));
    EXPECT_FALSE(manager().findChild<QWidget*>("id102")->isVisible());
    manager().setGeometry(130, 90, 260, 420);
    // The geometry is read from the store only after the window is destroyed, so it has to be
    // written by then at the latest.
    window.reset();
    EXPECT_EQ(SettingsStore::getInt("ClipManagerWin", "X", 0), 130);
    EXPECT_EQ(SettingsStore::getInt("ClipManagerWin", "Height", 0), 420);

    openWindow();
    ASSERT_TRUE(manager().floating());
    EXPECT_EQ(manager().geometry(), QRect(130, 90, 260, 420));
    manager().close();
    EXPECT_FALSE(manager().isVisible());
    // Closing stores the hidden state at once, with the main window still open.
    EXPECT_EQ(SettingsStore::getString("ClipManagerWin", "Visible", ""), "0");
    menuItem(command::kClipManager)->trigger();
    EXPECT_TRUE(manager().isVisible());

    // The right click on its header opens the dock menu while floating: docking it again.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), list()->header()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(list()->header(), &click);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->findChild<QAction*>("id10000")->isChecked());
    // The item is checked while floating, so triggering it switches floating off.
    menu->findChild<QAction*>("id10000")->trigger();
    menu->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(manager().floating());
    EXPECT_EQ(manager().window(), window.get());
    EXPECT_TRUE(manager().isVisible());
}

TEST_F(ClipManagerTest, HideInTheDockMenuHidesIt) {
    dockMenuItem(kDockMenuHide);
    EXPECT_FALSE(manager().isVisible());
    EXPECT_EQ(SettingsStore::getString("ClipManagerWin", "Visible", ""), "0");
}

TEST_F(ClipManagerTest, HeaderClicksSortByTheColumnText) {
    addClips({{"beta", 65'000}, {"Alpha", 9'990}, {"gamma", 600'000}});
    // First the name column, not ascending.
    EXPECT_EQ(column(0), (QStringList{"gamma", "beta", "Alpha"}));
    EXPECT_EQ(column(1), (QStringList{"0:10:00.00", "0:01:05.00", "0:00:09.99"}));
    // A click on another column keeps the direction and a click on the same column turns it round:
    // descending by name, descending by time, ascending by time, then ascending by name.
    emit list()->header()->sectionClicked(1);
    EXPECT_EQ(column(0), (QStringList{"gamma", "beta", "Alpha"}));
    emit list()->header()->sectionClicked(1);
    EXPECT_EQ(column(0), (QStringList{"Alpha", "beta", "gamma"}));
    // Names and times of these clips sort in the same order, so the rows alone cannot tell which
    // column is sorted; the indicator does.
    EXPECT_EQ(list()->header()->sortIndicatorSection(), 1);
    emit list()->header()->sectionClicked(0);
    EXPECT_EQ(column(0), (QStringList{"Alpha", "beta", "gamma"}));
    // A renamed clip shows at the next refresh.
    clipNamed("beta")->name = "zeta";
    window->commands().refresh();
    // The refresh keeps the ascending name sort, so the renamed clip moves from the middle to the
    // end.
    EXPECT_EQ(column(0), (QStringList{"Alpha", "gamma", "zeta"}));
}

TEST_F(ClipManagerTest, SelectingARowSelectsTheClipAndSelectingAClipSelectsItsRow) {
    addClips({{"one", 0}, {"two", 1000}, {"three", 2000}});
    MixWindow& timeline = window->timeline();
    // The row is looked up by name because the list is sorted and need not follow the order of
    // adding.
    const int row = static_cast<int>(column(0).indexOf("two"));
    list()->setCurrentItem(list()->topLevelItem(row));
    ASSERT_NE(timeline.selectedClip(), nullptr);
    EXPECT_EQ(timeline.selectedClip()->name, "two");

    ClipWindow* three = timeline.findClipWindow(*clipNamed("three"));
    QTest::mouseClick(three, Qt::LeftButton, Qt::NoModifier, QPoint(10, 4));  // on its caption
    // Compares addresses: the selection must be the project's own clip, not an equal one.
    ASSERT_EQ(timeline.selectedClip(), &three->clip());
    ASSERT_EQ(list()->selectedItems().size(), 1);
    EXPECT_EQ(list()->selectedItems()[0]->text(0), "three");
    EXPECT_EQ(timeline.selectedClip()->name, "three");  // the row's selection did not select back
}

TEST_F(ClipManagerTest, TheContextMenuOffersTheClipCommandsOnlyForASelectedRow) {
    addClips({{"one", 0}, {"two", 1000}});
    window->timeline().selectClip(clipNamed("one"), true);
    const auto openMenu = [&] {
        // The event comes without a mouse press, so no row gets selected on the way and the menu
        // sees the selection the test has set up.
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), list()->viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(list()->viewport(), &click);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // EXPECT, since ASSERT cannot be used in a lambda that returns a value; the callers assert
        // on the result.
        EXPECT_NE(menu, nullptr);
        return menu;
    };
    QMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    auto* remove = menu->findChild<QAction*>(QStringLiteral("id%1").arg(command::kDeleteClip));
    ASSERT_NE(remove, nullptr);
    EXPECT_TRUE(remove->isEnabled());
    // The chosen command runs in the main window on the selected clip.
    menu->findChild<QAction*>(QStringLiteral("id%1").arg(command::kLockClip))->trigger();
    EXPECT_TRUE(clipNamed("one")->locked);
    menu->close();
    list()->clearSelection();
    menu = openMenu();
    ASSERT_NE(menu, nullptr);
    // Without a selected row the items are still in the menu, but disabled.
    EXPECT_FALSE(menu->findChild<QAction*>(QStringLiteral("id%1").arg(command::kDeleteClip))->isEnabled());
    EXPECT_FALSE(menu->findChild<QAction*>(QStringLiteral("id%1").arg(command::kRenameClip))->isEnabled());
    menu->close();
}

}  // namespace
}  // namespace sondel::ui
