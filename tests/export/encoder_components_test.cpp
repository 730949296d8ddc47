// Every encoder component of this platform, fed through its pipe and read back by ffmpeg.
#include <gtest/gtest.h>

#include <functional>

#include "export/encoder_builders.h"
#include "export/encoder_pipe.h"
#include "export_test_support.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;

// Seconds of audio ffmpeg decodes from the file.
double decodedSeconds(const fs::path& file, int rate, int channels) {
    const test::CommandResult r =
        test::run({"ffmpeg", "-v", "error", "-i", file.string(), "-f", "s16le", "-acodec", "pcm_s16le", "-"});
    return static_cast<double>(r.out.size()) / (2.0 * channels * rate);
}

class EncoderComponents : public test::ExportTest {
protected:
    void SetUp() override {
        test::ExportTest::SetUp();
        if (!test::haveProgram("ffprobe")) GTEST_SKIP() << "ffprobe is not installed";
        test::registerBuiltComponents();
    }
    fs::path dir = test::freshDir("components");
};

TEST_F(EncoderComponents, EachWritesAFileWithTheStatedRateAndChannels) {
    struct Row {
        const char* name;
        std::function<AudioSinkPtr(const std::string&)> create;
        int32_t sinkRate;
        int sinkChannels;
        std::string probed;  // codec, rate, channels of the file
    };
    Mp3Settings lowRate;
    lowRate.cbrBitRate = 16;
    Mp3Settings variable{false, 128, true, 32, 16, 2, true, 1};  // stereo input mixed down to mono
    const Row rows[] = {
        {"default.mp3", [](auto& p) { return createMp3Encoder(p, Mp3Settings{}); }, 44100, 2, "mp3,44100,2"},
        {"low.mp3", [&](auto& p) { return createMp3Encoder(p, lowRate); }, 22050, 1, "mp3,22050,1"},
        {"variable.mp3", [&](auto& p) { return createMp3Encoder(p, variable); }, 44100, 2, "mp3,44100,1"},
        {"mono.ogg", [](auto& p) { return createOggEncoder(p, OggSettings{}); }, 44100, 2, "vorbis,44100,1"},
        {"range.ogg",
         [](auto& p) {
             return createOggEncoder(p, OggSettings{false, 4, 96, 160, 2, true});
         },
         44100, 2, "vorbis,44100,2"},
        {"half.flac",
         [](auto& p) {
             return createFlacEncoder(p, FlacSettings{8, 1, 22050});
         },
         22050, 1, "flac,22050,1"},
        {"quality.aac", [](auto& p) { return createAacEncoder(p, AacSettings{}); }, 44100, 2, "aac,44100,2"},
        {"average.m4a",
         [](auto& p) {
             return createAacEncoder(p, AacSettings{true, 500, 100, true, true});
         },
         44100, 2, "aac,44100,2"},
        {"standard.mpc", [](auto& p) { return createMpcEncoder(p, MpcSettings{}); }, 44100, 2, "musepack8,44100,2"},
        {"speech.amr", [](auto& p) { return createAmrEncoder(p, AmrSettings{7}); }, 8000, 1, "amr_nb,8000,1"},
    };
    for (const Row& row : rows) {
        const fs::path out = dir / row.name;
        AudioSinkPtr sink = row.create(out.string());
        ASSERT_EQ(sink->status, 0) << row.name;
        EXPECT_EQ(sink->sampleRate, row.sinkRate) << row.name;
        EXPECT_EQ(sink->channels, row.sinkChannels) << row.name;
        test::writeTone(*sink, sink->sampleRate / 2);
        SilentProgress progress;
        ASSERT_EQ(dynamic_cast<EncoderPipeSink&>(*sink).complete(progress), kJobDone) << row.name;
        const std::string probed = test::probeStream(out);
        EXPECT_EQ(probed, row.probed) << row.name;
        const int channels = probed.back() - '0';
        EXPECT_NEAR(decodedSeconds(out, row.sinkRate, channels), 0.5, 0.1) << row.name;
    }
}

