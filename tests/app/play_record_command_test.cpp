// sondelctl play and record through the virtual devices, checked against sox-made signals and mixdown.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/alsa_timed_device/timed_alsa_device.h"
#include "test_support.h"

namespace sondel {
namespace {

// The shared input is 1.5 seconds of stereo at 44100 Hz, or 66150 frames. That length lies between
// the recording lengths used below, so one recording stops inside the signal and another runs past
// it.
class PlayerThreads : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test::freshDir("play-record");
        ASSERT_TRUE(test::synthWav(path("in.wav"), 44100, 2, {"1.5", "sine", "440", "vol", "0.9"}));
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // Runs sondelctl through the env program, so the device settings reach that child process and
    // not the test process or later runs. The NAME=value entries must stand before the program
    // path, because env takes the first other word as the command to run.
    test::CommandResult ctl(const std::vector<std::string>& env, const std::vector<std::string>& args) const {
        std::vector<std::string> argv{"env", "SONDEL_VIRTUAL_CLOCK=fast"};
        argv.insert(argv.end(), env.begin(), env.end());
        argv.push_back(SONDELCTL_PATH);
        argv.insert(argv.end(), args.begin(), args.end());
        return test::run(argv);
    }
    // Returns the file's sample data without its header, cut to the first trim seconds unless trim
    // is empty. No encoding is given to sox, so the bytes keep the WAV's own sample format. Calls
    // share x.raw, which is harmless because the bytes are already in memory when the next call
    // overwrites it.
    std::vector<uint8_t> raw16(const std::string& wav, const std::string& trim) const {
        std::vector<std::string> argv{"sox", wav, "-t", "raw", path("x.raw")};
        if (!trim.empty()) argv.insert(argv.end(), {"trim", "0", trim});
        EXPECT_EQ(test::run(argv).exitCode, 0);
        return test::readBytes(path("x.raw"));
    }
    std::filesystem::path dir_;
};

TEST_F(PlayerThreads, PlaysTheLimitedMixBitExact) {
    // The second copy is raised by 6 and overlaps the first from 300 ms on. With a source at 0.9
    // of full scale, the sum can go beyond the 16-bit range, which brings the limiter into play.
    test::writeText(path("p.json"), R"({"tracks":[{},{"levelLeft":6,"levelRight":6}],
        "clips":[{"file":"in.wav"},{"file":"in.wav","track":1,"start":300}]})");
    // The WAV is written as 16-bit stereo at 44100 Hz so that its data can be compared byte for
    // byte with what the device received.
    ASSERT_EQ(test::sondelctl({"wavformat", "set", "1", "44100", "2", "16"}).exitCode, 0);
    ASSERT_EQ(test::sondelctl({"mixdown", path("p.json"), path("mix.wav")}).exitCode, 0);
    const test::CommandResult played =
        ctl({"SONDEL_VIRTUAL_OUT_FILE=" + path("out.raw")}, {"play", path("p.json"), "--device", "Virtual Sound Out"});
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_EQ(test::readBytes(path("out.raw")), raw16(path("mix.wav"), ""));
}

// Through an ALSA device that plays in real time: every frame is heard before the command returns.
TEST_F(PlayerThreads, PlaysToTheLastFrameThroughATimedAlsaDevice) {
    // The skip has to come before the device is constructed, since the device depends on the
    // plug-in.
    if (test::timedPcmPlugin().empty()) GTEST_SKIP() << "built without ALSA's plug-in headers";
    const test::TimedAlsaDevice device("play-timed");
    ASSERT_TRUE(test::synthWav(path("two.wav"), 44100, 2, {"2", "sine", "440", "vol", "0.5"}));
    test::writeText(path("p.json"), R"({"tracks":[{}],"clips":[{"file":"two.wav"}]})");
    const auto start = std::chrono::steady_clock::now();
    const test::CommandResult played =
        ctl({device.environment()}, {"play", path("p.json"), "--device", test::kTimedDeviceName});
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_EQ(test::readBytes(device.played()), raw16(path("two.wav"), ""));
    // ctl() also asks for the fast virtual clock, so this lower bound rests on the ALSA device's
    // own pace. A shorter time would mean the command returned before two seconds of audio had
    // been played.
    EXPECT_GE(elapsed, std::chrono::seconds(2));
    EXPECT_LE(elapsed, std::chrono::milliseconds(5000));  // only a hang fails it
}

TEST_F(PlayerThreads, ADeviceThatStopsTakingAudioEndsPlaybackWithTheMessage) {
    test::writeText(path("p.json"), R"({"tracks":[{}],"clips":[{"file":"in.wav"}]})");
    // Opening /dev/full succeeds but each write to it fails with "no space left", so the failure
    // comes during playback and not while the device is being opened.
    const test::CommandResult played =
        ctl({"SONDEL_VIRTUAL_OUT_FILE=/dev/full"}, {"play", path("p.json"), "--device", "Virtual Sound Out"});
    EXPECT_EQ(played.exitCode, 2);
    EXPECT_NE(played.err.find("The sound device stopped playing."), std::string::npos) << played.err;
}

TEST_F(PlayerThreads, RecordingAKnownSignalHoldsItExactly) {
    for (const char* seconds : {"1", "3"}) {
        const test::CommandResult recorded =
            ctl({"SONDEL_VIRTUAL_IN_FILE=" + path("in.wav")},
                {"record", path("rec.wav"), "--seconds", seconds, "--device", "Virtual Sound In"});
        ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
        std::vector<uint8_t> expected = raw16(path("in.wav"), std::string(seconds) == "1" ? "1" : "");
        // For 1 second the trimmed data is already 44100 * 4 = 176400 bytes and the resize changes
        // nothing. For 3 seconds the file supplies 264600 of the 529200 bytes and zeros fill the
        // rest.
        expected.resize(static_cast<size_t>(44100 * 4 * std::stoi(seconds)), 0);  // silence after the file
        EXPECT_EQ(raw16(path("rec.wav"), ""), expected) << seconds;
    }
}

// An input unplugged after one second of a twenty-second recording: the run fails with the message, and
// the file holds that second and nothing invented after it.
TEST_F(PlayerThreads, AnInputThatFailsEndsTheRecordingWithWhatItDelivered) {
    const test::CommandResult recorded =
        ctl({"SONDEL_VIRTUAL_IN_FILE=" + path("in.wav"), "SONDEL_VIRTUAL_IN_FAIL_AFTER=44100"},
            {"record", path("rec.wav"), "--seconds", "20", "--device", "Virtual Sound In"});
    EXPECT_EQ(recorded.exitCode, 2);
    EXPECT_NE(recorded.err.find("The sound device stopped recording."), std::string::npos) << recorded.err;
    // The trimmed input is 44100 frames, or 176400 bytes. Silence padding up to the requested
    // twenty seconds would make the recording longer and fail the comparison.
    EXPECT_EQ(raw16(path("rec.wav"), ""), raw16(path("in.wav"), "1"));
}

}  // namespace
}  // namespace sondel
