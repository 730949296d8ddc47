// The window as a screen reader reads it: every control named, track controls carrying the track's
// name as it is renamed, the dB slider's level exposed as its value, Tab reaching each dialog's controls.
#include "ui/framework/accessible_names.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAccessibleValueInterface>
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <functional>
#include <memory>

#include "commands/command_ids.h"
#include "test_support.h"
#include "ui/dialogs/effect_chain_dialog.h"
#include "ui/dialogs/fade_point_dialog.h"
#include "ui/dialogs/options_dialog.h"
#include "ui/dialogs/recording_options_dialog.h"
#include "ui/dialogs/text_edit_dialog.h"
#include "ui/framework/accessibility_checks.h"
#include "ui/framework/modal_driver.h"
#include "ui/main_window/main_window.h"
#include "ui/timeline/clip_window.h"
#include "ui/timeline/mix_window.h"
#include "ui/timeline/track_header.h"
#include "ui/timeline/track_header_layout.h"

namespace sondel::ui {
namespace {

using ::testing::IsEmpty;

// A single "&" marks a shortcut letter and is dropped, while "&&" stands for one real ampersand:
// "Save && Close" becomes "Save & Close". Outer spaces go as well, and the track's name is put in
// front with one space.
TEST(SpokenCaption, DropsMnemonicsAndTheClosingColon) {
    EXPECT_EQ(spokenCaption(QStringLiteral("&Bitrate:")), "Bitrate");
    EXPECT_EQ(spokenCaption(QStringLiteral("Save && Close")), "Save & Close");
    EXPECT_EQ(spokenCaption(QStringLiteral(" Play Vol ")), "Play Vol");
    EXPECT_EQ(trackControlName(QStringLiteral("Voice"), QStringLiteral("Play Vol")), "Voice Play Vol");
}

TEST(NameUnnamedControls, TakesLabelsAndTipsAndLeavesShownTextToBeReadLive) {
    QWidget window;
    auto* caption = new QLabel(QStringLiteral("&Title:"), &window);
    auto* title = new QLineEdit(&window);
    // The buddy link ties the caption to the field, and the field's name comes from it: "&Title:"
    // gives "Title".
    caption->setBuddy(title);
    auto* display = new QLabel(QStringLiteral("0:00:05.00"), &window);
    display->setToolTip(QStringLiteral("File Length"));
    auto* ok = new QPushButton(QStringLiteral("&OK"), &window);
    // This button has both a caption and a tip. The tip must not become its name, or the caption
    // would no longer be read.
    ok->setToolTip(QStringLiteral("Accept"));
    auto* icon = new QPushButton(&window);
    icon->setToolTip(QStringLiteral("Zoom In"));
    auto* level = new LDBEdit(false, &window);
    level->setToolTip(QStringLiteral("Master volume"));
    auto* bare = new QLineEdit(&window);
    nameUnnamedControls(&window);
    EXPECT_EQ(title->accessibleName(), "Title");
    EXPECT_EQ(icon->accessibleName(), "Zoom In");
    EXPECT_EQ(level->accessibleName(), "Master volume");
    // The edit inside the level control is a widget of its own to a reader, so it needs the name
    // too.
    EXPECT_EQ(level->edit()->accessibleName(), "Master volume");
    // What shows its own text is read by it, so that a changed caption or value is read as it is.
    EXPECT_EQ(display->accessibleName(), "");
    EXPECT_EQ(ok->accessibleName(), "");
    ok->setText(QStringLiteral("&Close"));
    // No name was set on the button, so Qt's interface answers with the current caption less its
    // mnemonic. A stored "OK" would have hidden the change.
    EXPECT_EQ(spokenName(ok), "Close");
    EXPECT_EQ(bare->accessibleName(), "");  // nothing to name it by: the walk above finds such controls
}

class ReadMainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Every track header uses the same control ids, so the search starts at the header of the
    // wanted track and not at the window.
    QWidget* headerControl(int track, int id) { return findControl(window.timeline().trackHeaderAt(track), id); }
    MainWindow window;
};

TEST_F(ReadMainWindow, EveryControlWithTracksAndAClipIsNamed) {
    if (!sondel::test::haveProgram("sox")) GTEST_SKIP() << "needs sox";
    const std::string tone = (sondel::test::freshDir("a11y") / "tone.wav").string();
    ASSERT_TRUE(sondel::test::synthWav(tone, 22050, 1, {"0.5", "sine", "330"}));
    window.handleArguments({"sondel", tone});
    // The clip may arrive only after events have been handled, so the event loop runs until the
    // project holds it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.project().clipCount() == 1; }));
    EXPECT_THAT(unnamedControls(&window), IsEmpty());
    ClipWindow* clip = window.timeline().clipWindows().front();
    EXPECT_EQ(spokenName(clip), QString::fromStdString(clip->clip().name));
    const Track& track = window.timeline().trackHeaderAt(0)->track();
    EXPECT_EQ(spokenName(window.timeline().trackHeaderAt(0)), QString::fromStdString(track.name));

    // Rename Clip, as the user gives it: the clip window is read by its new name.
    window.timeline().selectClip(&clip->clip(), true);
    // Set before trigger() because the rename dialog opens inside that call. accept() ends it as
    // OK does.
    test::whenModal([](QWidget* dialog) {
        dialog->findChild<QLineEdit*>()->setText(QStringLiteral("Chorus take"));
        qobject_cast<QDialog*>(dialog)->accept();
    });
    QAction* rename = window.findChild<QAction*>(QStringLiteral("id%1").arg(command::kRenameClip));
    ASSERT_NE(rename, nullptr);
    // Opens the menu in effect, so that the action's state is brought up to date for the new
    // selection before it is triggered.
    for (QMenu* menu : window.findChildren<QMenu*>())
        if (menu->actions().contains(rename)) emit menu->aboutToShow();
    rename->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return clip->clip().name == "Chorus take"; }));
    // The project's name and the name a reader gets are waited for separately, so a failure tells
    // which of the two did not change.
    EXPECT_TRUE(QTest::qWaitFor([&] { return spokenName(clip) == "Chorus take"; }));
}

