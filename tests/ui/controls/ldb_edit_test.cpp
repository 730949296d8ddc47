/*
 * Checks the level slider in its compact form and in the form used with a text edit. The compact
 * tests drag the thumb, send keypad keys and read back pixels, with expected values that follow
 * from the mapping between x and level over the range -36 to 12. The text tests type into the edit
 * and check both the level and the text that remains. Throughout, a signal spy separates the ways
 * of changing the level that notify from those that stay silent.
 */
#include "ui/controls/ldb_edit.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace sondel::ui {
namespace {

// A compact slider 201 pixels wide: its track runs from x 1 over 199 pixels, so a drag to x gives
// -36 + clamp(x - 1, 0, 199) * 48 / 199.
struct CompactSlider : ::testing::Test {
    CompactSlider() : slider(true) {
        slider.resize(201, 20);
        slider.show();
    }
    // The drag has to begin on the thumb, so its place is asked for each time, as it moves with
    // the level. The release is at the same x as the last move and so adds no further change.
    void dragTo(int x) {
        const QPoint thumb = slider.thumbRect().center();
        QTest::mouseMove(&slider, thumb);
        QTest::mousePress(&slider, Qt::LeftButton, {}, thumb);
        QTest::mouseMove(&slider, QPoint(x, 10));
        QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(x, 10));
    }
    QColor pixel(int x, int y) { return slider.grab().toImage().pixelColor(x, y); }
    LDBEdit slider;
};

struct DragCase {
    int x;
    int level;
};

class SliderDrag : public CompactSlider, public ::testing::WithParamInterface<DragCase> {};

TEST_P(SliderDrag, SetsTheLevelFromXAndNotifies) {
    // -20 is none of the expected levels, so each case is a real change. The spy is made
    // afterwards and counts only the drag, which must notify once.
    slider.setLevel(-20);
    QSignalSpy changed(&slider, &LDBEdit::changed);
    dragTo(GetParam().x);
    EXPECT_EQ(slider.getLevel(), GetParam().level);
    EXPECT_EQ(changed.count(), 1);
}

// The division drops the fraction: x 150 gives 149 * 48 / 199 = 35, so level -1, while x 151 gives
// 150 * 48 / 199 = 36, so level 0. An x outside the track, such as -40 or 600, ends at the nearest
// limit.
INSTANTIATE_TEST_SUITE_P(Ends, SliderDrag,
                         ::testing::Values(DragCase{-40, -36}, DragCase{1, -36}, DragCase{100, -13}, DragCase{150, -1},
                                           DragCase{151, 0}, DragCase{200, 12}, DragCase{600, 12}));

