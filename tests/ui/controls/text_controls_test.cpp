// Prompt edits and hyperlink statics.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "ui/controls/hyperlink_static.h"
#include "ui/controls/prompt_edit.h"

namespace sondel::ui {
namespace {

// Two edits share a window so that focus can be moved away from the one with the prompt. The other
// edit takes the focus before the prompt is set, so each test starts with the prompt showing.
struct Prompted : ::testing::Test {
    Prompted() {
        edit = new QLineEdit(&window);
        other = new QLineEdit(&window);
        other->move(0, 40);
        window.show();
        window.activateWindow();
        // ASSERT_TRUE cannot be used in a constructor, so a failure here is recorded and the test
        // goes on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        other->setFocus();
        prompt = setPrompt(edit, QStringLiteral("Search"));
    }
    QWidget window;
    QLineEdit* edit;
    QLineEdit* other;
    PromptEdit* prompt;
};

TEST_F(Prompted, ShowsWhileEmptyAndUnfocusedAndReadsAsEmpty) {
    EXPECT_TRUE(prompt->promptActive());
    // The prompt is drawn as placeholder text and is never part of the edit's text, so readers of
    // the edit do not mistake it for input.
    EXPECT_EQ(edit->text(), QString());
    EXPECT_EQ(edit->placeholderText(), QStringLiteral("Search"));
    EXPECT_EQ(edit->palette().color(QPalette::PlaceholderText), QColor(117, 117, 117));
    edit->setFocus();
    EXPECT_FALSE(prompt->promptActive());
    QTest::keyClicks(edit, QStringLiteral("drums"));
    other->setFocus();
    EXPECT_FALSE(prompt->promptActive());
    EXPECT_EQ(edit->text(), QStringLiteral("drums"));
    // Emptying the text from code brings the prompt back without any change of focus.
    edit->setText(QString());
    EXPECT_TRUE(prompt->promptActive());
    // Visiting the edit without typing must leave the prompt as it was.
    edit->setFocus();
    other->setFocus();
    EXPECT_TRUE(prompt->promptActive());
}

TEST(Hyperlink, UnderlinedBlueWithAHandAndItsTarget) {
    QLabel label(QStringLiteral("https://example.org/"));
    // Without a second argument the label's own text is the target; a label with a descriptive
    // caption is given its target separately, as below.
    HyperlinkStatic* byText = makeHyperlink(&label);
    EXPECT_TRUE(label.font().underline());
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0, 0, 192));
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(byText->target(), QStringLiteral("https://example.org/"));
    QLabel named(QStringLiteral("Visit the web site"));
    EXPECT_EQ(makeHyperlink(&named, QStringLiteral("https://example.org/news"))->target(),
              QStringLiteral("https://example.org/news"));
}

}  // namespace
}  // namespace sondel::ui
