/*
 * Turns a drive's asynchronous command into a blocking wait that can be cancelled.
 */
#include "devices/cd/cd_drive.h"

#include <chrono>

namespace sondel {

CdWaitResult waitForDrive(CdDrive& drive, Progress& progress, int limitMs) {
    constexpr int kSliceMs = 200;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        // The drive's state is looked at before Cancel and the deadline, so a command finishing in
        // the last slice still counts as done.
        const CdCommandState state = drive.waitForCommand(kSliceMs);
        if (state == CdCommandState::Done) return CdWaitResult::Done;
        if (state == CdCommandState::Failed) return CdWaitResult::Failed;
        if (progress.pumpMessages()) return CdWaitResult::Cancelled;
        if (std::chrono::steady_clock::now() >= deadline) return CdWaitResult::TimedOut;
    }
}

}  // namespace sondel
