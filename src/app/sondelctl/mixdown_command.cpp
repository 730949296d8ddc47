// sondelctl mixdown: a project file or a JSON project description mixed down to a sound file.
#include <cstdio>
#include <filesystem>

#include "app/sondelctl/command.h"
#include "app/sondelctl/private_clip_store.h"
#include "app/sondelctl/project_description.h"
#include "app/sondelctl/raw_output.h"
#include "export/stored_settings_host.h"
#include "mix/mixdown.h"
#include "mix/project_mix.h"
#include "project/project_file.h"

namespace sondel::ctl {

namespace {

constexpr const char* kUsage = "mixdown PROJECT OUT [--raw-s32]";

int openProject(const std::string& path, Project& project, Progress& progress, Prompts& prompts) {
    if (std::filesystem::path(path).extension() == ".sdpr") return loadProject(project, path, progress, prompts);
    std::string error;
    const int built = buildProjectFromDescriptionFile(path, project, progress, prompts, error);
    if (!error.empty()) std::fprintf(stderr, "sondelctl: %s: %s\n", path.c_str(), error.c_str());
    return built;
}

int mixdownCommand(const Args& args) {
    const bool raw = args.size() == 3 && args[2] == "--raw-s32";
    if (args.size() != 2 && !raw) return usageError(kUsage);
    return runWithPrivateStore([&](Project& project, Progress& progress, Prompts& prompts) -> int {
        if (const int opened = openProject(args[0], project, progress, prompts); opened != kJobDone) return opened;
        if (raw && !checkMixLength(project, prompts)) return kJobFailed;
        if (raw) return writeRawS32(*makeProjectMix(project), args[1], progress);
        StoredSettingsHost host(prompts);
        progress.setLine(0, kSavingProject);
        return mixdown(project, args[1], host, progress, prompts);
    });
}

const CommandRegistration registration({"mixdown", kUsage, mixdownCommand});

}  // namespace

}  // namespace sondel::ctl
