// Running a decoder program under the progress dialog: the user interface stays responsive and the
// wait is bounded.
#pragma once

#include <string>

#include "shell/progress.h"

namespace sondel {

// Starts the command line and waits for its process, at most limitMs milliseconds. Returns 0 when the
// process ended, 1 at once when the user cancelled (the process is left running), 2 when it cannot be
// started or the time ran out (the process is then ended). With showBar the bar creeps toward full.
JobResult runDecoderProcess(const std::string& commandLine, Progress& progress, int limitMs, bool showBar);

}  // namespace sondel
