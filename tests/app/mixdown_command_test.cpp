// sondelctl mixdown over JSON descriptions and project files, with sound files made by sox.
#include <gtest/gtest.h>

#include <filesystem>

#include "test_support.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;

// Each test starts in a fresh folder holding tone.wav: half a second of mono 16-bit sine at 22050
// Hz, which is 11025 frames. The rate and length feed the expected sizes in the tests, so changing
// the sox line changes those too.
class MixdownCommand : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test::freshDir("mixdown-command");
        ASSERT_EQ(test::run({"sox", "-n", "-r", "22050", "-c", "1", "-b", "16", path("tone.wav"), "synth", "0.5",
                             "sine", "300", "vol", "0.4"})
                      .exitCode,
                  0);
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // Writes the text to project.json in the test folder and returns its path. Each call replaces
    // the previous description, so only the latest one can be used. The clips name tone.wav
    // without a folder, and it lies beside this file.
    std::string describe(const std::string& tracksAndClips) const {
        const std::string file = path("project.json");
        test::writeText(file, tracksAndClips);
        return file;
    }

    // 16-bit little-endian samples of a sound file, as sox reads them.
    std::vector<int16_t> samples16(const std::string& file) const {
        const std::string raw = file + ".raw";
        EXPECT_EQ(test::run({"sox", file, "-t", "raw", "-e", "signed-integer", "-b", "16", "-L", raw}).exitCode, 0);
        const std::vector<uint8_t> bytes = test::readBytes(raw);
        std::vector<int16_t> out;
        // Taking a byte pair at a time, the bound i + 1 leaves out an odd last byte instead of
        // reading past the end.
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            out.push_back(static_cast<int16_t>(bytes[i] | (bytes[i + 1] << 8)));
        return out;
    }

    fs::path dir_;
};

TEST_F(MixdownCommand, AClipAtUnityComesOutAsTheFileWas) {
    const std::string json = describe(R"({"tracks":[{}],"clips":[{"file":"tone.wav"}]})");
    test::CommandResult raw = test::sondelctl({"mixdown", json, path("mix.raw"), "--raw-s32"});
    ASSERT_EQ(raw.exitCode, 0) << raw.err;
    const std::vector<uint8_t> bytes = test::readBytes(path("mix.raw"));
    const std::vector<int16_t> tone = samples16(path("tone.wav"));
    // Raw output has four bytes per sample and no header, so 11025 mono frames give 44100 bytes.
    ASSERT_EQ(bytes.size(), tone.size() * 4) << "the mix keeps the clip's rate and one channel";
    for (size_t i = 0; i < tone.size(); ++i) {
        const int32_t v = static_cast<int32_t>(bytes[4 * i] | bytes[4 * i + 1] << 8 | bytes[4 * i + 2] << 16 |
                                               bytes[4 * i + 3] << 24);
        // A 16-bit sample s appears in the mix as s * 16, so 1000 becomes 16000. Unity level
        // therefore means an exact match, with no rounding allowance.
        ASSERT_EQ(v, tone[i] * 16) << i;
    }
    // The format is set by one sondelctl run and used by the next, so this must come before the
    // mixdown to WAV. It matches tone.wav, which lets the samples be compared one for one.
    ASSERT_EQ(test::sondelctl({"wavformat", "set", "1", "22050", "1", "16"}).exitCode, 0);
    ASSERT_EQ(test::sondelctl({"mixdown", json, path("mix.wav")}).exitCode, 0);
    EXPECT_EQ(samples16(path("mix.wav")), tone);
}

TEST_F(MixdownCommand, ProjectFileAndDescriptionMixTheSame) {
    const std::string json = describe(R"({"tracks":[{"levelLeft":-6,"levelRight":0,
        "effects":[{"params":"type=Echo&Gain=40&Delay=50","enabled":true}]}],
        "clips":[{"file":"tone.wav","start":120,"fadePoints":[{"time":300,"levelLeft":-20,"levelRight":0}]}]})");
    ASSERT_EQ(test::sondelctl({"project", "build", json, path("p.sdpr")}).exitCode, 0);
    ASSERT_EQ(test::sondelctl({"mixdown", json, path("a.raw"), "--raw-s32"}).exitCode, 0);
    ASSERT_EQ(test::sondelctl({"mixdown", path("p.sdpr"), path("b.raw"), "--raw-s32"}).exitCode, 0);
    EXPECT_EQ(test::readBytes(path("a.raw")), test::readBytes(path("b.raw")));
    // The clip starts at 120 ms and lasts 500 ms, so the mix ends at 620 ms: 22050 * 620 / 1000 =
    // 13671 frames. With two channels of four bytes that is 109368 bytes, and the echo adds no
    // tail. The different left and right levels go with a two-channel mix, although the clip is
    // mono.
    EXPECT_EQ(test::readBytes(path("a.raw")).size(), static_cast<size_t>(4 * 2 * (22050 * 620 / 1000)));
}

TEST_F(MixdownCommand, BadDescriptionsFailWithAMessage) {
    struct Row {
        const char* text;
        const char* said;
    };
    for (Row row : {Row{R"({"tracks":[{}],"clips":[{"file":"tone.wav","track":3}]})", "does not exist"},
                    Row{R"({"tracks":[{}],"clips":[{"file":"missing.wav"}]})", "missing.wav"},
                    Row{R"({"tracks":[{"colour":1}]})", "colour"},
                    Row{R"({"tracks":[{}],"clips":[{"file":"tone.wav","start":-5}]})", "start"}, Row{"not json", ""}}) {
        // describe() runs while the arguments are being built, so the row's text is on disk before
        // sondelctl starts.
        test::CommandResult r = test::sondelctl({"mixdown", describe(row.text), path("out.wav")});
        EXPECT_EQ(r.exitCode, 2) << row.text;
        EXPECT_NE(r.err.find(row.said), std::string::npos) << r.err;
    }
    test::CommandResult unknownEffect = test::sondelctl(
        {"mixdown", describe(R"({"tracks":[{"effects":[{"params":"type=Warp"}]}],"clips":[{"file":"tone.wav"}]})"),
         path("out.wav")});
    EXPECT_EQ(unknownEffect.exitCode, 0) << "an unknown effect renders as no effect";
}

}  // namespace
}  // namespace sondel
