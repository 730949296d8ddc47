// What every command of the main window works on, and the refresh of the window's displays. Changes
// of the project travel ProjectChanges, which marks them and takes their snapshots.
#pragma once

#include "commands/command_host.h"
#include "commands/timeline_control.h"
#include "project/project.h"
#include "project/undo_history.h"
#include "shell/prompts.h"

namespace sondel {

struct CommandContext {
    Project& project;
    UndoHistory& history;
    TimelineControl& timeline;
    CommandHost& host;
    Prompts& prompts;

    // Re-links every clip to its track's effects, then shows the title, status bar and time displays.
    void refresh();
    WindowDisplays displays() const;
};

}  // namespace sondel
