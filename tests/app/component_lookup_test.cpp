// sondelctl finds the component programs beside itself without any registration, and says which one is
// missing (and its Debian package) when there are none.
#include <gtest/gtest.h>

#include <filesystem>

#include "test_support.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;

class ComponentLookup : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test::freshDir("component-lookup");
        // The source that these tests convert: 0.3 seconds of stereo at 44100 Hz.
        ASSERT_TRUE(test::synthWav(path("tone.wav"), 44100, 2, {"0.3", "sine", "440", "vol", "0.4"}));
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

struct Encoded {
    const char* extension;
    const char* codec;  // as ffprobe names it
};

// ComponentLookup already derives from Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ShippedComponents : public ComponentLookup, public ::testing::WithParamInterface<Encoded> {};

TEST_P(ShippedComponents, ExportAndImportWorkWithoutRegistration) {
    if (!test::haveProgram("ffprobe")) GTEST_SKIP() << "ffprobe is not installed";
    const std::string out = path(std::string("out") + GetParam().extension);
    const test::CommandResult made = test::sondelctl({"convert", path("tone.wav"), out});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    // The nw and nk options drop the section wrappers and the keys, so the output is the bare
    // codec name and a line end, which can be compared whole.
    const test::CommandResult probe =
        test::run({"ffprobe", "-v", "error", "-show_entries", "stream=codec_name", "-of", "default=nw=1:nk=1", out});
    EXPECT_EQ(probe.out, std::string(GetParam().codec) + "\n");
    // Reading the file back exercises the import side for the same format.
    const test::CommandResult back = test::sondelctl({"info", out});
    ASSERT_EQ(back.exitCode, 0) << back.err;
    EXPECT_NE(back.out.find("\"status\":0"), std::string::npos) << back.out;
}

// The extension without its dot becomes the test's name, .mp3 giving mp3, because gtest allows no
// dots in names. A new format needs just one more Encoded here.
INSTANTIATE_TEST_SUITE_P(Formats, ShippedComponents,
                         ::testing::Values(Encoded{".mp3", "mp3"}, Encoded{".ogg", "vorbis"}, Encoded{".flac", "flac"},
                                           Encoded{".m4a", "aac"}, Encoded{".mpc", "musepack8"},
                                           Encoded{".amr", "amr_nb"}),
                         [](const auto& info) { return std::string(info.param.extension + 1); });

// A copy of sondelctl in a folder without components, and nothing registered.
TEST_F(ComponentLookup, AMissingComponentIsNamedWithItsPackage) {
    // The copy is alone in a fresh folder, so a search beside the program finds no components
    // there.
    const fs::path lonely = test::freshDir("lonely-program") / "sondelctl";
    fs::copy_file(SONDELCTL_PATH, lonely);
    const test::CommandResult r = test::run({lonely.string(), "convert", path("tone.wav"), path("out.mp3")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("The component program \"mp3el\" is missing"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("apt-get install lame"), std::string::npos) << r.err;
    // Two messages are wanted: the cause with its remedy above, and here the file that was not
    // saved.
    EXPECT_NE(r.err.find("Cannot save the file \"" + path("out.mp3") + "\". Please try again."), std::string::npos)
        << r.err;
    // A conversion that fails for want of its encoder must not leave an empty or partial output.
    EXPECT_FALSE(fs::exists(path("out.mp3")));
}

}  // namespace
}  // namespace sondel
