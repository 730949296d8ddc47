#include "import/temp_wav_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <barrier>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "shell/child_process.h"
#include "test_support.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;

// Points XDG_RUNTIME_DIR at a fresh folder for one test and back afterwards.
class TempWavFiles : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = std::getenv("XDG_RUNTIME_DIR");
        runtime_ = test::freshDir("runtime");
        fs::permissions(runtime_, fs::perms::owner_all, fs::perm_options::replace);
        setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    }
    void TearDown() override { setenv("XDG_RUNTIME_DIR", saved_.c_str(), 1); }

    fs::path folder() const { return runtime_ / "sondel"; }

    std::string saved_;
    fs::path runtime_;
};

TEST_F(TempWavFiles, TakesTheSmallestFreeNumberInThePrivateFolder) {
    TempWavFile first, second;
    ASSERT_TRUE(first.choose());
    EXPECT_EQ(first.path(), (folder() / "Temp1.wav").string());
    EXPECT_TRUE(fs::exists(folder() / "Temp1.lck"));
    struct stat st {};
    ASSERT_EQ(stat(folder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(first.withExtension(".raw"), (folder() / "Temp1.raw").string());

    ASSERT_TRUE(second.choose());
    EXPECT_EQ(second.path(), (folder() / "Temp2.wav").string()) << "a held lock file keeps its number";

    test::writeText(first.path(), "left over from the last import");
    first.release();
    EXPECT_FALSE(fs::exists(folder() / "Temp1.lck")) << "the lock file is deleted when closed";
    TempWavFile third;
    ASSERT_TRUE(third.choose());
    EXPECT_EQ(third.path(), first.path());
    EXPECT_FALSE(fs::exists(third.path())) << "a stale temporary file is deleted before reuse";
}

TEST_F(TempWavFiles, SkipsAWavFileThatAnotherHandleHoldsOpen) {
    ASSERT_FALSE(privateTempFolder().empty());
    test::writeText(folder() / "Temp1.wav", "being written by a decoder");
    std::ifstream holder(folder() / "Temp1.wav");
    TempWavFile chosen;
    ASSERT_TRUE(chosen.choose());
    EXPECT_EQ(chosen.path(), (folder() / "Temp2.wav").string());
    EXPECT_TRUE(fs::exists(folder() / "Temp1.wav")) << "a file in use is never deleted";
}

TEST_F(TempWavFiles, SkipsANumberLockedByAnotherProcess) {
    ASSERT_FALSE(privateTempFolder().empty());
    const fs::path lock = folder() / "Temp1.lck";
    auto other = startChildProcess({"/usr/bin/flock", lock.string(), "/bin/sleep", "3"});
    ASSERT_TRUE(other);
    for (int i = 0; i < 200 && !fs::exists(lock); ++i) usleep(5000);
    usleep(50000);
    TempWavFile chosen;
    ASSERT_TRUE(chosen.choose());
    EXPECT_EQ(chosen.path(), (folder() / "Temp2.wav").string());
    other->terminate();
}

TEST_F(TempWavFiles, ConcurrentChoosersNeverShareANumber) {
    constexpr int kThreads = 12, kRounds = 30;
    std::vector<std::set<std::string>> rounds(kRounds);
    std::vector<std::vector<std::string>> picked(kThreads);
    std::barrier sync(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int r = 0; r < kRounds; ++r) {
                TempWavFile file;
                sync.arrive_and_wait();
                picked[t].push_back(file.choose() ? file.path() : "failed");
                sync.arrive_and_wait();  // all hold their file here
            }
        });
    for (auto& t : threads) t.join();
    for (int r = 0; r < kRounds; ++r) {
        std::set<std::string> distinct;
        for (int t = 0; t < kThreads; ++t) distinct.insert(picked[t][r]);
        EXPECT_EQ(distinct.size(), static_cast<size_t>(kThreads)) << "round " << r;
        EXPECT_FALSE(distinct.count("failed"));
    }
}

TEST_F(TempWavFiles, FallsBackToTmpAndPassesOverAFolderOfAnotherUser) {
    unsetenv("XDG_RUNTIME_DIR");
    const std::string expected = "/tmp/sondel-" + std::to_string(geteuid());
    EXPECT_EQ(privateTempFolder(), expected);

    // A planted folder: here under a runtime folder of the test's own, owned by someone else or open to all.
    const fs::path planted = runtime_ / "sondel";
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    fs::create_directories(planted);
    fs::permissions(planted, fs::perms::all, fs::perm_options::replace);
    EXPECT_EQ(privateTempFolder(), planted.string()) << "an own folder is made private again";
    struct stat st {};
    ASSERT_EQ(stat(planted.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A folder held by another user, or a link that may point anywhere, is passed over for a fresh
    // numbered folder beside it, which later runs find again.
    const fs::path fresh = runtime_ / "sondel-1";
    if (geteuid() == 0) {
        ASSERT_EQ(chown(planted.c_str(), 4242, 4242), 0);
        EXPECT_EQ(privateTempFolder(), fresh.string());
        TempWavFile file;
        EXPECT_TRUE(file.choose());
        EXPECT_EQ(fs::path(file.path()).parent_path(), fresh);
    }
    fs::remove(planted);
    fs::create_directory_symlink(test::freshDir("elsewhere"), planted);
    EXPECT_EQ(privateTempFolder(), fresh.string());
    ASSERT_EQ(lstat(fresh.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_uid, geteuid());
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// A fresh account or machine may lack the runtime folder itself: it is made with every missing folder
// above it, each as private as the program's own; where none can be made, the folder in /tmp serves.
TEST_F(TempWavFiles, AMissingRuntimeFolderIsMadePrivateWithItsParents) {
    const fs::path runtime = runtime_ / "user" / "1000";
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    EXPECT_EQ(privateTempFolder(), (runtime / "sondel").string());
    for (const fs::path& level : {runtime_ / "user", runtime, runtime / "sondel"}) {
        struct stat st {};
        ASSERT_EQ(stat(level.c_str(), &st), 0) << level;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << level;
    }
    TempWavFile file;
    EXPECT_TRUE(file.choose());

    test::writeText(runtime_ / "a file", "");
    setenv("XDG_RUNTIME_DIR", (runtime_ / "a file" / "run").c_str(), 1);
    EXPECT_EQ(privateTempFolder(), "/tmp/sondel-" + std::to_string(geteuid()));
}

}  // namespace
}  // namespace sondel
