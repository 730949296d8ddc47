#include "app/sondelctl/private_clip_store.h"

#include <cstdio>
#include <optional>

#include "app/sondelctl/console_host.h"
#include "import/private_files.h"
#include "project/owned_store_folder.h"

namespace sondel::ctl {

namespace {
constexpr const char* kStorePrefix = "ctl-store-";
}

int runWithPrivateStore(const ProjectJob& job) {
    const std::string parent = privateTempFolder();
    std::optional<OwnedStoreFolder> store;
    if (!parent.empty()) store.emplace(parent, kStorePrefix);
    if (!store || !store->valid()) {
        std::fprintf(stderr, "sondelctl: cannot create a private clip store folder\n");
        return kJobFailed;
    }
    ConsoleProgress progress;
    ConsolePrompts prompts;
    Project project;
    const int result = job(project, progress, prompts);
    // A job stopped by a signal was cancelled, whatever its own result says (a cancelled save fails).
    return progress.pumpMessages() ? kJobCancelled : result;
}

}  // namespace sondel::ctl
