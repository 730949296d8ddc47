// The main window driven as a user would: keys, buttons, menus, drops and the save prompt, offscreen.
#include "ui/main_window/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <QWheelEvent>

#include "commands/menu_tables.h"
#include "test_support.h"
#include "ui/framework/modal_driver.h"
#include "ui/main_window/control_panel.h"
#include "ui/timeline/clip_window.h"
#include "ui/timeline/mix_window.h"
#include "ui/timeline/track_header.h"
#include "ui/timeline/track_header_layout.h"

namespace sondel::ui {
namespace {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QString display(int id) const { return window.findChild<QLabel*>(QStringLiteral("id%1").arg(id))->text(); }
    QStringList statusTexts() const {
        QStringList texts;
        for (QLabel* label : window.statusBar()->findChildren<QLabel*>()) texts << label->text();
        return texts;
    }
    QAction* action(int id) const { return window.findChild<QAction*>(QStringLiteral("id%1").arg(id)); }
    // Opens the menu that holds the command, as a click on its title would, and gives the action's state.
    QAction* preparedAction(int id) {
        QAction* item = action(id);
        for (QMenu* menu : window.findChildren<QMenu*>())
            if (menu->actions().contains(item)) emit menu->aboutToShow();
        return item;
    }
    std::string tone(const std::string& name) {
        const std::string path = (sondel::test::freshDir("tones") / name).string();
        EXPECT_TRUE(sondel::test::synthWav(path, 22050, 1, {"0.5", "sine", "330"}));
        return path;
    }
    void drop(const QStringList& files, QPoint at) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& file : files) urls << QUrl::fromLocalFile(file);
        data.setUrls(urls);
        // The drag enters first, as the system's drag and drop delivers it.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &event);
    }

    MainWindow window;
};

TEST_F(MainWindowTest, StartsWithANewProjectOfSixTracks) {
    EXPECT_EQ(window.windowTitle(), "Sondel");
    EXPECT_EQ(statusTexts(), (QStringList{"Track Count: 6", "Clip Count: 0"}));
    EXPECT_EQ(display(130), "0:00:05.00");
    EXPECT_EQ(display(109), "0:00:00.00");
    EXPECT_FALSE(preparedAction(1003)->isEnabled());  // Save
    EXPECT_FALSE(preparedAction(7001)->isEnabled());  // Undo
    // Every control the commands and tests name is there by its id.
    for (int id : {103, 90,  91,  101, 102, 106, 107, 108, 109, 111, 112, 113, 114, 115, 116, 117,
                   118, 119, 120, 121, 122, 125, 126, 127, 128, 130, 131, 140, 141, 142, 143, 200})
        EXPECT_NE(window.findChild<QObject*>(QStringLiteral("id%1").arg(id)), nullptr) << id;
}

// What a menu item shows right of its caption: the text after a tab of its own, else its key sequence.
QString shownShortcut(const QAction& action) {
    const QString text = action.text();
    if (text.contains('\t')) return text.section('\t', 1);
    return action.shortcut().toString(QKeySequence::NativeText);
}

TEST_F(MainWindowTest, MenusCarryTheirCaptionsAndShortcutTexts) {
    // Every item of the menu bar shows its caption and the shortcut text that caption names, the zoom
    // keys ("Ctrl+Plus", "Shift+Minus") among them.
    int items = 0;
    for (const Menu& menu : mainMenus())
        for (const MenuItem& item : menu.items) {
            if (!item.caption) continue;
            QAction* shown = action(item.id);
            ASSERT_NE(shown, nullptr) << item.id;
            const QString caption = QString::fromUtf8(item.caption);
            EXPECT_EQ(shown->text().section('\t', 0, 0), caption.section('\t', 0, 0)) << item.id;
            EXPECT_EQ(shownShortcut(*shown), caption.section('\t', 1)) << item.id;
            ++items;
        }
    EXPECT_GT(items, 40);
    EXPECT_EQ(shownShortcut(*action(5002)), "Ctrl+Plus");
    EXPECT_EQ(shownShortcut(*action(5007)), "Shift+Minus");
    EXPECT_EQ(action(1002)->shortcut().toString(), "Ctrl+O");
    // Commands whose engines are not in this build are shown, but disabled.
    EXPECT_FALSE(preparedAction(1006)->isEnabled());
    EXPECT_TRUE(preparedAction(2002)->isEnabled());
}

