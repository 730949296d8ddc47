// sondelctl info FILE: what the source that the import dispatch opens for a file reports, as one line of
// JSON.
#include <cstdio>

#include <nlohmann/json.hpp>

#include "app/sondelctl/command.h"
#include "app/sondelctl/console_host.h"
#include "app/sondelctl/failure_reasons.h"
#include "import/import_dispatch.h"

namespace sondel::ctl {

namespace {

constexpr const char* kUsage = "info FILE";

int infoCommand(const Args& args) {
    if (args.size() != 1) return usageError(kUsage);
    ConsoleProgress progress;
    ConsolePrompts prompts;
    AudioSourcePtr source;
    OpenedAudio opened;
    const int result = openAudioFile(args[0], progress, prompts, source, &opened);
    const nlohmann::json line = {
        {"reader", opened.reader.empty() ? nlohmann::json(nullptr) : nlohmann::json(opened.reader)},
        {"status", source->status},
        {"sampleRate", source->sampleRate},
        {"channels", source->channels},
        {"length", source->length()},
        {"peakBound", source->peakBound},
    };
    std::printf("%s\n", line.dump().c_str());
    const int outcome = result != kJobDone ? result : source->status == kStatusOk ? kJobDone : kJobFailed;
    if (outcome == kJobFailed && prompts.messagesShown() == 0) sayFailure(args[0], unreadableInputReason(args[0]));
    return outcome;
}

const CommandRegistration registration({"info", kUsage, infoCommand});

}  // namespace

}  // namespace sondel::ctl
