// sondelctl project build|dump: a JSON project description to a project file, and a project file back to
// its description.
#include <cstdio>
#include <functional>

#include "app/sondelctl/command.h"
#include "app/sondelctl/console_host.h"
#include "app/sondelctl/failure_reasons.h"
#include "app/sondelctl/private_clip_store.h"
#include "app/sondelctl/project_description.h"
#include "project/project_file.h"

namespace sondel::ctl {

namespace {

constexpr const char* kUsage = "project build JSON OUT.sdpr | project dump IN.sdpr";

int build(const std::string& descriptionPath, const std::string& outPath, Project& project, Progress& progress,
          Prompts& prompts) {
    std::string error;
    const int built = buildProjectFromDescriptionFile(descriptionPath, project, progress, prompts, error);
    if (!error.empty()) sayFailure(descriptionPath, error);
    if (built != kJobDone) return built;
    progress.setLine(0, kSavingProject);
    return saveProject(project, outPath, progress, prompts);
}

int dump(const std::string& projectPath, Project& project, Progress& progress, Prompts& prompts) {
    progress.setLine(0, kLoadingProject);
    if (const int loaded = loadProject(project, projectPath, progress, prompts); loaded != kJobDone) return loaded;
    std::printf("%s\n", describeProject(project).dump(2).c_str());
    return kJobDone;
}

int projectCommand(const Args& args) {
    using namespace std::placeholders;
    if (args.size() == 3 && args[0] == "build")
        return runWithPrivateStore(std::bind(build, args[1], args[2], _1, _2, _3));
    if (args.size() == 2 && args[0] == "dump") return runWithPrivateStore(std::bind(dump, args[1], _1, _2, _3));
    return usageError(kUsage);
}

const CommandRegistration registration({"project", kUsage, projectCommand});

}  // namespace

}  // namespace sondel::ctl
