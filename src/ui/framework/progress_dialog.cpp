/*
 * Shows progress for a job that runs on the user-interface thread, so the window reacts only while
 * the job pumps. runWithProgress disables the parent, hands the dialog to the job as its Progress
 * and restores the parent afterwards. The job pumps once with pumpMessages or waits in a nested
 * event loop. Cancelling sets a flag that is never reset and wakes a running wait; the job itself
 * must notice the answer and return.
 */
#include "ui/framework/progress_dialog.h"

#include <poll.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "ui/framework/dialog_window.h"

namespace sondel::ui {

namespace {

constexpr int kReadyPollMs = 10;

}  // namespace

ProgressDialog::ProgressDialog(const QString& title, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("LProgressDialog"));
    setWindowTitle(title);
    auto* layout = new QGridLayout(this);
    for (int line = 0; line < 2; ++line) {
        lines_[line] = new QLabel(this);
        setControlId(lines_[line], 100 + line);
        layout->addWidget(lines_[line], line, 0, 1, 2);
    }
    bar_ = new QProgressBar(this);
    setControlId(bar_, 102);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    layout->addWidget(bar_, 2, 0, 1, 2);
    auto* status = new QLabel(this);
    setControlId(status, 199);
    layout->addWidget(status, 3, 0);
    auto* cancelButton = new QPushButton(tr("Cancel"), this);
    setControlId(cancelButton, kIdCancel);
    connect(cancelButton, &QPushButton::clicked, this, &ProgressDialog::cancel);
    layout->addWidget(cancelButton, 3, 1);
    layout->setColumnStretch(0, 1);
    setMinimumWidth(340);
}

void ProgressDialog::setLine(int line, const std::string& text) {
    if (line == 0 || line == 1) lines_[line]->setText(QString::fromStdString(text));
}

void ProgressDialog::setFraction(double fraction) {
    // Truncates, so 0.999 shows 99 and the bar is not full before the work is. Results outside 0
    // to 100 are clamped.
    bar_->setValue(std::clamp(static_cast<int>(std::trunc(fraction * 100)), 0, 100));
}

bool ProgressDialog::pumpMessages() {
    QCoreApplication::processEvents();
    return cancelled_;
}

bool ProgressDialog::waitPumping(int ms) {
    // The condition never holds, so this waits the full time unless cancelled; true means
    // cancelled.
    return waitForHandle([] { return false; }, ms) == kWaitCancelled;
}

int ProgressDialog::waitForHandle(const std::function<bool()>& ready, int ms) {
    // Cancelling takes precedence over readiness, both here and after the loop.
    if (cancelled_) return kWaitCancelled;
    if (ready()) return kWaitSignalled;
    QEventLoop loop;
    QTimer poll;
    bool isReady = false;
    // The loop is the context object, so this connection ends with it and the captured locals are
    // not used after the return.
    connect(&poll, &QTimer::timeout, &loop, [&] {
        if ((isReady = ready())) loop.quit();
    });
    // A negative time counts as 0, which ends the loop at its first timer pass.
    QTimer::singleShot(std::max(ms, 0), &loop, &QEventLoop::quit);
    connect(this, &ProgressDialog::cancelRequested, &loop, &QEventLoop::quit);
    poll.start(kReadyPollMs);
    loop.exec();
    if (cancelled_) return kWaitCancelled;
    // Asks once more because the time can run out between polls: with ms = 5 the loop ends before
    // the first poll at 10 ms.
    return isReady || ready() ? kWaitSignalled : kWaitTimedOut;
}

int ProgressDialog::waitForHandle(int fd, int ms) {
    return waitForHandle(
        [fd] {
            // A zero timeout makes poll return at once. Hang-up and error also count as ready, so
            // a pipe closed at the other end ends the wait.
            pollfd entry{fd, POLLIN, 0};
            return ::poll(&entry, 1, 0) > 0;
        },
        ms);
}

void ProgressDialog::cancel() {
    if (cancelled_) return;
    // The flag is set before the signal, so the wait that the signal ends already sees it.
    // Repeated calls emit nothing.
    cancelled_ = true;
    hide();
    emit cancelRequested();
}

// Escape and the window's close button arrive here; plain QDialog handling would hide the dialog
// without telling the job.
void ProgressDialog::reject() { cancel(); }

void ProgressDialog::reportError(const QString& text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Error"), text, QMessageBox::Ok, this);
    box.exec();
}

int runWithProgress(const QString& title, const std::function<int(Progress&)>& job, QWidget* parent) {
    ProgressDialog dialog(title, parent);
    // A job inside a job leaves the parent disabled: only the outermost job enables it again.
    const bool outermost = parent && parent->isEnabled();
    if (parent) parent->setEnabled(false);
    dialog.setEnabled(true);  // a window stays usable under its disabled parent
    dialog.show();
    const int result = job(dialog);
    if (outermost) {
        // Enabling comes first, since a disabled widget cannot take the focus.
        parent->setEnabled(true);
        parent->activateWindow();
        parent->setFocus();
    }
    return result;
}

}  // namespace sondel::ui
