// The handler of fatal faults: it has a separate process show the crash box and ends this one with
// code 1. Declared here, provided by the platform layer.
#pragma once

#include <string>

namespace sondel {

// The hidden first argument with which the program is started to show the crash box; the second
// argument is the fault's name.
inline constexpr const char* kCrashBoxArgument = "--crash-box";

// Installs the handler for the program at programPath: on a fault it starts
// `programPath --crash-box NAME`, waits for that process and exits with code 1.
void installCrashHandler(const std::string& programPath);

// True when name is one of the fault names the handler reports ("EXCEPTION_ACCESS_VIOLATION", ...).
bool isCrashName(const std::string& name);

}  // namespace sondel
