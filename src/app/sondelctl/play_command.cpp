// sondelctl play: plays a project file or description from its start through the player.
#include <cstdio>

#include "app/sondelctl/command.h"
#include "app/sondelctl/device_argument.h"
#include "app/sondelctl/private_clip_store.h"
#include "app/sondelctl/project_input.h"
#include "commands/transport_commands.h"
#include "devices/player.h"
#include "devices/queued_ui_notifier.h"
#include "mix/project_mix.h"

namespace sondel::ctl {

namespace {

constexpr const char* kUsage = "play PROJECT [--device NAME]";
constexpr int kDrainMs = 100;

struct PlaybackEnd final : PlayerListener {
    void onDeviceLost(int) override { lost = true; }
    bool lost = false;
};

int playCommand(const Args& args) {
    int device = 0;
    if (args.empty() || !deviceArgument(args, 1, false, device)) return usageError(kUsage);
    return runWithPrivateStore([&](Project& project, Progress& progress, Prompts& prompts) {
        if (const int opened = openProjectInput(args[0], project, progress, prompts); opened != kJobDone) return opened;
        QueuedUiNotifier notifier;
        Player player(notifier);
        PlaybackEnd end;
        player.setListener(&end, 0);
        AudioSourcePtr mix = makeProjectMix(project);
        if (mix->status != kStatusOk || !player.open(mix, device)) {
            prompts.message(kCannotOpenForPlaying, kProductName, PromptIcon::Information);
            return static_cast<int>(kJobFailed);
        }
        while (player.isOpen()) notifier.drain(kDrainMs);
        if (!end.lost) return static_cast<int>(kJobDone);
        prompts.message(kDeviceStoppedPlaying, kProductName, PromptIcon::Information);
        return static_cast<int>(kJobFailed);
    });
}

const CommandRegistration registration({"play", kUsage, playCommand});

}  // namespace

}  // namespace sondel::ctl
