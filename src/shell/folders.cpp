#include "shell/folders.h"

#include <filesystem>

#include "shell/registry.h"
#include "shell/text_limits.h"

namespace sondel {

namespace fs = std::filesystem;

namespace {

std::string shellFolder(Hive hive, const std::string& name) {
    std::string value;
    if (registryRead(hive, kShellFoldersKey, name, value) && !value.empty()) return cutUtf8(value);
    return shellFolderDefault(name);
}

// Creates base/Veltmark/Sondel level by level, with whatever of base is missing (a fresh account has no
// ~/.local/share); the two levels of a shared folder let every user write and none delete another's files.
std::string programFolderIn(const std::string& base, bool shared) {
    std::error_code missing;
    fs::create_directories(base, missing);
    std::string path = base;
    for (const char* level : {"Veltmark", "Sondel"}) {
        path = joinPath(path, level);
        std::error_code ec;
        if (fs::create_directory(path, ec) && shared)
            fs::permissions(path, fs::perms::all | fs::perms::sticky_bit, fs::perm_options::replace, ec);
    }
    return path;
}

}  // namespace

// A home without a music folder falls back to the application-data folder.
std::string musicFolder() {
    const std::string music = shellFolder(Hive::CurrentUser, "My Music");
    std::error_code ec;
    return fs::is_directory(music, ec) ? music : appDataFolder();
}
std::string appDataFolder() { return shellFolder(Hive::CurrentUser, "AppData"); }
std::string sharedAppDataFolder() { return shellFolder(Hive::LocalMachine, "Common AppData"); }
std::string userDataFolder() { return programFolderIn(appDataFolder(), false); }
std::string sharedDataFolder() { return programFolderIn(sharedAppDataFolder(), true); }

}  // namespace sondel
