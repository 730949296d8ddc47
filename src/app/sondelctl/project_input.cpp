#include "app/sondelctl/project_input.h"

#include <cstdio>
#include <filesystem>

#include "app/sondelctl/project_description.h"
#include "project/project_file.h"

namespace sondel::ctl {

int openProjectInput(const std::string& path, Project& project, Progress& progress, Prompts& prompts) {
    if (std::filesystem::path(path).extension() == ".sdpr") return loadProject(project, path, progress, prompts);
    std::string error;
    const int built = buildProjectFromDescriptionFile(path, project, progress, prompts, error);
    if (!error.empty()) std::fprintf(stderr, "sondelctl: %s: %s\n", path.c_str(), error.c_str());
    return built;
}

}  // namespace sondel::ctl
