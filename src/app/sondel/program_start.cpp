#include "program_start.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "box_prompts.h"
#include "commands/argument_block.h"
#include "commands/start_up.h"
#include "mixer_role.h"
#include "shell/start_lock.h"
#include "shell/system_version.h"
#include "web_pages.h"

namespace sondel::app {

namespace fs = std::filesystem;

std::string programPath() {
    std::error_code error;
    const fs::path path = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::vector<std::string> absoluteArguments(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) {
        std::string argument = argv[i];
        // The two switches stay as they are; a file name, even one starting with "-", is resolved where it
        // was typed.
        const bool fileName = !isSwitch(argument, kInstallSwitch) && !isSwitch(argument, kBlockSwitch);
        if (i > 0 && fileName && !argument.empty() && fs::path(argument).is_relative())
            argument = (fs::current_path() / argument).lexically_normal().string();
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

int startProgram(int& argc, char** argv) {
    const std::string program = programPath();
    const std::vector<std::string> arguments = absoluteArguments(argc, argv);
    LazyApplication application(argc, argv);
    BoxPrompts prompts(application);
    const StartUpHost host{systemVersion(), openWebPage, [] { closeRunningMixer(); }};
    if (const auto exitCode = checkBeforeStart(program, host, prompts)) return *exitCode;
    std::error_code ignored;
    fs::current_path(fs::path(program).parent_path(), ignored);
    std::unique_ptr<StartLock> lock = acquireStartLock();
    switch (forwardToRunningMixer(arguments)) {
        case SendResult::Delivered: return 0;
        case SendResult::Failed: std::fprintf(stderr, "%s\n", kNotForwardedText); return kExitNotForwarded;
        case SendResult::NoListener: break;
    }
    return runMixer(application.get(), arguments, std::move(lock));
}

}  // namespace sondel::app
