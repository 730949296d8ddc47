// Every failed sondelctl command says on stderr what failed; the version is the product's.
#include <gtest/gtest.h>

#include <filesystem>

#include "test_support.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;

class FailureMessages : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test::freshDir("failure-messages");
        ASSERT_TRUE(test::synthWav(path("tone.wav"), 8000, 1, {"0.2", "sine", "300"}));
        // Has the name of a WAV file but 3000 equal bytes inside, so a conversion must fail on the
        // content and not on the name.
        test::writeBytes(path("noise.wav"), std::vector<uint8_t>(3000, 0x5A));
        test::writeBytes(path("v2.sdpr"), {2, 0, 0});
        // A folder with an audio extension, to show that the name alone does not make it pass as a
        // file.
        fs::create_directory(dir_ / "folder.wav");
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

TEST_F(FailureMessages, EachFailureNamesWhatFailed) {
    struct Row {
        std::vector<std::string> args;
        std::string said;
    };
    // Each row pairs a command with text that its stderr must contain. The inputs fail first in
    // some rows (missing, a folder, unreadable); in others tone.wav is good and the output's
    // extension or folder is at fault.
    const std::vector<Row> rows = {
        {{"convert", path("missing.wav"), path("o.wav")}, path("missing.wav") + ": no such file"},
        {{"convert", path("folder.wav"), path("o.wav")}, path("folder.wav") + ": this is a folder, not a file"},
        {{"convert", path("noise.wav"), path("o.wav")},
         path("noise.wav") + ": Sondel cannot read the format of this file"},
        {{"info", path("missing.wav")}, path("missing.wav") + ": no such file"},
        {{"convert", path("tone.wav"), path("o.xyz")},
         path("o.xyz") + ": no format is written for the extension \".xyz\""},
        {{"convert", path("tone.wav"), path("o.snd")},
         path("o.snd") + ": no format is written for the extension \".snd\""},
        {{"convert", path("tone.wav"), path("noext")}, path("noext") + ": no extension that names a format to write"},
        {{"mixdown", path("v2.sdpr"), path("o.wav")},
         "This file does not have the same version with the current Sondel version or it is corrupted."},
        {{"mixdown", path("missing.sdpr"), path("o.wav")},
         "Cannot open the file \"" + path("missing.sdpr") + "\" for reading."},
        {{"convert", path("tone.wav"), path("none/o.wav")},
         "Cannot save the file \"" + path("none/o.wav") + "\". Please try again."},
    };
    for (const Row& row : rows) {
        const test::CommandResult r = test::sondelctl(row.args);
        // args[1] is the input path, printed to tell which row failed; the check does not stop the
        // loop, so the remaining rows still run.
        EXPECT_EQ(r.exitCode, 2) << row.args[1];
        EXPECT_NE(r.err.find(row.said), std::string::npos) << "wanted: " << row.said << "\ngot: " << r.err;
    }
    // One check after the loop is enough, as no row may create the output they share.
    EXPECT_FALSE(fs::exists(path("o.wav")));
}

TEST_F(FailureMessages, ProjectFilesAreKnownInAnyCaseAndHiddenWavNamesAreWritten) {
    // The clip is named without a folder; tone.wav lies beside p.json.
    test::writeText(path("p.json"), R"({"tracks":[{}],"clips":[{"file":"tone.wav"}]})");
    ASSERT_EQ(test::sondelctl({"project", "build", path("p.json"), path("UPPER.SDPR")}).exitCode, 0);
    // std::filesystem takes .wav as a stem with an empty extension, so this name works only if the
    // program treats it specially.
    const test::CommandResult upper = test::sondelctl({"mixdown", path("UPPER.SDPR"), path(".wav")});
    EXPECT_EQ(upper.exitCode, 0) << upper.err;
    // The settings step and the writer agree on the extension of a name that is only an extension.
    ASSERT_TRUE(fs::exists(path(".wav")));
    const test::CommandResult length = test::run({"soxi", "-D", path(".wav")});
    ASSERT_EQ(length.exitCode, 0);
    // tone.wav holds 0.2 seconds, which is 1600 samples at 8000 Hz; the mixdown may differ from
    // that by 2 ms.
    EXPECT_NEAR(std::stod(length.out), 0.2, 0.002);
}

TEST(Version, IsTheProductsVersion) {
    const test::CommandResult r = test::sondelctl({"--version"});
    EXPECT_EQ(r.exitCode, 0);
    // Compares the whole output, so a new version number has to be entered here too.
    EXPECT_EQ(r.out, "sondelctl 1.03\n");
}

}  // namespace
}  // namespace sondel
