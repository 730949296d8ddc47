/*
 * Exercises the balloon that inputError() shows for a control found by its id. The fixture opens
 * an active dialog with two edits, and its tests check focus, texts, position and how a key or a
 * click ends the balloon. The last test puts the control on the second page of a property sheet
 * and expects that page to become current. InputErrorBalloon::current() is shared by the tests and
 * is null while no balloon is up.
 */
#include "ui/framework/input_error.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "ui/framework/dialog_window.h"
#include "ui/framework/property_sheet.h"

namespace sondel::ui {
namespace {

QStringList textsOf(const QWidget* balloon) {
    QStringList texts;
    // Labels without text are skipped, so the caller compares only what the user can read.
    for (const QLabel* label : balloon->findChildren<QLabel*>())
        if (!label->text().isEmpty()) texts << label->text();
    return texts;
}

struct Balloon : ::testing::Test {
    Balloon() {
        edit = new QLineEdit(&dialog);
        setControlId(edit, 1005);
        edit->setGeometry(20, 30, 100, 24);
        other = new QLineEdit(&dialog);
        other->setGeometry(20, 70, 100, 24);
        dialog.resize(200, 120);
        dialog.show();
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        // Focus starts on the other edit, so a later hasFocus() on the first one shows that
        // inputError() moved it.
        other->setFocus();
    }
    DialogWindow dialog;
    QLineEdit* edit;
    QLineEdit* other;
};

TEST_F(Balloon, FocusesTheControlAndPointsUnderItsCentreUntilTheNextKey) {
    inputError(&dialog, 1005, QStringLiteral("Please enter a number."), QStringLiteral("Invalid value"));
    InputErrorBalloon* balloon = InputErrorBalloon::current();
    ASSERT_NE(balloon, nullptr);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_TRUE(balloon->isVisible());
    EXPECT_LE(balloon->width(), 300);
    const QStringList texts{QStringLiteral("Invalid value"), QStringLiteral("Please enter a number.")};
    EXPECT_EQ(textsOf(balloon), texts);
    // The edit is 100 wide and 24 high, so (50, 26) is its horizontal centre, two pixels below its
    // height.
    EXPECT_EQ(InputErrorBalloon::anchorOf(edit), edit->mapToGlobal(QPoint(50, 26)));
    EXPECT_TRUE(balloon->geometry().contains(InputErrorBalloon::anchorOf(edit)));
    QTest::keyClick(edit, Qt::Key_A);
    // Deferred deletions normally wait for an event loop, so they are delivered here before
    // current() is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(InputErrorBalloon::current(), nullptr);
}

TEST_F(Balloon, AClickEndsItAndAnUnknownIdShowsNothing) {
    inputError(&dialog, 1005, QStringLiteral("Too long."), QStringLiteral("Name"));
    ASSERT_NE(InputErrorBalloon::current(), nullptr);
    QTest::mouseClick(other, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(InputErrorBalloon::current(), nullptr);
    // No control carries id 4242, so current() stays null after the earlier balloon has gone.
    inputError(&dialog, 4242, QStringLiteral("Too long."), QStringLiteral("Name"));
    EXPECT_EQ(InputErrorBalloon::current(), nullptr);
}

TEST(BalloonInSheet, MakesThePageOfTheControlCurrent) {
    PropertySheet sheet(QStringLiteral("Options"));
    auto* first = new DialogWindow;
    auto* second = new DialogWindow;
    sheet.addPage(first, QStringLiteral("General"));
    sheet.addPage(second, QStringLiteral("Folders"));
    auto* edit = new QLineEdit(second);
    setControlId(edit, 1201);
    sheet.show();
    inputError(&sheet, 1201, QStringLiteral("The folder does not exist."), QStringLiteral("Folder"));
    EXPECT_EQ(sheet.currentPage(), second);
    ASSERT_NE(InputErrorBalloon::current(), nullptr);
    InputErrorBalloon::current()->close();
}

}  // namespace
}  // namespace sondel::ui
