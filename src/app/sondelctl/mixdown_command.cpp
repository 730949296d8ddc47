// sondelctl mixdown: a project file or a JSON project description mixed down to a sound file.
#include "app/sondelctl/command.h"
#include "app/sondelctl/failure_reasons.h"
#include "app/sondelctl/private_clip_store.h"
#include "app/sondelctl/project_input.h"
#include "app/sondelctl/raw_output.h"
#include "export/stored_settings_host.h"
#include "mix/mixdown.h"
#include "mix/project_mix.h"
#include "project/project_file.h"

namespace sondel::ctl {

namespace {

constexpr const char* kUsage = "mixdown PROJECT OUT [--raw-s32]";

int mixdownCommand(const Args& args) {
    const bool raw = args.size() == 3 && args[2] == "--raw-s32";
    if (args.size() != 2 && !raw) return usageError(kUsage);
    return runWithPrivateStore([&](Project& project, Progress& progress, ConsolePrompts& prompts) -> int {
        if (const int opened = openProjectInput(args[0], project, progress, prompts); opened != kJobDone) return opened;
        if (raw && !checkMixLength(project, prompts)) return kJobFailed;
        if (raw) return writeRawS32(*makeProjectMix(project), args[1], progress);
        StoredSettingsHost host(prompts);
        progress.setLine(0, kSavingProject);
        const int mixed = mixdown(project, args[1], host, progress, prompts);
        if (mixed == kJobFailed && prompts.messagesShown() == 0) sayFailure(args[1], abandonedExportReason(args[1]));
        return mixed;
    });
}

const CommandRegistration registration({"mixdown", kUsage, mixdownCommand});

}  // namespace

}  // namespace sondel::ctl
