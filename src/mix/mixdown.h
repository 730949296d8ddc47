// Mixing a project down to a sound file through the export writer its extension chooses.
#pragma once

#include <functional>
#include <string>

#include "audio/audio_sink.h"
#include "audio/audio_source.h"
#include "project/project.h"
#include "shell/progress.h"

namespace sondel {

class ExportDialogHost;
class Prompts;

inline constexpr const char* kMixingDown = "Mixing down file...";
inline constexpr const char* kMixTooLong =
    "The project is too long to mix down: its last clip ends later than a mix can reach.";

// False, after telling the user, when the project's mix is longer than a stream can hold.
bool checkMixLength(const Project& project, Prompts& prompts);

using WriterMaker = std::function<AudioSinkPtr(const std::string& path)>;

// Writes a source into the sound file at path through the export path: the settings of its extension,
// the writer they make (or makeWriter, when given), the render job under caption, and the completion of
// the file. The source is made only once the settings are chosen. 0 done, 1 cancelled, 2 failed (no
// settings chosen, the writer could not be made, the encoder failed).
JobResult exportToFile(const std::function<AudioSourcePtr()>& makeSource, const std::string& path,
                       const std::string& caption, ExportDialogHost& settingsHost, Progress& progress, Prompts& prompts,
                       const WriterMaker& makeWriter = {});

// The project mix exported to path; the project's path and modified flag stay as they were. A project
// that is too long to mix is refused before anything is written.
JobResult mixdown(Project& project, const std::string& path, ExportDialogHost& settingsHost, Progress& progress,
                  Prompts& prompts);

}  // namespace sondel
