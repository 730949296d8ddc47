#include "import/decoder_process.h"

#include <algorithm>
#include <chrono>

#include "shell/child_process.h"
#include "shell/command_line_split.h"

namespace sondel {

namespace {

using Clock = std::chrono::steady_clock;

// How often the wait looks at the progress dialog.
constexpr int kPumpStepMs = 10;
// With the bar shown, the wait proceeds in slices of this length.
constexpr int kBarSliceMs = 500;

enum class SliceEnd { ProcessEnded, Cancelled, TimeUp };

SliceEnd waitSlice(ChildProcess& process, Progress& progress, int sliceMs) {
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(sliceMs);
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (process.waitFor(static_cast<int>(std::clamp<long long>(left, 0, kPumpStepMs))))
            return SliceEnd::ProcessEnded;
        if (progress.pumpMessages()) return SliceEnd::Cancelled;
        if (left <= 0) return SliceEnd::TimeUp;
    }
}

}  // namespace

JobResult runDecoderProcess(const std::string& commandLine, Progress& progress, int limitMs, bool showBar) {
    std::unique_ptr<ChildProcess> process = startChildProcess(splitCommandLine(commandLine));
    if (!process) return kJobFailed;
    double creep = 0.97;
    for (int remaining = limitMs; remaining > 0;) {
        const int slice = showBar ? std::min(kBarSliceMs, remaining) : remaining;
        switch (waitSlice(*process, progress, slice)) {
            case SliceEnd::ProcessEnded: return kJobDone;
            case SliceEnd::Cancelled: return kJobCancelled;
            case SliceEnd::TimeUp: break;
        }
        remaining -= slice;
        if (showBar) {
            progress.setFraction(1.0 - creep);
            creep *= 0.99;
        }
    }
    // A decoder that overran its limit has hung: end it so that it neither runs on nor holds the file.
    process->terminate();
    return kJobFailed;
}

}  // namespace sondel
