// The start-up lock on POSIX: an flock on a lock file in the user's private folder, tried again every
// 50 ms while another starter holds it.
#include <chrono>
#include <thread>

#include "import/private_files.h"
#include "shell/start_lock.h"

namespace sondel {

namespace {

class HeldStartLock final : public StartLock {
public:
    explicit HeldStartLock(std::unique_ptr<HeldLockFile> file) : file_(std::move(file)) {}

private:
    std::unique_ptr<HeldLockFile> file_;
};

}  // namespace

std::unique_ptr<StartLock> acquireStartLock(int waitMs) {
    const std::string folder = privateTempFolder();
    if (folder.empty()) return nullptr;
    const std::string path = folder + "/SondelStarting.lock";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        std::unique_ptr<HeldLockFile> file;
        const LockResult result = holdLockFile(path, file);
        if (result == LockResult::Held) return std::make_unique<HeldStartLock>(std::move(file));
        if (result == LockResult::Failed || std::chrono::steady_clock::now() >= deadline) return nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(kStartLockRetryMs));
    }
}

}  // namespace sondel
