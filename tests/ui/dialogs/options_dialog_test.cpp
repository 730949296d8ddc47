// The Options sheet: what its pages show and store, the refusal of a bad working folder, and, through the
// main window, the device used at the next Play, switches that hold after a restart and the close that
// a new working folder asks for.
#include "ui/dialogs/options_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "devices/virtual_session.h"
#include "shell/folders.h"
#include "shell/settings_store.h"
#include "test_support.h"
#include "ui/framework/accessibility_checks.h"
#include "ui/framework/modal_driver.h"
#include "ui/main_window/main_window.h"
#include "ui/timeline/mix_window.h"

namespace sondel::ui {
namespace {

namespace fs = std::filesystem;

// Controls are found by object name, "id" plus the number, so 103 looks for "id103". findChild
// matches the class too, so a control of another type under that name also gives null. The check
// is an EXPECT because gtest's ASSERT forms cannot stand in a function that returns a value.
template <typename Control>
Control* controlOf(QWidget* sheet, int id) {
    auto* found = sheet->findChild<Control*>(QStringLiteral("id%1").arg(id));
    EXPECT_NE(found, nullptr) << id;
    return found;
}

QTabWidget* tabsOf(QWidget* sheet) { return sheet->findChild<QTabWidget*>(); }

// What a message box showed before its OK was pressed.
struct BoxSeen {
    QString text, title;
};

// Presses OK on the next message box and records it.
void answerNextBox(BoxSeen& seen) {
    // Has to be set up before the click that opens the box, because that click does not return
    // until the box is answered. seen is held by reference and must outlive the handler.
    test::whenModal([&seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // ASSERT_NE leaves the handler at once, so the lines below never use a null box.
        ASSERT_NE(box, nullptr);
        // Copied before the click, which closes the box.
        seen = {box->text(), box->windowTitle()};
        box->button(QMessageBox::Ok)->click();
    });
}

class OptionsSheet : public ::testing::Test {
protected:
    void SetUp() override { folder_ = sondel::test::freshDir("options-folder"); }
    // Opens the sheet, lets act work on it, and gives showOptions' answer.
    bool runSheet(const std::function<void(QWidget*)>& act) {
        // The handler goes in first because showOptions returns only after the sheet has closed.
        // act therefore runs inside that call and has to end the sheet itself, by OK, Cancel or
        // reject(). What act writes to captured variables can be read once runSheet returns.
        test::whenModal(act);
        return showOptions(nullptr);
    }
    fs::path folder_;
};

// A screen reader names every control of each page, and Tab reaches each one.
TEST_F(OptionsSheet, EachPageIsNamedAndReachedByTab) {
    runSheet([](QWidget* sheet) {
        EXPECT_EQ(spokenName(sheet), "Settings");
        for (int page = 0; page < tabsOf(sheet)->count(); ++page) {
            // tabMisses skips controls that are not visible in the sheet, so each page must be in
            // front when it is checked. unnamedControls ignores visibility and looks at every
            // child on each turn.
            tabsOf(sheet)->setCurrentIndex(page);
            EXPECT_THAT(unnamedControls(sheet), ::testing::IsEmpty()) << page;
            EXPECT_THAT(tabMisses(sheet), ::testing::IsEmpty()) << page;
        }
        qobject_cast<QDialog*>(sheet)->reject();
    });
}

TEST_F(OptionsSheet, ShowsTheStoredValuesAndStoresWhatOkConfirms) {
    // The device and the clip switch are given values that differ from what an empty store shows.
    // The other switches stay unset, so box 114 below shows its default, checked.
    SettingsStore::setString("Settings", "SoundOutDevice", "Virtual Sound Out");
    SettingsStore::setBool("Settings", "bWarnClipDelete", false);
    QStringList devices, tabs;
    QString caption, selected;
    // Starts as the failing value, so the check after the sheet also fails if the handler never
    // ran.
    bool pathEnabledAtFirst = true;
    const bool ok = runSheet([&](QWidget* sheet) {
        caption = sheet->windowTitle();
        for (int i = 0; i < tabsOf(sheet)->count(); ++i) tabs << tabsOf(sheet)->tabText(i);
        // The lists and texts are copied out while the sheet is open, since they are compared
        // after it has closed.
        auto* device = controlOf<QComboBox>(sheet, 103);
        for (int i = 0; i < device->count(); ++i) devices << device->itemText(i);
        selected = device->currentText();
        EXPECT_TRUE(controlOf<QRadioButton>(sheet, 106)->isChecked());
        EXPECT_EQ(controlOf<QLineEdit>(sheet, 109)->text().toStdString(), userDataFolder());
        // True if either control is enabled, so the later EXPECT_FALSE requires both the path and
        // its button to be disabled while the default folder is chosen.
        pathEnabledAtFirst =
            controlOf<QLineEdit>(sheet, 109)->isEnabled() || controlOf<QPushButton>(sheet, 112)->isEnabled();
        // click() emits clicked() as a user's press does, which setChecked() would not. Choosing
        // 107 is what enables the path field and button.
        controlOf<QRadioButton>(sheet, 107)->click();
        EXPECT_TRUE(controlOf<QLineEdit>(sheet, 109)->isEnabled());
        EXPECT_TRUE(controlOf<QPushButton>(sheet, 112)->isEnabled());
        controlOf<QLineEdit>(sheet, 109)->setText(QString::fromStdString(folder_.string()));
        // Entry 0 is "[Default Sound Out]", so OK has to replace the stored "Virtual Sound Out"
        // with that text.
        device->setCurrentIndex(0);
        tabsOf(sheet)->setCurrentIndex(1);
        EXPECT_FALSE(controlOf<QCheckBox>(sheet, 113)->isChecked());
        EXPECT_TRUE(controlOf<QCheckBox>(sheet, 114)->isChecked());
        // Box 113 goes from the stored false to true, 115 goes to false and 114 is left alone, so
        // the store must receive a switch turned on, one turned off and one untouched.
        controlOf<QCheckBox>(sheet, 113)->setChecked(true);
        controlOf<QCheckBox>(sheet, 115)->setChecked(false);
        controlOf<QPushButton>(sheet, 1)->click();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(caption, "Settings");
    EXPECT_EQ(tabs, (QStringList{"General", "Messages"}));
    // Stops here on a short list, because first() on an empty list is not allowed.
    ASSERT_GE(devices.size(), 2);
    EXPECT_EQ(devices.first(), "[Default Sound Out]");
    EXPECT_TRUE(devices.contains("Virtual Sound Out"));
    EXPECT_EQ(selected, "Virtual Sound Out");
    EXPECT_FALSE(pathEnabledAtFirst);
    EXPECT_EQ(SettingsStore::getString("Settings", "SoundOutDevice", ""), "[Default Sound Out]");
    // Each fallback is the opposite of the expected value, so a key that was not written fails the
    // check. Here the fallback is true and only a stored false passes.
    EXPECT_FALSE(SettingsStore::getBool("Settings", "UseDefaultWorkingDir", true));
    EXPECT_EQ(SettingsStore::getString("Settings", "WorkingFolder", ""), folder_.string());
    EXPECT_TRUE(SettingsStore::getBool("Settings", "bWarnClipDelete", false));
    EXPECT_TRUE(SettingsStore::getBool("Settings", "bWarnTrackDelete", false));
    EXPECT_FALSE(SettingsStore::getBool("Settings", "bWarnTrimClip", true));
}

TEST_F(OptionsSheet, CancelStoresNothing) {
    const bool ok = runSheet([](QWidget* sheet) {
        // Something is changed on both pages before Cancel, so a page that stored its values early
        // would be noticed.
        controlOf<QComboBox>(sheet, 103)->setCurrentIndex(1);
        tabsOf(sheet)->setCurrentIndex(1);
        controlOf<QCheckBox>(sheet, 114)->setChecked(false);
        controlOf<QPushButton>(sheet, 2)->click();
    });
    EXPECT_FALSE(ok);
    // The fallback "none" is a value the sheet does not write, so getting it back shows that the
    // key is absent. The switch is read as a string for the same reason.
    EXPECT_EQ(SettingsStore::getString("Settings", "SoundOutDevice", "none"), "none");
    EXPECT_EQ(SettingsStore::getString("Settings", "bWarnTrackDelete", "none"), "none");
}

TEST_F(OptionsSheet, ABadWorkingFolderIsRefusedWithTheGeneralPageInFront) {
    // specified says whether radio button 107 is clicked first. The folder "gone" is not created,
    // so its path is well formed but leads nowhere.
    const struct {
        const char* name;
        bool specified;
        std::string path;
        const char* text;
    } cases[] = {
        {"empty", true, "", "Please enter a valid folder."},
        {"missing", true, (folder_ / "gone").string(),
         "The folder you specified doesn't exist. Please select a valid folder."},
        // The check holds also while the default folder is chosen.
        {"missing behind the default", false, (folder_ / "gone").string(),
         "The folder you specified doesn't exist. Please select a valid folder."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoxSeen seen;
        // Neither -1 nor the false below is an expected result, so both checks fail if the handler
        // stops early.
        int pageAfter = -1;
        bool stillOpen = false;
        const bool ok = runSheet([&](QWidget* sheet) {
            if (c.specified) controlOf<QRadioButton>(sheet, 107)->click();
            // setText works on a disabled field too, which lets the last case put a bad path
            // behind the default choice.
            controlOf<QLineEdit>(sheet, 109)->setText(QString::fromStdString(c.path));
            // Moves to Messages before OK. From the General page, index 0 afterwards would not
            // show that the refusal brought that page forward.
            tabsOf(sheet)->setCurrentIndex(1);
            controlOf<QCheckBox>(sheet, 113)->setChecked(false);
            answerNextBox(seen);
            controlOf<QPushButton>(sheet, 1)->click();
            pageAfter = tabsOf(sheet)->currentIndex();
            stillOpen = sheet->isVisible();
            // The refused OK leaves the sheet open, so Cancel is needed for showOptions to return,
            // and it also gives the false answer checked below.
            controlOf<QPushButton>(sheet, 2)->click();
        });
        EXPECT_FALSE(ok);
        EXPECT_EQ(seen.text, c.text);
        EXPECT_EQ(seen.title, "Invalid Folder");
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(pageAfter, 0);
        // No value is stored until the folder passes.
        EXPECT_EQ(SettingsStore::getString("Settings", "UseDefaultWorkingDir", "none"), "none");
        // The switch was changed on the other page, so its absence shows that the refusal holds
        // back both pages' values.
        EXPECT_EQ(SettingsStore::getString("Settings", "bWarnClipDelete", "none"), "none");
    }
}

// The sheet opened from the main window's menus and tool bar.
class OptionsInTheWindow : public ::testing::Test {
protected:
    OptionsInTheWindow() : session("options-window", true) {}
    void SetUp() override { openWindow(); }
    void openWindow() {
        window = std::make_unique<MainWindow>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    QAction* menuItem(int id) {
        auto* item = window->findChild<QAction*>(QStringLiteral("id%1").arg(id));
        // Sends the signal a menu gives when it opens, so that whatever updates the item at that
        // moment has run before a test reads or triggers it.
        for (QMenu* menu : window->findChildren<QMenu*>())
            if (menu->actions().contains(item)) emit menu->aboutToShow();
        return item;
    }
    QAction* toolButton(int id) { return window->findChild<QAction*>(QStringLiteral("tool%1").arg(id)); }

    // Declared before window, so it is built first and destroyed last, and outlives the window
    // that uses it.
    sondel::test::VirtualSession session;
    std::unique_ptr<MainWindow> window;
};

TEST_F(OptionsInTheWindow, AChosenDeviceIsUsedAtTheNextPlay) {
    SettingsStore::setString("Settings", "SoundOutDevice", "[Default Sound Out]");
    // Half a second of tone ends by itself, well inside the 20 second wait below.
    session.addClip(window->project(), session.synth("tone.wav", "44100", "2", {"0.5", "sine", "440"}), 0, 0);
    ASSERT_TRUE(toolButton(6001)->isEnabled());
    test::whenModal([](QWidget* sheet) {
        auto* device = controlOf<QComboBox>(sheet, 103);
        device->setCurrentIndex(device->findText("Virtual Sound Out"));
        controlOf<QPushButton>(sheet, 1)->click();
    });
    // Returns after the sheet has closed, so the new device is already stored when F9 is pressed.
    toolButton(6001)->trigger();
    EXPECT_TRUE(window->isVisible());
    QTest::keyClick(&window->timeline(), Qt::Key_F9);
    ASSERT_TRUE(window->transport().player().isOpen());
    // Runs the event loop until the player closes at the end of the project, so the whole sound is
    // there to compare.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->transport().player().isOpen(); }, 20000));
    // The expected samples come from a mix-down of the same project, so a match shows that the
    // sound went to the chosen device unchanged.
    EXPECT_EQ(session.played(), session.raw16(session.mixdown(window->project(), "mix.wav")));
}

TEST_F(OptionsInTheWindow, TheSwitchesHoldAfterARestart) {
    QAction* item = menuItem(6001);
    ASSERT_TRUE(item->isEnabled());
    test::whenModal([](QWidget* sheet) {
        tabsOf(sheet)->setCurrentIndex(1);
        for (int id : {113, 114, 115}) controlOf<QCheckBox>(sheet, id)->setChecked(false);
        controlOf<QPushButton>(sheet, 1)->click();
    });
    item->trigger();
    ASSERT_TRUE(window->isVisible());
    // Destroys the first window before the second is built. Assigning in openWindow alone would
    // construct the new one while the old still existed. item dies with its window, so the action
    // is looked up again below.
    window.reset();
    openWindow();
    std::vector<bool> shown;
    test::whenModal([&](QWidget* sheet) {
        tabsOf(sheet)->setCurrentIndex(1);
        for (int id : {113, 114, 115}) shown.push_back(controlOf<QCheckBox>(sheet, id)->isChecked());
        controlOf<QPushButton>(sheet, 2)->click();
    });
    menuItem(6001)->trigger();
    // Comparing the whole list also fails if the second sheet never opened, because shown would
    // then be empty.
    EXPECT_EQ(shown, (std::vector<bool>{false, false, false}));
}

TEST_F(OptionsInTheWindow, ANewWorkingFolderClosesTheProgramAfterItsMessage) {
    const std::string folder = sondel::test::freshDir("options-store").string();
    BoxSeen seen;
    test::whenModal([&](QWidget* sheet) {
        controlOf<QRadioButton>(sheet, 107)->click();
        controlOf<QLineEdit>(sheet, 109)->setText(QString::fromStdString(folder));
        // Set inside the sheet's handler, just before OK, so that it answers the message and not
        // the sheet itself.
        answerNextBox(seen);
        controlOf<QPushButton>(sheet, 1)->click();
    });
    // The sheet and the message both run inside this call, so the window's state can be read
    // straight after it.
    menuItem(6001)->trigger();
    EXPECT_EQ(seen.title, "Shut Down Required");
    EXPECT_TRUE(seen.text.startsWith("Sondel will now close because you changed the audio working folder."));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(SettingsStore::getString("Settings", "WorkingFolder", ""), folder);
}

}  // namespace
}  // namespace sondel::ui
