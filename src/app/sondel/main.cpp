// The desktop program's entry: the crash box process, or the crash handler and the program's start.
#include "crash_box.h"
#include "crash_test.h"
#include "program_start.h"
#include "shell/crash_handler.h"

int main(int argc, char** argv) {
    using namespace sondel::app;
    if (isCrashBoxStart(argc, argv)) return runCrashBox(argc, argv);
    sondel::installCrashHandler(programPath());
    crashIfAsked();
    return startProgram(argc, argv);
}
