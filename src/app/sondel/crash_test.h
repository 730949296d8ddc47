// The fault of SONDEL_CRASH_TEST ("segv", "bus", "ill", "intdiv", "fltdiv", "stack"), raised on purpose
// so that tests can watch the crash handler work on the real program.
#pragma once

namespace sondel::app {

void crashIfAsked();

}  // namespace sondel::app
