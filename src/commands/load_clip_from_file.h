// A clip made from a sound file: its audio imported into the store, named after the file.
#pragma once

#include <string>

#include "project/project.h"
#include "shell/progress.h"

namespace sondel {

class Prompts;

// The name of a clip loaded from path: no folder, nothing from the last ".".
std::string clipNameFromPath(const std::string& path);

// Why a file is not loaded into a project that already has as many clips as a project file holds.
std::string clipLimitText(const std::string& path);

// Imports path and inserts the clip at start on track trackNumber; nothing is added unless the import
// succeeds. A project that a project file could not hold with one more clip is refused with a message
// before anything is read. 0 done (clip set when not null), 1 cancelled, 2 failed.
JobResult loadClipFromFile(Project& project, const std::string& path, int32_t start, int trackNumber,
                           Progress& progress, Prompts& prompts, Clip** clip = nullptr);

}  // namespace sondel
