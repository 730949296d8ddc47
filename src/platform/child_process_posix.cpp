// Child processes on POSIX: posix_spawn in a process group of their own, waited for through a pidfd.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>

#include "shell/child_process.h"

// Starts a program with posix_spawn and returns an object that owns its pid, a pidfd where the
// kernel gives one and, for the piped variant, the write end of its standard input. SpawnSetup
// fixes the child's signals and process group before the spawn; PosixChildProcess then waits,
// writes and kills. Waits made while the object lives go through reap, which sets ended_. From
// then on the pid may belong to another process, so the methods stop using it. Both start
// functions return null when the spawn fails.
extern char** environ;

namespace sondel {

namespace {

// A write into a pipe whose reader has gone must fail with EPIPE, not end this program.
void ignoreBrokenPipes() {
    static std::once_flag once;
    // The setting covers the whole process and an ignored signal stays ignored across exec, which
    // is why SpawnSetup resets SIGPIPE for the child.
    std::call_once(once, [] { signal(SIGPIPE, SIG_IGN); });
}

class PosixChildProcess final : public ChildProcess {
public:
    PosixChildProcess(pid_t pid, int inputFd)
        : pid_(pid), pidfd_(static_cast<int>(syscall(SYS_pidfd_open, pid, 0))), inputFd_(inputFd) {}

    ~PosixChildProcess() override {
        closeInput();
        if (pidfd_ >= 0) close(pidfd_);
        // An ended process has been collected already; waiting again could pick up a later child
        // that was given the same pid.
        if (ended_) return;
        // Reap the process whenever it ends so that it leaves no zombie behind.
        std::thread([pid = pid_] { waitpid(pid, nullptr, 0); }).detach();
    }

    bool waitFor(int ms) override {
        if (ended_) return true;
        if (pidfd_ >= 0) {
            pollfd p{pidfd_, POLLIN, 0};
            int ready;
            do {
                ready = poll(&p, 1, ms);
            } while (ready < 0 && errno == EINTR);
            if (ready == 0) return false;
            // A readable pidfd means the process has ended, so the blocking waitpid returns at
            // once. After a poll error nothing is known, and WNOHANG keeps the call from hanging.
            return reap(ready > 0 ? 0 : WNOHANG);
        }
        // Without pidfds: look every millisecond.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        // The look comes before the clock, so an ms of 0 still notices a process that has already
        // ended.
        while (!reap(WNOHANG)) {
            if (std::chrono::steady_clock::now() >= end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    bool exitedSuccessfully() const override { return ended_ && succeeded_; }

    void terminate() override {
        if (ended_) return;
        // The negative pid names the group, which exists because SpawnSetup makes the child the
        // leader of its own.
        kill(-pid_, SIGKILL);  // the whole group: a script and the tools it started
        // Reaches the child itself even if it has moved to another group.
        kill(pid_, SIGKILL);
        reap(0);
    }

    // A pipe may take fewer bytes than offered, so the loop goes on from where the last write
    // stopped. It returns false when the reader has gone or the input is closed with bytes left;
    // an empty write succeeds even then.
    bool writeInput(const uint8_t* data, size_t size) override {
        while (size > 0 && inputFd_ >= 0) {
            const ssize_t written = write(inputFd_, data, size);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return false;
            data += written;
            size -= static_cast<size_t>(written);
        }
        return size == 0;
    }

    void closeInput() override {
        if (inputFd_ >= 0) close(inputFd_);
        inputFd_ = -1;
    }

private:
    // Collects the exit status with waitpid; options is 0 to block or WNOHANG to look. ECHILD
    // means the status was collected elsewhere, so the process counts as ended but not as
    // successful. Death by a signal is no success either.
    bool reap(int options) {
        int status = 0;
        pid_t r;
        do {
            r = waitpid(pid_, &status, options);
        } while (r < 0 && errno == EINTR);
        if (r == pid_) succeeded_ = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (r == pid_ || (r < 0 && errno == ECHILD)) ended_ = true;
        return ended_;
    }

    pid_t pid_;
    int pidfd_;
    int inputFd_;
    bool ended_ = false;
    bool succeeded_ = false;
};

// Default signal handling, nothing blocked and a process group of its own, whatever this process has set.
struct SpawnSetup {
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
        sigset_t none, reset;
        sigemptyset(&none);
        sigemptyset(&reset);
        for (int s : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGCHLD}) sigaddset(&reset, s);
        posix_spawnattr_setsigmask(&attributes, &none);
        // Exec resets caught signals but keeps ignored ones, so these are set back explicitly.
        posix_spawnattr_setsigdefault(&attributes, &reset);
        // Group 0 means a group numbered like the child's own pid, which terminate relies on.
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

std::vector<char*> argumentPointers(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    // The pointers borrow from argv, which must outlive the spawn call.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    return args;
}

}  // namespace

std::unique_ptr<ChildProcess> startChildProcess(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty()) return nullptr;
    SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&setup.actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&setup.actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args = argumentPointers(argv);
    pid_t pid = 0;
    // A bare name is looked up on PATH as the system's process creation does; a path is taken as it is.
    const bool bareName = argv[0].find('/') == std::string::npos;
    const int rc = bareName ? posix_spawnp(&pid, args[0], &setup.actions, &setup.attributes, args.data(), environ)
                            : posix_spawn(&pid, args[0], &setup.actions, &setup.attributes, args.data(), environ);
    if (rc != 0) return nullptr;
    return std::make_unique<PosixChildProcess>(pid, -1);
}

std::unique_ptr<ChildProcess> startPipedProcess(const std::vector<std::string>& argv, int pipeBytes) {
    if (argv.empty() || argv[0].empty()) return nullptr;
    ignoreBrokenPipes();
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return nullptr;
    // The size is a request; if the kernel refuses it, the pipe keeps its default capacity.
    fcntl(fds[1], F_SETPIPE_SZ, pipeBytes);
    SpawnSetup setup;
    // The duplicate on standard input loses the close-on-exec flag, while both original ends close
    // in the child. If the child kept the write end, it would not see the end of its input.
    posix_spawn_file_actions_adddup2(&setup.actions, fds[0], STDIN_FILENO);
    std::vector<char*> args = argumentPointers(argv);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, args[0], &setup.actions, &setup.attributes, args.data(), environ);
    // With this copy open, writes after the child's death would not fail with EPIPE.
    close(fds[0]);
    if (rc != 0) {
        close(fds[1]);
        return nullptr;
    }
    return std::make_unique<PosixChildProcess>(pid, fds[1]);
}

}  // namespace sondel
