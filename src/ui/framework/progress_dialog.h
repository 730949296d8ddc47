// The progress dialog "LProgressDialog": two text lines, a bar and Cancel over a long job that runs on
// the user-interface thread and pumps events between its blocks.
#pragma once

#include <QDialog>
#include <functional>

#include "shell/progress.h"

class QLabel;
class QProgressBar;

namespace sondel::ui {

// waitForHandle's answers.
enum WaitResult : int { kWaitSignalled = 0, kWaitCancelled = 1, kWaitTimedOut = 2 };

class ProgressDialog final : public QDialog, public Progress {
    Q_OBJECT
public:
    ProgressDialog(const QString& title, QWidget* parent);

    void setLine(int line, const std::string& text) override;
    void setFraction(double fraction) override;
    bool pumpMessages() override;
    bool waitPumping(int ms) override;
    // Waits while pumping until ready() holds, the user cancels or ms milliseconds pass.
    int waitForHandle(const std::function<bool()>& ready, int ms);
    // The same for a file descriptor becoming readable (a pipe, or a pidfd whose process ended).
    int waitForHandle(int fd, int ms);

    bool cancelled() const { return cancelled_; }
    // Cancel: the dialog goes away and the job learns it at its next pump.
    void cancel();
    // A warning box titled "Error" over the dialog.
    void reportError(const QString& text);

signals:
    void cancelRequested();

protected:
    void reject() override;

private:
    QLabel* lines_[2];
    QProgressBar* bar_;
    bool cancelled_ = false;
};

// Shows the dialog, disables parent while job runs, then enables and activates parent again unless an
// outer job still runs; returns the job's result (0 done, 1 cancelled, 2 failed).
int runWithProgress(const QString& title, const std::function<int(Progress&)>& job, QWidget* parent);

}  // namespace sondel::ui
