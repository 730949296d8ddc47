#include "app/sondelctl/private_clip_store.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/sondelctl/console_host.h"
#include "import/private_files.h"
#include "project/clip_store.h"
#include "shell/owned_files.h"

namespace sondel::ctl {

namespace fs = std::filesystem;

namespace {
constexpr const char* kStorePrefix = "ctl-store-";
}

// The stores of runs that were killed are removed first; this run's store is held while it lives.
PrivateClipStore::PrivateClipStore() {
    const std::string parent = privateTempFolder();
    if (parent.empty()) return;
    removeLeftovers(parent, kStorePrefix, "");
    std::string pattern = parent + "/" + markedName(kStorePrefix) + "XXXXXX";
    if (!mkdtemp(pattern.data())) return;
    hold_ = holdOwned(pattern);
    if (!hold_) {
        std::error_code ignored;
        fs::remove(pattern, ignored);
        return;
    }
    folder_ = pattern;
    initClipStore(folder_);
}

PrivateClipStore::~PrivateClipStore() {
    if (!valid()) return;
    sweepStore();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

int runWithPrivateStore(const ProjectJob& job) {
    PrivateClipStore store;
    if (!store.valid()) {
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