TEST_F(ReadMainWindow, TrackControlsCarryTheTrackNameThroughARename) {
    auto* name = static_cast<QLineEdit*>(headerControl(0, kNameEditId));
    // With the old name selected, the first typed letter replaces it and the result is exactly
    // "Voice".
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Voice"));
    // No Enter is sent and the focus does not move, so the track must take the name while it is
    // being typed. The spoken names below depend on it.
    ASSERT_EQ(window.timeline().trackHeaderAt(0)->track().name, "Voice");
    EXPECT_EQ(spokenName(headerControl(0, kVolumeEditId)), "Voice Play Vol");
    EXPECT_EQ(spokenName(static_cast<LDBEdit*>(headerControl(0, kVolumeEditId))->edit()), "Voice Play Vol");
    EXPECT_EQ(spokenName(headerControl(0, kPanBarId)), "Voice Pan");
    EXPECT_EQ(spokenName(headerControl(0, kRecordLevelEditId)), "Voice Rec Level");
    EXPECT_EQ(spokenName(headerControl(0, kMuteButtonId)), "Voice Mute");
    EXPECT_EQ(spokenName(window.timeline().trackHeaderAt(0)), "Voice");
    // A name set from the project (undo, a loaded file) renames the controls too.
    window.timeline().trackHeaderAt(0)->track().name = "Drums";
    // The name was written straight to the track, past the edit field, so the header has to be
    // told to read it again.
    window.timeline().trackHeaderAt(0)->refreshFromTrack();
    EXPECT_EQ(spokenName(headerControl(0, kVolumeEditId)), "Drums Play Vol");
    // Other tracks keep their own names.
    EXPECT_NE(spokenName(headerControl(1, kVolumeEditId)), "Drums Play Vol");
}

TEST(LevelSliderValue, IsTheLevelAndTakesAValueAsTheUser) {
    LDBEdit slider;
    // A negative level shows that the interface gives the level itself, not a percentage or a
    // slider position.
    slider.setLevel(-7);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&slider);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::Slider);
    QAccessibleValueInterface* value = face->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toInt(), -7);
    EXPECT_EQ(value->minimumValue().toInt(), slider.minimum());
    EXPECT_EQ(value->maximumValue().toInt(), slider.maximum());
    // The spoken value has to be the same text that the edit field shows.
    EXPECT_EQ(face->text(QAccessible::Value), slider.edit()->text());
    // Created after setLevel, so it counts only what setCurrentValue causes.
    QSignalSpy changed(&slider, &LDBEdit::changed);
    value->setCurrentValue(99);  // limited to the range, as a drag would be
    EXPECT_EQ(slider.getLevel(), slider.maximum());
    // One signal for the limited value: setting 99 must not report once for the request and again
    // for the correction.
    EXPECT_EQ(changed.count(), 1);
}

