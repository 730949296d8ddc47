// sondelctl runs stopped during a save: a signal cancels the job, which cleans up behind itself; a kill
// leaves files whose owner is gone, and the next run removes them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "test_support.h"

extern char** environ;

namespace sondel {
namespace {

namespace fs = std::filesystem;

class InterruptedRuns : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test::freshDir("interrupted-runs");
        // A minute of stereo, so that a save takes long enough to be caught in the middle.
        ASSERT_TRUE(test::synthWav(path("long.wav"), 44100, 2, {"60", "sine", "440"}));
        test::writeText(path("p.json"), R"({"tracks":[{}],"clips":[{"file":"long.wav"}]})");
        fs::create_directory(dir_ / "out");
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // Names in the output folder ending in ".saving".
    int savingFiles() const { return countIf(dir_ / "out", ".saving"); }
    // Clip stores of sondelctl runs in the private folder.
    static int stores() { return countIf(test::sandbox() / "runtime" / "sondel", "ctl-store-"); }

    static int countIf(const fs::path& folder, const std::string& part) {
        int count = 0;
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().filename().string().find(part) != std::string::npos) ++count;
        return count;
    }

    // Starts a project build onto out/p.sdpr and returns once its new file has appeared (the save is
    // under way), or once it has ended; -1 when it could not start.
    pid_t startSaveAndWaitForIt(bool& caught) {
        const std::vector<std::string> argv{SONDELCTL_PATH, "project", "build", path("p.json"), path("out/p.sdpr")};
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) return -1;
        caught = false;
        for (int i = 0; i < 20000 && !caught; ++i) {
            caught = savingFiles() > 0 && stores() > 0;
            if (!caught && waitpid(pid, nullptr, WNOHANG) == pid) return 0;
            if (!caught) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return pid;
    }

    // The exit status, or 128 + the signal that ended the process.
    static int reap(pid_t pid) {
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    fs::path dir_;
};

TEST_F(InterruptedRuns, KilledSavesLeaveNoMoreThanOneFileAndTheNextRunRemovesIt) {
    int kills = 0;
    for (int round = 0; round < 10; ++round) {
        bool caught = false;
        const pid_t pid = startSaveAndWaitForIt(caught);
        ASSERT_GE(pid, 0);
        if (!caught) continue;
        kill(pid, SIGKILL);
        EXPECT_EQ(reap(pid), 128 + SIGKILL);
        ++kills;
        // Each run removed what the previous killed run left before it began its own.
        EXPECT_EQ(savingFiles(), 1) << "round " << round;
        EXPECT_EQ(stores(), 1) << "round " << round;
    }
    ASSERT_GE(kills, 5);
    const test::CommandResult done = test::sondelctl({"project", "build", path("p.json"), path("out/p.sdpr")});
    EXPECT_EQ(done.exitCode, 0) << done.err;
    EXPECT_EQ(savingFiles(), 0);
    EXPECT_EQ(stores(), 0);
    EXPECT_TRUE(fs::exists(path("out/p.sdpr")));
}

// The temporary of a killed save goes with the killed run's store, whatever the next run does.
TEST_F(InterruptedRuns, AKilledSavesTemporaryIsRemovedByTheNextRunOfAnyJob) {
    bool caught = false;
    const pid_t pid = startSaveAndWaitForIt(caught);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(caught);
    kill(pid, SIGKILL);
    EXPECT_EQ(reap(pid), 128 + SIGKILL);
    ASSERT_EQ(savingFiles(), 1);
    ASSERT_EQ(stores(), 1);
    test::writeText(path("empty.json"), R"({"tracks":[{}]})");
    const test::CommandResult other = test::sondelctl({"project", "build", path("empty.json"), path("other.sdpr")});
    EXPECT_EQ(other.exitCode, 0) << other.err;
    EXPECT_EQ(savingFiles(), 0);
    EXPECT_EQ(stores(), 0);
    EXPECT_FALSE(fs::exists(path("out/p.sdpr")));
}

class SignalledRuns : public InterruptedRuns, public ::testing::WithParamInterface<int> {};

TEST_P(SignalledRuns, ASignalCancelsTheSaveAndNothingIsLeft) {
    bool caught = false;
    const pid_t pid = startSaveAndWaitForIt(caught);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(caught);
    kill(pid, GetParam());
    EXPECT_EQ(reap(pid), 1);
    EXPECT_EQ(savingFiles(), 0);
    EXPECT_EQ(stores(), 0);
    EXPECT_FALSE(fs::exists(path("out/p.sdpr")));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalledRuns, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

}  // namespace
}  // namespace sondel
