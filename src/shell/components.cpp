/*
 * Finds the program behind a component name and words the message for when there is none. The
 * registry is asked first, through the key from componentKey, and the folder beside the running
 * program last.
 */
#include "shell/components.h"

#include <array>
#include <filesystem>
#include <string_view>

#include "shell/folders.h"
#include "shell/registry.h"

namespace sondel {

namespace {

struct ComponentPackage {
    std::string_view component;
    std::string_view package;  // the Debian package of the system tool the component drives
};

// The size is part of the type, so a new row needs the count raised with it.
constexpr std::array<ComponentPackage, 12> kComponentPackages = {{
    {"mp3el", "lame"},
    {"oggenc", "vorbis-tools"},
    {"oggdec", "vorbis-tools"},
    {"flacenc", "flac"},
    {"flacdec", "flac"},
    {"aacenc", "ffmpeg"},
    {"aacdec", "ffmpeg"},
    {"mpcenc", "musepack-tools"},
    {"mpcdec", "musepack-tools"},
    {"amrenc", "libopencore-amrnb0"},
    {"amrdec", "ffmpeg"},
    {"shndec", "ffmpeg"},
}};

bool registeredPath(Hive hive, const std::string& component, std::string& value) {
    // An empty value counts as not registered, so the search goes on.
    return registryRead(hive, componentKey(component), "Path", value) && !value.empty();
}

// The program of that name in the components folder beside the running program, when it can be run.
bool shippedPath(const std::string& component, std::string& value) {
    const std::string folder = programFolder();
    if (folder.empty()) return false;
    const std::filesystem::path program = std::filesystem::path(folder) / "components" / component;
    std::error_code ec;
    const auto status = std::filesystem::status(program, ec);
    // A folder, or a file without its owner's execute bit, is passed over.
    if (ec || !std::filesystem::is_regular_file(status) ||
        (status.permissions() & std::filesystem::perms::owner_exec) == std::filesystem::perms::none)
        return false;
    value = program.string();
    return true;
}

}  // namespace

std::string componentKey(const std::string& component) { return "Software\\Veltmark\\Components\\" + component; }

bool findComponentPath(const std::string& component, std::string& path) {
    std::string value;
    // The first source that answers wins, even if its path is then refused for a double quote;
    // later sources are not tried. A registered path is taken as it stands, without a look at the
    // disk. path is written only on success.
    const bool found = registeredPath(Hive::LocalMachine, component, value) ||
                       registeredPath(Hive::CurrentUser, component, value) || shippedPath(component, value);
    if (!found || value.find('"') != std::string::npos) return false;
    path = value;
    return true;
}

std::string missingComponentText(const std::string& component) {
    std::string text = "The component program \"" + component +
                       "\" is missing: keep the \"components\" folder beside the program, or register the "
                       "components with \"sondelctl components register FOLDER\".";
    // A component without a row gets the general advice alone.
    for (const ComponentPackage& row : kComponentPackages)
        if (row.component == component)
            text += " It needs the Debian package \"" + std::string(row.package) + "\" (apt-get install " +
                    std::string(row.package) + ").";
    return text;
}

}  // namespace sondel
