#include "crash_box.h"

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "box_prompts.h"
#include "commands/start_up.h"
#include "shell/crash_handler.h"
#include "web_pages.h"

namespace sondel::app {

bool isCrashBoxStart(int argc, char** argv) {
    return argc == 3 && std::strcmp(argv[1], kCrashBoxArgument) == 0 && isCrashName(argv[2]);
}

int runCrashBox(int& argc, char** argv) {
    const std::string name = argv[2];
    if (const char* record = std::getenv("SONDEL_CRASH_BOX_RECORD")) {
        std::ofstream(record, std::ios::trunc) << name << '\n';
        return 0;
    }
    LazyApplication application(argc, argv);
    BoxPrompts prompts(application);
    askForBugReport(name, prompts, openWebPage);
    return 0;
}

}  // namespace sondel::app