TEST_F(EncoderComponents, OutputNamesReachTheEncoderAsTheyAre) {
    const fs::path out = dir / "a \"b\" $(touch pwned); `touch pwned2` & c\\.mp3";
    AudioSinkPtr sink = createMp3Encoder(out.string(), Mp3Settings{});
    test::writeTone(*sink, 4410);
    SilentProgress progress;
    ASSERT_EQ(dynamic_cast<EncoderPipeSink&>(*sink).complete(progress), kJobDone);
    EXPECT_EQ(test::probeStream(out), "mp3,44100,2");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(EncoderComponents, ComponentsRefuseCommandLinesThatAreNotTheirs) {
    const fs::path components = fs::path(SONDELCTL_PATH).parent_path() / "components";
    const std::vector<std::vector<std::string>> wrong = {
        {"mp3el", "-m", "x", "-b", "128", "-r", "-x", "-s", "44.100", "-S", "-", "OUT"},
        {"mp3el", "-m", "j", "-b", "128", "-r", "-x", "-s", "44.100", "-S", "-"},
        {"mp3el", "-m", "j", "-b", "128", "-r", "-x", "-s", "48.000", "-S", "-", "OUT"},
        {"oggenc", "-C", "1", "-R", "44100", "-q", "4", "-Q", "-", "-o", "OUT"},
        {"flacenc", "--channels=3", "--sample-rate=44100", "--compression-level-4", "--endian=little", "--bps=16",
         "--sign=signed", "-f", "-", "-o", "OUT"},
        {"aacenc", "-C", "2", "-R", "44100", "-q", "100", "-X", "-", "-o", "OUT", "extra"},
        {"mpcenc", "--fast", "--silent", "--overwrite", "-", "OUT"},
        {"amrenc", "MR999", "-", "OUT"},
    };
    for (std::vector<std::string> argv : wrong) {
        const std::string name = argv[0];
        argv[0] = (components / name).string();
        for (std::string& a : argv)
            if (a == "OUT") a = (dir / "out").string();
        EXPECT_EQ(test::run(argv).exitCode, 2) << name;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 0);
}

TEST_F(EncoderComponents, RegistrationCoversEveryComponentProgram) {
    const fs::path folder = test::freshDir("register");
    for (const char* name : {"oggdec", "mp3el"}) {
        test::writeText(folder / name, "#!/bin/sh\n");
        fs::permissions(folder / name, fs::perms::owner_all);
    }
    test::writeText(folder / "component_lib.sh", "# not a program\n");
    const test::CommandResult r = test::sondelctl({"components", "register", folder.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* name : {"oggdec", "mp3el"}) {
        std::string path;
        ASSERT_TRUE(findComponentPath(name, path));
        EXPECT_EQ(fs::path(path), folder / name);
    }
    std::string path;
    EXPECT_FALSE(findComponentPath("component_lib", path));
    EXPECT_EQ(test::sondelctl({"components", "register", (folder / "none").string()}).exitCode, 2);
}

TEST_F(EncoderComponents, MachinePathComesBeforeTheUsersAndQuotesAreRefused) {
    ASSERT_TRUE(registryWrite(Hive::LocalMachine, componentKey("flacenc"), "Path", "/opt/machine/flacenc"));
    test::registerComponent("flacenc", "/home/user/flacenc");
    std::string path;
    ASSERT_TRUE(findComponentPath("flacenc", path));
    EXPECT_EQ(path, "/opt/machine/flacenc");
    test::registerComponent("amrenc", "/opt/odd\"name/amrenc");
    EXPECT_FALSE(findComponentPath("amrenc", path));
    EXPECT_EQ(createAmrEncoder((dir / "x.amr").string(), AmrSettings{})->status & 1, 1);
}

}  // namespace
}  // namespace sondel
