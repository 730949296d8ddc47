/*
 * Checks the message boxes behind the prompts by answering them automatically. A test first calls
 * answerNextBox(), then the prompt; while the box is open, the driver copies its properties into a
 * SeenBox and presses the chosen button, which lets the prompt return. The test then compares both
 * the returned answer and the recorded box. This order is needed because the prompt does not
 * return until its box is answered.
 */
#include "ui/framework/qt_prompts.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QMessageBox>

#include "ui/framework/modal_driver.h"

namespace sondel::ui {
namespace {

// Holds copies of a box's properties, so that they can be checked after the box has closed.
struct SeenBox {
    QString title, text, checkText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Records the box that opens, optionally clicks its check box, then presses a button.
void answerNextBox(SeenBox& seen, QMessageBox::StandardButton press, bool toggleCheck = false) {
    // The callback runs after this function has returned, so the press and toggle values are
    // copied. The caller's SeenBox is held by reference and must live until the box is answered.
    test::whenModal([&seen, press, toggleCheck](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        // A box without a check box is recorded with an empty checkText.
        seen = {box->windowTitle(), box->text(), box->checkBox() ? box->checkBox()->text() : QString(), box->icon(),
                box->standardButtons()};
        // The check box is clicked before the button, because the button ends the box. Toggling
        // requires a box that has one.
        if (toggleCheck) box->checkBox()->click();
        box->button(press)->click();
    });
}

// One run of the checked question: the starting state, what the user does, and the expected
// result. The expected check state is initial flipped by toggle, whichever button is pressed.
struct CheckCase {
    bool initial;
    bool toggle;
    QMessageBox::StandardButton press;
    bool yes;
    bool checked;
};

class AskWithCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(AskWithCheck, ReturnsTheAnswerAndTheFinalCheckState) {
    const CheckCase c = GetParam();
    SeenBox seen;
    answerNextBox(seen, c.press, c.toggle);
    const CheckedAnswer answer =
        askWithCheck(nullptr, QStringLiteral("Delete the selected clip?"), QStringLiteral("Sondel"),
                     QStringLiteral("Please do not show this message in future"), c.initial);
    EXPECT_EQ(answer.yes, c.yes);
    EXPECT_EQ(answer.checked, c.checked);
    EXPECT_EQ(seen.title, QStringLiteral("Sondel"));
    EXPECT_EQ(seen.text, QStringLiteral("Delete the selected clip?"));
    EXPECT_EQ(seen.checkText, QStringLiteral("Please do not show this message in future"));
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
}

// Covers the four pairs of initial and toggle. For example, true with a toggle ends unchecked,
// while true without one stays checked even though the answer is No.
INSTANTIATE_TEST_SUITE_P(States, AskWithCheck,
                         ::testing::Values(CheckCase{false, false, QMessageBox::Yes, true, false},
                                           CheckCase{false, true, QMessageBox::No, false, true},
                                           CheckCase{true, false, QMessageBox::No, false, true},
                                           CheckCase{true, true, QMessageBox::Yes, true, false}));

TEST(QtPrompts, BoxesCarryTheirTextsIconsAndButtons) {
    QtPrompts prompts(nullptr);
    SeenBox seen;
    answerNextBox(seen, QMessageBox::Ok);
    prompts.message("The file could not be read.", "Load Error", PromptIcon::Error);
    EXPECT_EQ(seen.title, QStringLiteral("Load Error"));
    EXPECT_EQ(seen.text, QStringLiteral("The file could not be read."));
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, QMessageBox::Ok);

    answerNextBox(seen, QMessageBox::No);
    EXPECT_FALSE(prompts.askYesNo("Replace it?", "Sondel"));
    EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);

    const std::pair<QMessageBox::StandardButton, PromptAnswer> answers[] = {
        {QMessageBox::Yes, PromptAnswer::Yes},
        {QMessageBox::No, PromptAnswer::No},
        {QMessageBox::Cancel, PromptAnswer::Cancel}};
    // The driver acts on one box only, so it is armed again for each answer.
    for (const auto& [press, expected] : answers) {
        answerNextBox(seen, press);
        EXPECT_EQ(prompts.askYesNoCancel("Save the changes?", "Sondel"), expected);
        EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    }

    // The flag is both input and output: it starts false, and one click on the check box brings it
    // back true.
    bool checked = false;
    answerNextBox(seen, QMessageBox::Yes, true);
    EXPECT_TRUE(prompts.askWithCheck("Delete?", "Sondel", "Please do not show this message again.", checked));
    EXPECT_TRUE(checked);
}

}  // namespace
}  // namespace sondel::ui
