// sondelctl on a full disk (a 2 MB tmpfs): imports into the store, saves and settings fail with a message
// and exit 2, and leave nothing behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "small_disk.h"
#include "test_support.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the commands run while the object lives.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() { setenv(name_, old_.c_str(), 1); }

private:
    const char* name_;
    std::string old_;
};

class FullDiskCommands : public ::testing::Test {
protected:
    void SetUp() override {
        if (!disk_.mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
        dir_ = test::freshDir("full-disk-commands");
        // Ten seconds of stereo: 1.7 MB as 16-bit WAV, 3.5 MB as store audio or in a project file.
        ASSERT_TRUE(test::synthWav(path("ten.wav"), 44100, 2, {"10", "sine", "440"}));
        test::writeText(path("p.json"), R"({"tracks":[{}],"clips":[{"file":"ten.wav"}]})");
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    std::string onDisk(const std::string& name) const { return (disk_.dir() / name).string(); }

    test::SmallDisk disk_{"small-disk"};
    fs::path dir_;
};

TEST_F(FullDiskCommands, AnImportIntoAFullStoreFailsAndTheStoreGoes) {
    test::CommandResult r = [&] {
        ScopedEnv runtime("XDG_RUNTIME_DIR", disk_.dir().string());
        return test::sondelctl({"convert", path("ten.wav"), path("out.wav")});
    }();
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("Cannot write the audio of the file \"" + path("ten.wav") + "\""), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(path("out.wav")));
    // The private folder stays; the run's own store inside it is gone.
    EXPECT_TRUE(fs::is_empty(disk_.dir() / "sondel"));
}

TEST_F(FullDiskCommands, ASaveOntoAFullDiskFailsAndLeavesNoPartialFile) {
    const test::CommandResult r = test::sondelctl({"project", "build", path("p.json"), onDisk("p.sdpr")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("Cannot save the file \"" + onDisk("p.sdpr") + "\". Please try again."), std::string::npos)
        << r.err;
    EXPECT_EQ(disk_.names(), std::vector<std::string>{});
    // An older project there stays as it was.
    test::writeBytes(onDisk("p.sdpr"), {1, 0, 0});
    EXPECT_EQ(test::sondelctl({"project", "build", path("p.json"), onDisk("p.sdpr")}).exitCode, 2);
    EXPECT_EQ(test::readBytes(onDisk("p.sdpr")), (std::vector<uint8_t>{1, 0, 0}));
    EXPECT_EQ(disk_.names(), std::vector<std::string>{"p.sdpr"});
}

TEST_F(FullDiskCommands, SettingsThatCannotBeWrittenFail) {
    test::writeText(path("not-a-folder"), "");
    // Fill the disk up to its last bytes.
    {
        std::FILE* filler = std::fopen(onDisk("filler").c_str(), "wb");
        ASSERT_NE(filler, nullptr);
        const std::vector<char> chunk(64 << 10, 'x');
        while (std::fwrite(chunk.data(), 1, chunk.size(), filler) == chunk.size()) {
        }
        std::fclose(filler);
    }
    for (const std::string& hive : {onDisk("user.reg"), path("not-a-folder") + "/user.reg"}) {
        ScopedEnv userHive("SONDEL_USER_HIVE", hive);
        const test::CommandResult r =
            test::sondelctl({"settings", "set", "Settings", "SaveDir", std::string(4096, 'd')});
        EXPECT_EQ(r.exitCode, 2) << hive;
        EXPECT_NE(r.err.find("cannot write the setting"), std::string::npos) << r.err;
        EXPECT_EQ(test::sondelctl({"settings", "get", "Settings", "SaveDir", "--default", "none"}).out, "none\n");
    }
    EXPECT_FALSE(fs::exists(onDisk("user.reg")));
    for (const std::string& name : disk_.names()) EXPECT_TRUE(name == "filler" || name == "user.reg.lock") << name;
}

// A recording written onto the full disk, and one whose clip store is on it: each names the place and says
// that the disk is full.
TEST_F(FullDiskCommands, ARecordingOntoAFullDiskNamesTheFileAndTheReason) {
    const auto record = [&](const std::string& out) {
        return test::run({"env", "SONDEL_VIRTUAL_CLOCK=fast", SONDELCTL_PATH, "record", out, "--seconds", "20",
                          "--device", "Virtual Sound In"});
    };
    const test::CommandResult onDisk = record(this->onDisk("rec.wav"));
    EXPECT_EQ(onDisk.exitCode, 2);
    EXPECT_NE(onDisk.err.find(this->onDisk("rec.wav") + ": the disk is full"), std::string::npos) << onDisk.err;
    EXPECT_EQ(disk_.names(), std::vector<std::string>{});
    const test::CommandResult storeOnDisk = [&] {
        ScopedEnv runtime("XDG_RUNTIME_DIR", disk_.dir().string());
        return record(path("rec.wav"));
    }();
    EXPECT_EQ(storeOnDisk.exitCode, 2);
    EXPECT_NE(storeOnDisk.err.find(disk_.dir().string()), std::string::npos) << storeOnDisk.err;
    EXPECT_NE(storeOnDisk.err.find("cannot hold the recording: the disk is full"), std::string::npos)
        << storeOnDisk.err;
    EXPECT_FALSE(fs::exists(path("rec.wav")));
}

}  // namespace
}  // namespace sondel
