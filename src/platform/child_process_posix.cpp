// Decoder processes on POSIX: posix_spawn in a process group of their own, waited for through a pidfd.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "shell/child_process.h"

extern char** environ;

namespace sondel {

namespace {

class PosixChildProcess final : public ChildProcess {
public:
    explicit PosixChildProcess(pid_t pid) : pid_(pid), pidfd_(static_cast<int>(syscall(SYS_pidfd_open, pid, 0))) {}

    ~PosixChildProcess() override {
        if (pidfd_ >= 0) close(pidfd_);
        if (ended_) return;
        // Reap the process whenever it ends so that it leaves no zombie behind.
        std::thread([pid = pid_] { waitpid(pid, nullptr, 0); }).detach();
    }

    bool waitFor(int ms) override {
        if (ended_) return true;
        if (pidfd_ >= 0) {
            pollfd p{pidfd_, POLLIN, 0};
            const int ready = poll(&p, 1, ms);
            if (ready == 0) return false;
            return reap(ready > 0 ? 0 : WNOHANG);
        }
        // Without pidfds: look every millisecond.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!reap(WNOHANG)) {
            if (std::chrono::steady_clock::now() >= end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    void terminate() override {
        if (ended_) return;
        kill(-pid_, SIGKILL);  // the whole group: a script and the tools it started
        kill(pid_, SIGKILL);
        reap(0);
    }

private:
    bool reap(int options) {
        int status = 0;
        pid_t r;
        do {
            r = waitpid(pid_, &status, options);
        } while (r < 0 && errno == EINTR);
        if (r == pid_ || (r < 0 && errno == ECHILD)) ended_ = true;
        return ended_;
    }

    pid_t pid_;
    int pidfd_;
    bool ended_ = false;
};

struct SpawnSetup {
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawnattr_init(&attributes);
        sigset_t none, reset;
        sigemptyset(&none);
        sigemptyset(&reset);
        for (int s : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGCHLD}) sigaddset(&reset, s);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &reset);
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

}  // namespace

std::unique_ptr<ChildProcess> startChildProcess(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty()) return nullptr;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    SpawnSetup setup;
    pid_t pid = 0;
    // A bare name is looked up on PATH as the system's process creation does; a path is taken as it is.
    const bool bareName = argv[0].find('/') == std::string::npos;
    const int rc = bareName ? posix_spawnp(&pid, args[0], &setup.actions, &setup.attributes, args.data(), environ)
                            : posix_spawn(&pid, args[0], &setup.actions, &setup.attributes, args.data(), environ);
    if (rc != 0) return nullptr;
    return std::make_unique<PosixChildProcess>(pid);
}

}  // namespace sondel
