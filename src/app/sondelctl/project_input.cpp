#include "app/sondelctl/project_input.h"

#include "app/sondelctl/failure_reasons.h"
#include "app/sondelctl/project_description.h"
#include "project/project_file.h"

namespace sondel::ctl {

int openProjectInput(const std::string& path, Project& project, Progress& progress, Prompts& prompts) {
    if (isProjectFile(path)) return loadProject(project, path, progress, prompts);
    std::string error;
    const int built = buildProjectFromDescriptionFile(path, project, progress, prompts, error);
    if (!error.empty()) sayFailure(path, error);
    return built;
}

}  // namespace sondel::ctl
