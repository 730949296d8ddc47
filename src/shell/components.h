// Where the component programs are: install-on-demand components registered under
// "Software\Veltmark\Components\<name>".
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

// The "Path" value of the component, from the machine's hive and then the user's; false when neither
// holds one, or when it holds a path that a command line cannot quote (one with a double quote).
bool findComponentPath(const std::string& component, std::string& path);

}  // namespace sondel
