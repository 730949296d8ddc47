// sondelctl cd list / cd rip over the virtual drive: the listed tracks, a ripped track's WAV data equal to
// the image's bytes, and a failed rip that leaves no file.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "devices/cd/disc_image.h"
#include "platform/cd_platform.h"
#include "test_support.h"

namespace sondel {
namespace {

class CdCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so no test meets an empty
        // image_.
        if (!test::haveProgram("sox")) GTEST_SKIP() << "sox is needed to make the disc image";
        folder_ = test::freshDir("cd-command");
        ASSERT_TRUE(test::makeDiscImage(folder_ / "image", {{"1.5", 300}, {"0.61", 880}}, image_));
    }
    std::filesystem::path folder_;
    test::DiscImage image_;
};

TEST_F(CdCommand, ListsTheTracksWithDurations) {
    const test::CommandResult listed = test::sondelctl({"cd", "list", "--device", image_.cue.string()});
    // Stops here on a failed command, as its output need not be JSON that can be parsed.
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    const nlohmann::json disc = nlohmann::json::parse(listed.out);
    ASSERT_EQ(disc["tracks"].size(), 2u);
    EXPECT_EQ(disc["tracks"][0]["name"], "Track 01");
    EXPECT_EQ(disc["tracks"][1]["name"], "Track 02");
    // Whole seconds are shown and the rest is dropped, so 1.5 s reads 0:01 and not 0:02.
    EXPECT_EQ(disc["tracks"][0]["duration"], "0:01");  // 1.5 s of sectors
    EXPECT_EQ(disc["tracks"][1]["start"], image_.starts[1]);
    // Nothing follows the second track, so it ends where the lead-out begins.
    EXPECT_EQ(disc["tracks"][1]["end"], image_.leadOut);
}

TEST_F(CdCommand, RipsATrackBitExact) {
    const std::string out = (folder_ / "track2.wav").string();
    // The device is the bin file here, while the listing names the cue file; both are accepted.
    const test::CommandResult ripped = test::sondelctl({"cd", "rip", "2", out, "--device", image_.bin.string()});
    ASSERT_EQ(ripped.exitCode, 0) << ripped.err;
    const std::vector<uint8_t> wav = test::readBytes(out);
    // Keeps begin() + 46 inside the vector; the audio is compared from that byte on.
    ASSERT_GT(wav.size(), 46u);
    // The command counts tracks from 1 and the vector from 0, so track 2 is tracks[1].
    EXPECT_EQ(std::vector<uint8_t>(wav.begin() + 46, wav.end()), image_.tracks[1]);
}

TEST_F(CdCommand, FailedRipsLeaveNoFile) {
    const std::string out = (folder_ / "none.wav").string();
    // Track 3 is the first number past the end of the two-track image.
    const test::CommandResult beyond = test::sondelctl({"cd", "rip", "3", out, "--device", image_.cue.string()});
    EXPECT_EQ(beyond.exitCode, 2);
    EXPECT_NE(beyond.err.find("the disc has 2 tracks"), std::string::npos) << beyond.err;
    EXPECT_FALSE(std::filesystem::exists(out));
    // The parent folder is never created, so the output cannot be opened even though track 1
    // exists.
    const std::string unwritable = (folder_ / "missing-folder" / "t.wav").string();
    const test::CommandResult refused =
        test::sondelctl({"cd", "rip", "1", unwritable, "--device", image_.cue.string()});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find(unwritable), std::string::npos) << refused.err;
    EXPECT_FALSE(std::filesystem::exists(unwritable));
    const test::CommandResult missing = test::sondelctl({"cd", "list", "--device", (folder_ / "no.cue").string()});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("cannot be opened"), std::string::npos) << missing.err;
}

TEST(CdDriveList, VirtualDriveComesLast) {
    setenv("SONDEL_VIRTUAL_CD", "/nonexistent.cue", 1);
    const std::vector<std::string> drives = listCdDrives();
    // The variable belongs to the whole process, so it is removed before the first assertion: a
    // failing ASSERT leaves the test at once and would leave it set for later tests.
    unsetenv("SONDEL_VIRTUAL_CD");
    // back() on an empty vector is undefined, hence an ASSERT.
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives.back(), kVirtualCdDriveName);
    // Without the variable the list is one shorter, so the virtual drive is the single entry it
    // adds, listed even though its file does not exist.
    EXPECT_EQ(listCdDrives().size(), drives.size() - 1);
}

}  // namespace
}  // namespace sondel