TEST_F(CompactSlider, MovingWithoutTheButtonChangesNothing) {
    QSignalSpy changed(&slider, &LDBEdit::changed);
    QTest::mouseMove(&slider, QPoint(30, 10));
    QTest::mouseMove(&slider, QPoint(180, 10));
    EXPECT_EQ(slider.getLevel(), 0);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(CompactSlider, ShowsTheHandOverTheThumbOnly) {
    QTest::mouseMove(&slider, slider.thumbRect().center());
    EXPECT_EQ(slider.cursor().shape(), Qt::PointingHandCursor);
    // At the starting level 0 the thumb is near x 150, so x 10 is on the track but well away from
    // it.
    QTest::mouseMove(&slider, QPoint(10, 10));
    EXPECT_EQ(slider.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(CompactSlider, KeypadStepsByOneDecibelWithoutNotifying) {
    QSignalSpy changed(&slider, &LDBEdit::changed);
    // The spy is already listening, so the final count of 0 covers setLevel as well as the keys.
    slider.setLevel(11);
    QTest::keyClick(&slider, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(slider.getLevel(), 12);
    // At the upper limit a further step is swallowed; it is not stored up, as the two steps down
    // then lead to 10.
    QTest::keyClick(&slider, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(slider.getLevel(), 12);
    QTest::keyClick(&slider, Qt::Key_Minus, Qt::KeypadModifier);
    QTest::keyClick(&slider, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(slider.getLevel(), 10);
    EXPECT_EQ(changed.count(), 0);
}

// Level -12 ends the green part at x 1 + 24 * 199 / 48 = 100; +6 runs red from the 0 dB x 150 to 174.
TEST_F(CompactSlider, PaintsTheSpecifiedColours) {
    slider.setLevel(-12);
    EXPECT_EQ(pixel(1, 10), QColor(102, 153, 51));    // green outline
    EXPECT_EQ(pixel(50, 10), QColor(153, 204, 102));  // green fill
    // The sampled columns keep clear of the thumb, which covers 94 to 105 at this level and would
    // hide the track's colours.
    EXPECT_EQ(pixel(130, 10), QColor(167, 174, 166));
    EXPECT_EQ(pixel(199, 10), QColor(113, 123, 111));  // right outline of the rest
    slider.setLevel(6);
    EXPECT_EQ(pixel(50, 10), QColor(153, 204, 102));
    EXPECT_EQ(pixel(160, 10), QColor(192, 0, 85));
    EXPECT_EQ(pixel(190, 10), QColor(167, 174, 166));
    slider.setEnabled(false);
    EXPECT_EQ(pixel(50, 10), QColor(128, 128, 128));
    EXPECT_EQ(pixel(190, 10), QColor(128, 128, 128));
}

// The thumb is 12 wide and centred on the value: at -12 the value is at x 100, so its left edge is
// 94. At both ends it is pushed back to stay within columns 1 to 199, so there it is no longer
// centred.
TEST_F(CompactSlider, ThumbSitsOnTheValueInsideTheTrack) {
    slider.setLevel(-12);
    EXPECT_EQ(slider.thumbRect(), QRect(94, 1, 12, 18));
    slider.setLevel(12);
    EXPECT_EQ(slider.thumbRect().right(), 199);
    slider.setLevel(-36);
    EXPECT_EQ(slider.thumbRect().left(), 1);
}

struct TextCase {
    const char* typed;
    int level;
    const char* shown;
};

class SliderText : public ::testing::TestWithParam<TextCase> {};

// Text is read after each key, but it is rewritten only when the level had to be limited. For
// -200, the text -20 is still in range and stays, then the last 0 makes it too low and the edit
// shows -36dB. A minus counts even between digits, so 1-2 gives -12, and text without a number
// gives 0.
TEST_P(SliderText, TypedTextSetsTheLimitedLevel) {
    LDBEdit slider;
    slider.resize(200, 20);
    slider.setLevel(3);
    QSignalSpy changed(&slider, &LDBEdit::changed);
    // With the old text selected, the first key replaces it instead of adding to it.
    slider.edit()->selectAll();
    QTest::keyClicks(slider.edit(), QString::fromLatin1(GetParam().typed));
    EXPECT_EQ(slider.getLevel(), GetParam().level);
    EXPECT_EQ(slider.edit()->text(), QString::fromLatin1(GetParam().shown));
    // Several keys may each change the level, so only a lower bound is certain.
    EXPECT_GE(changed.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Parsing, SliderText,
                         ::testing::Values(TextCase{"-200", -36, "-36dB"}, TextCase{"-7dB", -7, "-7dB"},
                                           TextCase{"99", 12, "12dB"}, TextCase{"x", 0, "x"},
                                           TextCase{"1-2", -12, "1-2"}, TextCase{"--", -36, "-36dB"}));

TEST(LDBEditText, SetLevelLimitsAndShowsTheValue) {
    LDBEdit slider;
    const std::pair<int, const char*> cases[] = {{-50, "-36dB"}, {-36, "-36dB"}, {0, "0dB"}, {20, "12dB"}};
    for (const auto& [level, shown] : cases) {
        slider.setLevel(level);
        EXPECT_EQ(slider.edit()->text(), QString::fromLatin1(shown)) << level;
    }
    // The last case asked for 20, so the stored level is limited too and not just the text.
    EXPECT_EQ(slider.getLevel(), 12);
    EXPECT_EQ(levelText(-127), QStringLiteral("--dB"));
}

TEST(LDBEditText, EditSitsLeftOfTheTrack) {
    LDBEdit slider;
    slider.resize(200, 22);
    slider.show();
    // The edit is made wide enough for a sign, two digits and the unit, plus 2 pixels. It fills x
    // 1 to editWidth, and the track starts at editWidth + 2, which leaves one free column between
    // them.
    const int editWidth = QFontMetrics(slider.edit()->font()).horizontalAdvance(QStringLiteral("-00dB")) + 2;
    EXPECT_EQ(slider.edit()->geometry(), QRect(1, 1, editWidth, 20));
    EXPECT_EQ(slider.track().left, editWidth + 2);
    EXPECT_EQ(slider.edit()->objectName(), QStringLiteral("id100"));
}

TEST(LDBEditText, FocusGoesToTheEditWithTheTextSelected) {
    QWidget window;
    auto* slider = new LDBEdit(false, &window);
    slider->resize(200, 20);
    slider->setLevel(-5);
    window.show();
    window.activateWindow();
    // A widget has the keyboard focus only in the active window, so the focus checks below would
    // fail without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    slider->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(slider->edit()->hasFocus());
    EXPECT_EQ(slider->edit()->selectedText(), QStringLiteral("-5dB"));
    slider->setEnabled(false);
    EXPECT_FALSE(slider->edit()->isEnabled());
}

}  // namespace
}  // namespace sondel::ui