TEST_F(MainWindowTest, KeysAndButtonsAddTracksAndMarkTheProject) {
    QTest::keyClick(&window.timeline(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(window.project().trackCount(), 7);
    QTest::mouseClick(window.findChild<QPushButton*>("id119"), Qt::LeftButton);
    EXPECT_EQ(window.project().trackCount(), 8);
    EXPECT_EQ(statusTexts().front(), "Track Count: 8");
    EXPECT_TRUE(preparedAction(1003)->isEnabled());                       // Save, now that the project changed
    QTest::keyClick(&window.timeline(), Qt::Key_I, Qt::ControlModifier);  // Increase mix time
    EXPECT_EQ(display(130), "0:00:10.00");
}

TEST_F(MainWindowTest, DropLoadsOnlyTheFirstFileOnTheTrackUnderTheDrop) {
    if (!sondel::test::haveProgram("sox")) GTEST_SKIP() << "needs sox";
    const QString first = QString::fromStdString(tone("first.wav"));
    const QString second = QString::fromStdString(tone("second.wav"));
    MixWindow& timeline = window.timeline();
    const int rowTwoY = timeline.layoutState().trackHeight + 2 + 5;  // inside the second row
    drop({first, second}, timeline.mapTo(&window, QPoint(300, rowTwoY)));
    // The drop is finished at once; the file loads from the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.project().clipCount() > 0; }));
    ASSERT_EQ(window.project().clipCount(), 1);
    EXPECT_EQ(window.project().clips.front()->name, "first");
    EXPECT_EQ(window.project().clips.front()->trackNumber, 1);
    EXPECT_EQ(statusTexts().back(), "Clip Count: 1");
    // The drop took a snapshot: undo removes the clip again.
    QTest::keyClick(&timeline, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window.project().clipCount(), 0);
}

TEST_F(MainWindowTest, CancelInTheSavePromptKeepsTheWindowAndTheProject) {
    QTest::keyClick(&window.timeline(), Qt::Key_T, Qt::ControlModifier);
    QString asked;
    test::whenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        asked = box->text();
        box->button(QMessageBox::Cancel)->click();
    });
    window.close();
    EXPECT_EQ(asked, "The current project has been changed. Do you want to save the changes?");
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.project().trackCount(), 7);
}

// Types text as a user does: capitals with Shift held.
void typeAsUser(QWidget* box, const QString& text) {
    for (const QChar c : text) QTest::keyClick(box, c.toLatin1(), c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
}

TEST_F(MainWindowTest, KeysThatTypeOrEditBelongToTheTrackNameBox) {
    if (!sondel::test::haveProgram("sox")) GTEST_SKIP() << "needs sox";
    window.handleArguments({"sondel", tone("clip.wav")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.project().clipCount() == 1; }));
    const Clip& clip = *window.project().clips.front();
    MixWindow& timeline = window.timeline();
    timeline.selectTrack(1);  // an empty track: Delete Track would go without a question
    auto* name = timeline.trackHeaderAt(0)->findChild<QLineEdit*>(QStringLiteral("id%1").arg(kNameEditId));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    name->setFocus();
    ASSERT_TRUE(name->hasFocus());

    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);  // the box's text, not every clip
    EXPECT_EQ(name->selectedText(), "Untitled Track");
    EXPECT_FALSE(timeline.findClipWindow(clip)->multiSelected());
    typeAsUser(name, "ABBA Final IO");
    EXPECT_EQ(name->text(), "ABBA Final IO");
    EXPECT_EQ(window.project().tracks[0]->name, "ABBA Final IO");
    EXPECT_FALSE(clip.punchInSet || clip.punchOutSet);
    EXPECT_FALSE(timeline.findClipWindow(clip)->multiSelected());
    QTest::keyClick(name, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClick(name, Qt::Key_Delete, Qt::ShiftModifier);  // the box's cut, not Delete Track
    EXPECT_EQ(window.project().trackCount(), 6);
    EXPECT_EQ(name->text(), "");

    // Keys that neither type nor edit are still the window's.
    QTest::keyClick(name, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(window.project().trackCount(), 7);
    // Outside the box, the same letters with Shift are the key table's again.
    timeline.setFocus();
    QTest::keyClick(&timeline, Qt::Key_I, Qt::ShiftModifier);
    EXPECT_TRUE(clip.punchInSet);
}

// One notch of the wheel over a widget, as the system delivers it.
void wheelOver(QWidget* widget, int delta) {
    const QPointF at = QRectF(widget->rect()).center();
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

TEST_F(MainWindowTest, TheWheelOverAHeadersSlidersScrollsTheRowsUnlessTheSliderHasTheFocus) {
    MixWindow& timeline = window.timeline();
    TrackHeader* header = timeline.trackHeaderAt(0);
    auto* pan = header->findChild<QSlider*>(QStringLiteral("id%1").arg(kPanBarId));
    QWidget* volume = header->findChild<QWidget*>(QStringLiteral("id%1").arg(kVolumeEditId));
    ASSERT_GT(timeline.totalHeight(), timeline.height());  // there are rows to scroll to
    for (QWidget* slider : {static_cast<QWidget*>(pan), volume}) {
        const int top = header->y();
        wheelOver(slider, -120);
        EXPECT_LT(header->y(), top) << slider->objectName().toStdString();
        wheelOver(slider, 120);
        EXPECT_EQ(header->y(), top);
    }
    EXPECT_EQ(pan->value(), 50);
    EXPECT_EQ(window.project().tracks[0]->levelLeft, 0);
    EXPECT_EQ(window.project().tracks[0]->levelRight, 0);
    EXPECT_FALSE(window.project().modified);

    pan->setFocus();
    const int top = header->y();
    wheelOver(pan, -120);
    EXPECT_EQ(header->y(), top);
    EXPECT_NE(pan->value(), 50);
    EXPECT_TRUE(window.project().modified);
}

}  // namespace
}  // namespace sondel::ui
