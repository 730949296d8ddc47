/*
 * Checks the fixed fallback measures of a plain widget and the font-based line height of a dialog.
 */
#include "ui/framework/line_height.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QFontMetrics>
#include <QWidget>

namespace sondel::ui {
namespace {

TEST(LineHeight, PlainWindowKeepsTheFallbacks) {
    QWidget window;
    EXPECT_EQ(lineHeight(&window), 10);
    EXPECT_EQ(fourUnitsWidth(&window), 4);
}

TEST(LineHeight, DialogScalesWithItsFont) {
    QDialog dialog;
    QFont big = dialog.font();
    big.setPixelSize(32);
    dialog.setFont(big);
    const QFontMetrics metrics(big);
    // Integer division drops the remainder: a font height of 37 would give 370 / 8 = 46.
    EXPECT_EQ(lineHeight(&dialog), metrics.height() * 10 / 8);
    EXPECT_GT(lineHeight(&dialog), 10);
}

}  // namespace
}  // namespace sondel::ui
