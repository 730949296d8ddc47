// FFmpeg is reached only through its helper library, loaded on first use: the dynamic loader's own
// account (LD_DEBUG=files) of a sondelctl run shows which libraries the run mapped.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;

// Outcome of one traced run. result.err holds the loader's report mixed with sondelctl's own
// messages, so tests search it for text and do not compare it whole.
struct LoadedRun {
    test::CommandResult result;
    bool ffmpegMapped;  // the helper or one of FFmpeg's libraries was loaded
};

// Runs sondelctl with the loader reporting every library it maps, plus extra environment settings.
LoadedRun sondelctlTraced(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    // Going through env sets the variables for the child process only. They must stand before the
    // program's path, as env takes what follows the path as arguments of the program.
    std::vector<std::string> argv{"env", "LD_DEBUG=files"};
    argv.insert(argv.end(), env.begin(), env.end());
    argv.push_back(SONDELCTL_PATH);
    argv.insert(argv.end(), args.begin(), args.end());
    LoadedRun run{test::run(argv), false};
    // The loader's lines name a library after "file=", so "file=libav" covers libavcodec,
    // libavformat and the like. The helper is matched by its bare name because it may be reported
    // with a directory in front.
    for (const char* library : {"file=libav", "file=libswresample", "libsondel_ffmpeg.so"})
        if (run.result.err.find(library) != std::string::npos) run.ffmpegMapped = true;
    return run;
}

class FfmpegHelperLoading : public ::testing::Test {
protected:
    // The inputs come from outside tools, not from sondelctl, so a fault in its own writers cannot
    // spoil them. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        dir_ = test::freshDir("ffmpeg-helper-loading");
        ASSERT_TRUE(test::synthWav(path("tone.wav"), 8000, 1, {"0.5", "sine", "300"}));
        ASSERT_EQ(test::run({"lame", "--quiet", path("tone.wav"), path("tone.mp3")}).exitCode, 0);
        ASSERT_EQ(test::run({"sox", path("tone.wav"), path("tone.gsm")}).exitCode, 0);
        ASSERT_EQ(test::run({"ffmpeg", "-v", "error", "-y", "-i", path("tone.wav"), "-c:a", "wmav2", path("tone.wma")})
                      .exitCode,
                  0);
        test::writeText(path("p.json"), R"({"tracks":[{}],"clips":[{"file":"tone.wav"}]})");
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

TEST_F(FfmpegHelperLoading, CommandsOnTheProgramsOwnFormatsNeverMapFfmpeg) {
    // The order matters: "project build" writes the p.sdpr that the dump and mixdown after it
    // read.
    const std::vector<std::vector<std::string>> commands = {
        {"info", path("tone.wav")},
        {"convert", path("tone.wav"), path("copy.wav")},
        {"convert", path("tone.mp3"), path("from-mp3.wav")},
        {"convert", path("tone.gsm"), path("from-gsm.wav")},
        {"convert", path("tone.wav"), path("to.gsm")},
        {"project", "build", path("p.json"), path("p.sdpr")},
        {"project", "dump", path("p.sdpr")},
        {"mixdown", path("p.sdpr"), path("mix.wav")},
    };
    for (const auto& args : commands) {
        const LoadedRun run = sondelctlTraced(args);
        // A command that failed early might map nothing and pass the next check, so success is
        // required as well.
        EXPECT_EQ(run.result.exitCode, 0) << args[0] << " " << args[1] << "\n" << run.result.err;
        EXPECT_FALSE(run.ffmpegMapped) << args[0] << " " << args[1];
    }
}

TEST_F(FfmpegHelperLoading, AFormatOfFfmpegsLoadsTheHelperAndDecodes) {
    const LoadedRun run = sondelctlTraced({"convert", path("tone.wma"), path("from-wma.wav")});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    // Also shows that the search in sondelctlTraced does find FFmpeg when it is loaded; without
    // this, the checks for its absence would prove little.
    EXPECT_TRUE(run.ffmpegMapped);
    const test::CommandResult seconds = test::run({"soxi", "-D", path("from-wma.wav")});
    // The tolerance leaves room for a lossy codec working in whole blocks, which can change the
    // length a little.
    EXPECT_NEAR(std::stod(seconds.out), 0.5, 0.1);
}

TEST_F(FfmpegHelperLoading, AMissingHelperIsAFormatNotReadAndOwnFormatsStillWork) {
    // The "absent" folder is never created, so loading the helper from this path fails.
    const std::vector<std::string> missing{"SONDEL_FFMPEG_HELPER=" + path("absent/libsondel_ffmpeg.so")};
    const LoadedRun wma = sondelctlTraced({"convert", path("tone.wma"), path("from-wma.wav")}, missing);
    EXPECT_EQ(wma.result.exitCode, 2);
    EXPECT_NE(wma.result.err.find(path("tone.wma") + ": Sondel cannot read the format of this file"), std::string::npos)
        << wma.result.err;
    // A refused input must not leave an output file behind.
    EXPECT_FALSE(fs::exists(path("from-wma.wav")));
    // The program's own formats give the same bytes with the helper or without it.
    const LoadedRun without = sondelctlTraced({"convert", path("tone.wav"), path("without.wav")}, missing);
    ASSERT_EQ(without.result.exitCode, 0) << without.result.err;
    ASSERT_EQ(test::sondelctl({"convert", path("tone.wav"), path("with.wav")}).exitCode, 0);
    EXPECT_EQ(test::readBytes(path("without.wav")), test::readBytes(path("with.wav")));
}

}  // namespace
}  // namespace sondel
