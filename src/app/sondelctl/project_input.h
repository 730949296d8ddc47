// Opens what a sondelctl command names as its project: a ".sdpr" file or a JSON project description.
#pragma once

#include <string>

#include "project/project.h"
#include "shell/progress.h"
#include "shell/prompts.h"

namespace sondel::ctl {

// 0 done, 1 cancelled, 2 failed (a description's error is printed to stderr).
int openProjectInput(const std::string& path, Project& project, Progress& progress, Prompts& prompts);

}  // namespace sondel::ctl
