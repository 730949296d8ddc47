// The project file (".sdpr"): every track, then every clip with its whole audio, in one file that refers
// to no other. Saving and loading run as jobs on a progress host; they set its detail line (line 1) and
// leave line 0 to the caller.
#pragma once

#include <cstdint>
#include <string>

#include "project/project.h"
#include "shell/progress.h"

namespace sondel {

class Prompts;

inline constexpr uint8_t kProjectFileVersion = 1;
inline constexpr int kMaxStoredTracks = 255;
inline constexpr int kMaxStoredClips = 255;
inline constexpr int kMaxStoredFadePoints = 255;

// Whether a project file can hold one more track, or one more clip, than the project has.
inline bool fileHoldsAnotherTrack(const Project& project) { return project.trackCount() < kMaxStoredTracks; }
inline bool fileHoldsAnotherClip(const Project& project) { return project.clipCount() < kMaxStoredClips; }

inline constexpr const char* kSavingProject = "Saving Project";
inline constexpr const char* kLoadingProject = "Loading Project";
inline constexpr const char* kFileCorrupted =
    "This file does not have the same version with the current Sondel version or it is corrupted.";
inline constexpr const char* kFileErrorTitle = "File Error";

// Whether path names a project file: its extension is ".sdpr" in any case.
bool isProjectFile(const std::string& path);

// Writes the project to path: 0 done, 2 failed or cancelled. Each track's record device name is refreshed
// first. A project the format cannot hold is refused before anything is written; the file is written
// beside path and replaces it only when complete, so a failure or cancel leaves path as it was.
JobResult saveProject(Project& project, const std::string& path, Progress& progress, Prompts& prompts);

// Appends the tracks and clips of the file at path to the project, which starts empty; each clip's audio
// goes into a new store file. 0 done, 2 failed or cancelled; after a failure nothing has been added.
JobResult loadProject(Project& project, const std::string& path, Progress& progress, Prompts& prompts);

}  // namespace sondel
