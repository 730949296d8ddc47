/*
 * Runs small jobs through runWithProgress() and checks the dialog from inside them, since that is
 * where it is on show. Each job receives a Progress, which the helpers cast to the dialog to reach
 * its controls by id, and its return value becomes the result of the run. Clicks and timers queued
 * by a job take effect only once the job pumps messages or waits, so they are queued before the
 * call that must notice them.
 */
#include "ui/framework/progress_dialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "ui/framework/dialog_window.h"
#include "ui/framework/modal_driver.h"

namespace sondel::ui {
namespace {

// The reference cast throws std::bad_cast if the job was given some other kind of Progress.
ProgressDialog& dialogOf(Progress& progress) { return dynamic_cast<ProgressDialog&>(progress); }

// Gives null when the control with that id is not a T, so a wrong type shows up like a missing
// control.
template <typename T>
T* control(Progress& progress, int id) {
    return qobject_cast<T*>(findControl(&dialogOf(progress), id));
}

TEST(ProgressDialog, CancelEndsAPumpingJobAndTheParentComesBack) {
    QWidget parent;
    parent.show();
    bool parentDisabledDuring = false;
    bool cancelUsable = false;
    const int result = runWithProgress(
        QStringLiteral("Saving project"),
        [&](Progress& progress) {
            // Sampled while the job runs, because the parent is enabled again by the time
            // runWithProgress() returns.
            parentDisabledDuring = !parent.isEnabled();
            auto* cancel = control<QPushButton>(progress, kIdCancel);
            cancelUsable = cancel && cancel->isEnabled() && dialogOf(progress).isVisible();
            // The click is only queued here. It is delivered by pumpMessages() in the loop below,
            // which has no other way to end.
            QTimer::singleShot(0, cancel, &QPushButton::click);
            for (;;) {
                if (progress.pumpMessages()) return int(kJobCancelled);
            }
        },
        &parent);
    EXPECT_EQ(result, kJobCancelled);
    EXPECT_TRUE(parentDisabledDuring);
    EXPECT_TRUE(cancelUsable);
    EXPECT_TRUE(parent.isEnabled());
}

TEST(ProgressDialog, AJobInsideAJobLeavesTheParentDisabledUntilTheOuterEnds) {
    QWidget parent;
    parent.show();
    // Starts as true, so the final check fails if the outer job never gets to record the state.
    bool enabledAfterInner = true;
    const int result = runWithProgress(
        QStringLiteral("Saving Project"),
        [&](Progress&) {
            runWithProgress(
                QStringLiteral("Loading Track"), [](Progress&) { return int(kJobDone); }, &parent);
            enabledAfterInner = parent.isEnabled();
            return int(kJobDone);
        },
        &parent);
    EXPECT_EQ(result, kJobDone);
    EXPECT_FALSE(enabledAfterInner);
    EXPECT_TRUE(parent.isEnabled());
}

TEST(ProgressDialog, ShowsTitleLinesAndTheTruncatedBar) {
    runWithProgress(
        QStringLiteral("Mixdown"),
        [](Progress& progress) {
            EXPECT_EQ(dialogOf(progress).windowTitle(), QStringLiteral("Mixdown"));
            EXPECT_EQ(dialogOf(progress).objectName(), QStringLiteral("LProgressDialog"));
            EXPECT_EQ(control<QProgressBar>(progress, 102)->value(), 0);
            progress.setLine(0, "Mixing");
            progress.setLine(1, "track.wav");
            EXPECT_EQ(control<QLabel>(progress, 100)->text(), QStringLiteral("Mixing"));
            EXPECT_EQ(control<QLabel>(progress, 101)->text(), QStringLiteral("track.wav"));
            // The percentage is cut, not rounded: 0.999 gives 99.9 and shows 99, and 0.004 gives
            // 0.4 and shows 0. The order also makes the bar go backwards.
            const std::pair<double, int> fractions[] = {{0.999, 99}, {0.5, 50}, {1.0, 100}, {0.004, 0}};
            for (const auto& [fraction, shown] : fractions) {
                progress.setFraction(fraction);
                EXPECT_EQ(control<QProgressBar>(progress, 102)->value(), shown) << fraction;
            }
            EXPECT_NE(control<QLabel>(progress, 199), nullptr);
            return int(kJobDone);
        },
        nullptr);
}

// Owns both ends of a pipe. The read end serves as a handle that is not ready until a byte is
// written to the other end.
struct Pipe {
    Pipe() { EXPECT_EQ(::pipe(fds), 0); }
    ~Pipe() {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    int fds[2];
};

TEST(ProgressDialog, WaitForHandleAnswersSignalledTimeoutOrCancelled) {
    runWithProgress(
        QStringLiteral("Encoding"),
        [](Progress& progress) {
            ProgressDialog& dialog = dialogOf(progress);
            Pipe pipe;
            EXPECT_EQ(dialog.waitForHandle(pipe.fds[0], 20), kWaitTimedOut);
            EXPECT_EQ(::write(pipe.fds[1], "x", 1), 1);
            // The byte written above has not been read, so the read end is ready at once.
            EXPECT_EQ(dialog.waitForHandle(pipe.fds[0], 20), kWaitSignalled);
            bool ready = false;
            QTimer::singleShot(0, [&ready] { ready = true; });
            // Only the timer sets ready, so this wait succeeds only if it processes events while
            // it polls the condition.
            EXPECT_EQ(dialog.waitForHandle([&ready] { return ready; }, 60000), kWaitSignalled);
            EXPECT_FALSE(progress.waitPumping(1));
            QTimer::singleShot(0, control<QPushButton>(progress, kIdCancel), &QPushButton::click);
            // The condition never holds, so the queued Cancel click is what ends this wait ahead
            // of its 60 seconds.
            EXPECT_EQ(dialog.waitForHandle([] { return false; }, 60000), kWaitCancelled);
            EXPECT_FALSE(dialog.isVisible());
            // Cancelling is remembered: this wait reports it without a second click.
            EXPECT_TRUE(progress.waitPumping(60000));
            return int(kJobCancelled);
        },
        nullptr);
}

TEST(ProgressDialog, TaskErrorsShowAWarningTitledError) {
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    runWithProgress(
        QStringLiteral("Import"),
        [&](Progress& progress) {
            // Set up before reportError(), which opens a modal box; the driver's timer fires while
            // that box is open and presses Ok.
            test::whenModal([&](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                title = box->windowTitle();
                icon = box->icon();
                box->button(QMessageBox::Ok)->click();
            });
            dialogOf(progress).reportError(QStringLiteral("The file could not be read."));
            return int(kJobFailed);
        },
        nullptr);
    EXPECT_EQ(title, QStringLiteral("Error"));
    EXPECT_EQ(icon, QMessageBox::Warning);
}

}  // namespace
}  // namespace sondel::ui
