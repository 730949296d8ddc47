// Answers for "Shell Folders" values from the XDG base-directory and user-directory conventions.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "shell/folders.h"

namespace sondel {

namespace {

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::string home() {
    std::string h = env("HOME");
    return h.empty() ? "/tmp" : h;
}

std::string xdgConfigHome() {
    std::string c = env("XDG_CONFIG_HOME");
    return c.empty() ? home() + "/.config" : c;
}

std::string xdgDataHome() {
    std::string d = env("XDG_DATA_HOME");
    return d.empty() ? home() + "/.local/share" : d;
}

// A folder of user-dirs.dirs (XDG_MUSIC_DIR="$HOME/Music"), else home/fallback.
std::string xdgUserDir(const std::string& key, const std::string& fallback) {
    std::ifstream in(xdgConfigHome() + "/user-dirs.dirs");
    std::string line;
    const std::string prefix = key + "=\"";
    while (std::getline(in, line)) {
        if (line.rfind(prefix, 0) != 0 || line.back() != '"') continue;
        std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
        if (value.rfind("$HOME", 0) == 0) value = home() + value.substr(5);
        if (!value.empty() && value[0] == '/') return value;
    }
    return home() + "/" + fallback;
}

}  // namespace

std::string shellFolderDefault(const std::string& name) {
    if (name == "My Music") return xdgUserDir("XDG_MUSIC_DIR", "Music");
    if (name == "Desktop") return xdgUserDir("XDG_DESKTOP_DIR", "Desktop");
    if (name == "AppData") return xdgDataHome();
    if (name == "Programs") return xdgDataHome() + "/applications";
    if (name == "Common Programs") return "/usr/share/applications";
    if (name == "Common AppData") return access("/var/lib", W_OK) == 0 ? "/var/lib" : xdgDataHome();
    return "";
}

std::string programFolder() {
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : program.parent_path().string();
}

}  // namespace sondel
