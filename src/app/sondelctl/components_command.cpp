// sondelctl components register [FOLDER]: records the path of every component program of a folder (by
// default the "components" folder beside sondelctl) as its "Path" value in the user's hive.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "app/sondelctl/command.h"
#include "shell/components.h"
#include "shell/registry.h"

namespace sondel::ctl {

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "components register [FOLDER]";

fs::path defaultFolder() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path() / "components";
}

// Component programs: executable regular files, named by their file name without extension.
std::map<std::string, fs::path> componentPrograms(const fs::path& folder) {
    std::map<std::string, fs::path> programs;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec) || access(entry.path().c_str(), X_OK) != 0) continue;
        programs[entry.path().stem().string()] = fs::absolute(entry.path(), ec);
    }
    return programs;
}

int registerComponents(const Args& args) {
    if (args.empty() || args[0] != "register" || args.size() > 2) return usageError(kUsage);
    const fs::path folder = args.size() == 2 ? fs::path(args[1]) : defaultFolder();
    const auto programs = componentPrograms(folder);
    if (programs.empty()) {
        std::fprintf(stderr, "sondelctl: no component programs in %s\n", folder.c_str());
        return 2;
    }
    for (const auto& [name, path] : programs) {
        if (!registryWrite(Hive::CurrentUser, componentKey(name), "Path", path.string())) {
            std::fprintf(stderr, "sondelctl: cannot register %s\n", name.c_str());
            return 2;
        }
        std::printf("%s %s\n", name.c_str(), path.c_str());
    }
    return 0;
}

const CommandRegistration registration({"components", kUsage, registerComponents});

}  // namespace

}  // namespace sondel::ctl
