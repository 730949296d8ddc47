#include "import/decoder_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "recording_host.h"
#include "shell/command_line_split.h"
#include "test_support.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A command line running a small shell script (the test's own helper, not a decoder).
std::string script(const std::string& body) { return "\"/bin/sh\" \"-c\" " + quoteArgument(body); }

long long msSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

void waitForFile(const fs::path& path, int ms) {
    for (int i = 0; i < ms / 10 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

TEST(RunDecoderProcess, EndedProcessGivesZeroWhateverItsExitCode) {
    test::RecordingProgress progress;
    EXPECT_EQ(runDecoderProcess(script("exit 3"), progress, 5000, true), 0);
    EXPECT_EQ(runDecoderProcess("\"/bin/true\"", progress, 5000, false), 0);
}

TEST(RunDecoderProcess, ProgramThatCannotStartGivesTwo) {
    test::RecordingProgress progress;
    const fs::path dir = test::freshDir("nostart");
    test::writeText(dir / "not-executable", "#!/bin/sh\n");
    const std::vector<std::string> lines{"\"/nonexistent/decoder\" \"a\"",
                                         "\"" + (dir / "not-executable").string() + "\"", ""};
    for (const std::string& line : lines) EXPECT_EQ(runDecoderProcess(line, progress, 1000, true), 2) << line;
}

TEST(RunDecoderProcess, BarCreepsTowardFullInHalfSecondSlices) {
    test::RecordingProgress progress;
    EXPECT_EQ(runDecoderProcess(script("sleep 1.7"), progress, 10000, true), 0);
    ASSERT_GE(progress.fractions.size(), 3u);
    double f = 0.97;
    for (double shown : progress.fractions) {
        EXPECT_NEAR(shown, 1.0 - f, 1e-12);
        f *= 0.99;
    }
    EXPECT_LE(progress.fractions.size(), 4u);
}

TEST(RunDecoderProcess, WithoutBarNothingIsShownButMessagesArePumped) {
    test::RecordingProgress progress;
    EXPECT_EQ(runDecoderProcess(script("sleep 0.3"), progress, 10000, false), 0);
    EXPECT_TRUE(progress.fractions.empty());
    EXPECT_GT(progress.pumps, 5);
}

TEST(RunDecoderProcess, CancelReturnsAtOnceAndLeavesTheProcessRunning) {
    const fs::path marker = test::freshDir("cancel") / "finished";
    test::RecordingProgress progress(3);
    const auto start = Clock::now();
    EXPECT_EQ(runDecoderProcess(script("sleep 0.5; touch " + marker.string()), progress, 60000, true), 1);
    EXPECT_LT(msSince(start), 400);
    EXPECT_FALSE(fs::exists(marker));
    waitForFile(marker, 3000);
    EXPECT_TRUE(fs::exists(marker)) << "the cancelled decoder was stopped";
}

TEST(RunDecoderProcess, HangingDecoderIsBoundedAndEnded) {
    const fs::path marker = test::freshDir("hang") / "woke";
    for (bool bar : {true, false}) {
        test::RecordingProgress progress;
        const auto start = Clock::now();
        EXPECT_EQ(runDecoderProcess(script("sleep 1; touch " + marker.string()), progress, 300, bar), 2);
        const long long took = msSince(start);
        EXPECT_GE(took, 290);
        EXPECT_LT(took, 900);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));
    EXPECT_FALSE(fs::exists(marker)) << "a decoder past its limit kept running";
}

}  // namespace
}  // namespace sondel
