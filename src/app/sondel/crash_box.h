// The crash box, shown by a process of its own that the crash handler starts: the fault's name as the
// title and the question whether the user will fill in a bug report.
#pragma once

namespace sondel::app {

// True when the program was started to show the crash box ("--crash-box NAME" with a known fault name).
bool isCrashBoxStart(int argc, char** argv);
// Shows the box; with SONDEL_CRASH_BOX_RECORD set it only writes the title to that file, for tests.
int runCrashBox(int& argc, char** argv);

}  // namespace sondel::app