TEST(LevelMeterValue, IsTheLoudestChannel) {
    LDBDisplay meter;
    // The bytes hold signed levels. -20 is stored as 236, which would be the loudest if read as
    // unsigned; read as signed, the order is -20, 2, 3 and the meter's value is 3.
    const std::uint8_t levels[] = {2, static_cast<std::uint8_t>(-20), 3};
    meter.setLevels(levels);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&meter);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::ProgressBar);
    ASSERT_NE(face->valueInterface(), nullptr);
    EXPECT_EQ(face->valueInterface()->currentValue().toInt(), 3);
}

// What the dialogs are opened on. They are given references to these members, so a Dialogs must
// outlive the dialog made from it.
struct Dialogs {
    Clip clip;
    FadePoint point;
    RecordInput input;
    EffectChain chain;
};

// The chain dialog showing the panel of each kind of effect in turn, the last one added.
std::unique_ptr<DialogWindow> chainWithEffect(Dialogs& d, int kind) {
    auto dialog = std::make_unique<EffectChainDialog>(nullptr);
    // The chain has to be open before an effect is added to it. The menu's actions are taken by
    // position, so kind must be below their number; the table uses 0 to 4.
    dialog->openOn(d.chain);
    dialog->addMenu()->actions().at(kind)->trigger();
    return dialog;
}

// Holds a way to make the dialog and not the dialog itself: the table is built before main() runs,
// and Qt allows no widget before the QApplication exists.
struct ReadDialog {
    const char* name;
    std::function<std::unique_ptr<DialogWindow>(Dialogs&)> make;
};

// Each name also becomes part of a test name, so it must be unique and keep to letters, digits and
// underscores. The two option pages stand here on their own, without the sheet around them.
const ReadDialog kDialogs[] = {
    {"options_general", [](Dialogs&) { return std::make_unique<OptionsGeneralPage>(); }},
    {"options_messages", [](Dialogs&) { return std::make_unique<OptionsMessagesPage>(); }},
    {"effect_chain", [](Dialogs&) { return std::make_unique<EffectChainDialog>(nullptr); }},
    {"effect_panel_0", [](Dialogs& d) { return chainWithEffect(d, 0); }},
    {"effect_panel_1", [](Dialogs& d) { return chainWithEffect(d, 1); }},
    {"effect_panel_2", [](Dialogs& d) { return chainWithEffect(d, 2); }},
    {"effect_panel_3", [](Dialogs& d) { return chainWithEffect(d, 3); }},
    {"effect_panel_4", [](Dialogs& d) { return chainWithEffect(d, 4); }},
    {"fade_point", [](Dialogs& d) { return std::make_unique<FadePointDialog>(d.clip, d.point, nullptr); }},
    {"recording_options", [](Dialogs& d) { return std::make_unique<RecordingOptionsDialog>(d.input, nullptr); }},
    {"text_edit",
     [](Dialogs&) { return std::make_unique<TextEditDialog>(QStringLiteral("Name:"), QStringLiteral("x"), nullptr); }},
};

class ReadDialogs : public ::testing::TestWithParam<ReadDialog> {};

TEST_P(ReadDialogs, EveryControlIsNamedAndReachedByTab) {
    // Declared before dialog so that it is destroyed after it.
    Dialogs data;
    std::unique_ptr<DialogWindow> dialog = GetParam().make(data);
    // A window's spoken name comes from its title. A page has none outside its sheet, so an
    // untitled window takes its table name here, while a dialog with a title keeps it.
    dialog->setWindowTitle(dialog->windowTitle().isEmpty() ? QString::fromUtf8(GetParam().name)
                                                           : dialog->windowTitle());
    // The dialog is shown with plain show(), so its setup is run by hand first; the controls must
    // exist before they are checked.
    dialog->initialiseOnce();
    dialog->show();
    // tabMisses sends real key presses and needs an active window, so the dialog must be on screen
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    EXPECT_FALSE(spokenName(dialog.get()).isEmpty());
    EXPECT_THAT(unnamedControls(dialog.get()), IsEmpty());
    EXPECT_THAT(tabMisses(dialog.get()), IsEmpty());
}

// The last argument names each case after its entry, giving for example
// Windows/ReadDialogs.EveryControlIsNamedAndReachedByTab/fade_point in place of a number.
INSTANTIATE_TEST_SUITE_P(Windows, ReadDialogs, ::testing::ValuesIn(kDialogs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sondel::ui
