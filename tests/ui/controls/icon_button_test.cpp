/*
 * Checks icon buttons by the pixels they paint and the signals they send. A fixture shows two
 * buttons side by side in one window, so that the hover can pass from one to the other, and it
 * clears the hot button afterwards because that state lives outside the fixture. The colour tests
 * grab a button afresh after each change of state, while the press test listens to the object that
 * subclassPress returns. The image test stands apart and loads files into a button that has no
 * window.
 */
#include "ui/controls/icon_button.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "test_support.h"
#include "ui/controls/button_hover.h"
#include "ui/framework/dialog_window.h"

namespace sondel::ui {
namespace {

struct Buttons : ::testing::Test {
    Buttons() {
        for (int i = 0; i < 2; ++i) {
            // The window is the parent and deletes the buttons, so the fixture only keeps plain
            // pointers to them.
            buttons[i] = new IconButton(IconButton::Layout::Centred, &window);
            // The buttons start at x 10 and x 50 and are 32 wide, which leaves a gap of 8 between
            // them.
            buttons[i]->setGeometry(10 + 40 * i, 10, 32, 28);
            setControlId(buttons[i], 1020 + i);
        }
        window.resize(100, 50);
        window.show();
    }
    // This body runs before the window member destroys its child buttons, so the hot button is
    // given up while it still exists and the next test starts with none.
    ~Buttons() override { clearHotButton(); }
    QColor pixel(IconButton* button, int x, int y) { return button->grab().toImage().pixelColor(x, y); }
    QWidget window;
    IconButton* buttons[2];
};

// Row 14 is halfway down the 28 rows, away from the corners. The hot colour lies one pixel inside
// the outline, at x 1 and x 30, while x 31 keeps the outline's grey.
TEST_F(Buttons, HoverMakesOneHotButtonWithAHand) {
    subclassHover(buttons[0]);
    subclassHover(buttons[1]);
    EXPECT_EQ(buttons[0]->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(buttons[0], QPoint(5, 5));
    EXPECT_EQ(hotButton(), buttons[0]);
    EXPECT_EQ(pixel(buttons[0], 1, 14), QColor(245, 184, 0));
    EXPECT_EQ(pixel(buttons[0], 30, 14), QColor(245, 184, 0));
    EXPECT_EQ(pixel(buttons[0], 31, 14), QColor(129, 130, 135));
    QTest::mouseMove(buttons[1], QPoint(5, 5));
    EXPECT_EQ(hotButton(), buttons[1]);
    EXPECT_NE(pixel(buttons[0], 1, 14), QColor(245, 184, 0));
    clearHotButton();
    EXPECT_EQ(hotButton(), nullptr);
    EXPECT_NE(pixel(buttons[1], 1, 14), QColor(245, 184, 0));
}

TEST_F(Buttons, OutlineShowsRaisedOrPressed) {
    EXPECT_EQ(pixel(buttons[0], 0, 14), QColor(129, 130, 135));
    buttons[0]->setPressedLook(true);
    EXPECT_EQ(pixel(buttons[0], 0, 14), QColor(209, 209, 209));
    buttons[0]->setPressedLook(false);
    // The button is still held during the grab below, so the pressed outline here comes from the
    // mouse and not from setPressedLook, which was just switched off.
    QTest::mousePress(buttons[0], Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(pixel(buttons[0], 0, 14), QColor(209, 209, 209));
    QTest::mouseRelease(buttons[0], Qt::LeftButton, {}, QPoint(10, 10));
}

// The raised face runs from the face colour x 1.05 at the top row to x 0.87 at the bottom row: over
// 28 rows, row 2 has x 1.0367 and row 25 x 0.8833.
TEST_F(Buttons, RaisedFaceIsAVerticalGradient) {
    QPalette palette = buttons[0]->palette();
    palette.setColor(QPalette::Button, QColor(200, 100, 20));
    buttons[0]->setPalette(palette);
    const QImage image = buttons[0]->grab().toImage();
    // Each channel is cut to a whole number, not rounded: 100 x 1.0367 = 103.67 gives 103 and 20 x
    // 1.0367 = 20.7 gives 20.
    EXPECT_EQ(image.pixelColor(16, 2), QColor(207, 103, 20));
    EXPECT_EQ(image.pixelColor(16, 25), QColor(176, 88, 17));
    buttons[0]->setPressedLook(true);
    // Row 25 of a pressed face has the colour x 1.05: 200 gives 210, 100 gives 105 and 20 gives
    // 21.
    EXPECT_EQ(buttons[0]->grab().toImage().pixelColor(16, 25), QColor(210, 105, 21));
}

TEST_F(Buttons, HeldButtonReportsDownAndUpAndEnterClicks) {
    ButtonHover* press = subclassPress(buttons[0]);
    QSignalSpy commands(press, &ButtonHover::command);
    QSignalSpy clicks(buttons[0], &QAbstractButton::clicked);
    QTest::mousePress(buttons[0], Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(buttons[0], Qt::LeftButton, {}, QPoint(10, 10));
    // Press and release are sent apart so that isDown() can be read while Return is held.
    QTest::keyPress(buttons[0], Qt::Key_Return);
    EXPECT_TRUE(buttons[0]->isDown());
    QTest::keyRelease(buttons[0], Qt::Key_Return);
    ASSERT_EQ(commands.count(), 4);
    const int codes[] = {kButtonDownCode, kButtonUpCode, kButtonDownCode, kButtonUpCode};
    for (int i = 0; i < 4; ++i) {
        // Each command carries the control id first and the code second; the mouse pair comes
        // before the Return pair.
        EXPECT_EQ(commands[i][0].toInt(), 1020);
        EXPECT_EQ(commands[i][1].toInt(), codes[i]);
    }
    EXPECT_EQ(clicks.count(), 2);
}

TEST(ButtonImages, MissingFilesLeaveNoImageAndGreyIsMasked) {
    IconButton button;
    setIconImage(&button, QStringLiteral("/nonexistent/icon.png"));
    EXPECT_TRUE(button.icon().isNull());
    setBitmapImage(&button, QStringLiteral("/nonexistent/bitmap.bmp"));
    EXPECT_TRUE(button.icon().isNull());
    const auto path = test::freshDir("button_images") / "bitmap.bmp";
    QImage bitmap(4, 4, QImage::Format_RGB32);
    bitmap.fill(QColor(192, 192, 192));
    bitmap.setPixelColor(1, 1, QColor(10, 20, 30));
    ASSERT_TRUE(bitmap.save(QString::fromStdString(path.string())));
    setBitmapImage(&button, QString::fromStdString(path.string()));
    // Asking for the bitmap's own size avoids scaling, so single pixels can be compared: the 192
    // grey becomes transparent and the one other pixel keeps its colour.
    const QImage shown = button.icon().pixmap(4, 4).toImage();
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0);
    EXPECT_EQ(shown.pixelColor(1, 1), QColor(10, 20, 30));
}

}  // namespace
}  // namespace sondel::ui
