// The clip store of one sondelctl run: a fresh folder of its own inside the user's private temporary
// folder, never the desktop program's working folder, swept and removed when the run ends; one that a
// killed run left is removed by the next run, with the save temporary it noted.
#pragma once

#include <functional>
#include <string>

#include "app/sondelctl/console_host.h"
#include "project/project.h"
#include "shell/progress.h"
#include "shell/prompts.h"

namespace sondel::ctl {

using ProjectJob = std::function<int(Project&, Progress&, ConsolePrompts&)>;

// Runs a job on an empty project whose audio lives in a clip store of this run only, with the console's
// progress and prompts; a store folder that cannot be made fails the job, and a job that a signal
// interrupted ends as cancelled.
int runWithPrivateStore(const ProjectJob& job);

}  // namespace sondel::ctl
