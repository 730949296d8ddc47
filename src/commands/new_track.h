// A track added by a command: appended to the project, recording from the preferred device when present.
#pragma once

#include <string>

#include "project/project.h"

namespace sondel {

// A new track records from the input device of this name when one is present, else from the default one.
inline constexpr const char* kPreferredRecordDevice = "SoundMAX Digital Audio";

// Why Add Track refuses a project that already has as many tracks as a project file holds.
std::string trackLimitText();

// Appends a track whose record device is the preferred one (looked up in the present device list).
Track& addTrackWithPreferredDevice(Project& project);

}  // namespace sondel
