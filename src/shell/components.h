// Where the component programs are: install-on-demand components registered under
// "Software\Veltmark\Components\<name>", else shipped beside the program.
#pragma once

#include <string>

namespace sondel {

namespace encoder_components {
inline constexpr const char* kMp3 = "mp3el";
inline constexpr const char* kOgg = "oggenc";
inline constexpr const char* kFlac = "flacenc";
inline constexpr const char* kAac = "aacenc";
inline constexpr const char* kMpc = "mpcenc";
inline constexpr const char* kAmr = "amrenc";
}  // namespace encoder_components

std::string componentKey(const std::string& component);

// The component's program: the "Path" value from the machine's hive, then the user's, then the program of
// that name in the "components" folder beside the running program. False when none is found, or when the
// path found is one a command line cannot quote (one with a double quote).
bool findComponentPath(const std::string& component, std::string& path);

// What to tell the user when the component cannot be found: the program and the Debian package of the
// system tool it drives.
std::string missingComponentText(const std::string& component);

}  // namespace sondel
