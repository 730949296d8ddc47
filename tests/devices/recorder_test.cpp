// The recorder over the virtual input: voice activation with its lead-in and cut-backs, the length limit,
// the format fall-back for an input that has only one format, and the input line over the virtual mixer.
#include "devices/recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "devices/input_lines.h"
#include "devices/queued_ui_notifier.h"
#include "devices/sound_devices.h"
#include "devices/virtual_session.h"

namespace sondel {
namespace {

constexpr int kMostDrains = 600;

// The states the listener heard, in order: 'W' waiting, 'R' recording, 'S' stopped, and why a recording
// ended by itself: 'L' the device was lost, 'O' it could not be opened after all.
struct StateLog final : RecorderListener {
    void onWaiting(int) override { add('W'); }
    void onRecording(int) override { add('R'); }
    void onRecordStopped(int) override { add('S'); }
    void onRecordDeviceLost(int) override { add('L'); }
    void onRecordOpenFailed(int) override { add('O'); }
    void onRecordPosition(int32_t ms, int) override { lastLoudMs = ms; }
    void add(char state) {
        if (states.empty() || states.back() != state) states.push_back(state);
    }
    std::string states;
    int32_t lastLoudMs = 0;
};

class RecorderThreads : public ::testing::Test {
protected:
    explicit RecorderThreads(bool fastClock = true) : session_("recorder", fastClock) {
        recorder_.setListener(&log_, 0);
    }

    // A WAV of tone (true) and silence (false) pieces of the given seconds, joined by sox.
    std::string pieces(const std::string& name, const std::string& rate, const std::string& channels,
                       const std::vector<std::pair<bool, std::string>>& parts) {
        std::vector<std::string> join{"sox"};
        for (size_t i = 0; i < parts.size(); ++i) {
            const std::string piece = "piece" + std::to_string(i) + ".wav";
            if (parts[i].first)
                session_.synth(piece, rate, channels, {parts[i].second, "sine", "1000", "vol", "0.5"});
            else
                session_.synth(piece, rate, channels, {parts[i].second, "sine", "0", "vol", "0"});
            join.push_back(session_.path(piece));
        }
        join.push_back(session_.path(name));
        EXPECT_EQ(test::run(join).exitCode, 0);
        return session_.path(name);
    }
    bool start(int32_t limitMs, int threshold, int32_t silenceMs) {
        recorder_.setDevice(findInputDevice("Virtual Sound In"), 0);
        return recorder_.startRecording(limitMs, threshold, silenceMs, createClipAudioWriter(audio_, 44100, 2));
    }
    void drainUntil(const std::function<bool()>& done) {
        for (int n = 0; !done() && n < kMostDrains; ++n) notifier_.drain(100);
        ASSERT_TRUE(done());
    }
    std::vector<uint8_t> recorded() {
        const std::string wav = session_.path("recorded.wav");
        {
            AudioSinkPtr writer = createPcmWavWriter(wav, 44100, 2, 16);
            test::RecordingProgress progress;
            EXPECT_EQ(renderJob("", openClipAudioReader(audio_), writer, progress), 0);
        }
        return session_.raw16(wav);
    }
    std::vector<uint8_t> framesOf(const std::vector<uint8_t>& raw, size_t from, size_t to) {
        EXPECT_LE(to * 4, raw.size());
        return {raw.begin() + static_cast<std::ptrdiff_t>(from * 4), raw.begin() + static_cast<std::ptrdiff_t>(to * 4)};
    }

    test::VirtualSession session_;
    QueuedUiNotifier notifier_;
    StateLog log_;
    ClipAudio audio_;
    Recorder recorder_{notifier_};
};

// In real time, so that the owner's thread hears every change of state.
class RealTimeRecorderThreads : public RecorderThreads {
protected:
    RealTimeRecorderThreads() : RecorderThreads(false) {}
};

// Blocks of 4410 frames; every piece of the input starts on a block. The recording starts with the second
// half of the quiet block before the first sound (input frame 19845), keeps the 0.2 s pause, is cut back
// to 450 ms after the second tone once more than 500 ms of quiet have passed, takes up the third tone with
// its lead-in (from input frame 94815) and is cut to 50 ms after its last loud block at the stop.
TEST_F(RealTimeRecorderThreads, VoiceActivationRecordsSoundWithLeadInAndCutsBackQuiet) {
    const std::string input = pieces(
        "voice.wav", "44100", "2",
        {{false, "0.5"}, {true, "0.3"}, {false, "0.2"}, {true, "0.3"}, {false, "0.9"}, {true, "0.2"}, {false, "1"}});
    session_.recordFrom(input);
    const std::vector<uint8_t> source = session_.raw16(input);
    std::vector<uint8_t> expected = framesOf(source, 19845, 77175);
    const std::vector<uint8_t> third = framesOf(source, 94815, 108045);
    expected.insert(expected.end(), third.begin(), third.end());
    ASSERT_TRUE(start(0, -20, 500));
    // Waiting again after the third tone: the last loud block ends 50 ms before the expected take. (The
    // owner's thread may hear two changes of state as one, so the log is not counted.)
    const int32_t lastLoud = framesToMs(static_cast<int32_t>(expected.size() / 4), 44100) - 50;
    drainUntil([&] { return log_.lastLoudMs >= lastLoud && log_.states.back() == 'W'; });
    recorder_.stopRecording();
    EXPECT_EQ(log_.states.substr(0, 2), "WR");
    EXPECT_EQ(log_.states.substr(log_.states.size() - 2), "WS");
    EXPECT_EQ(recorded(), expected);
}

TEST_F(RecorderThreads, TheLimitStopsTheRecordingFromTheOwnersThread) {
    const std::string input = session_.synth("tone.wav", "44100", "2", {"3", "sine", "440", "vol", "0.5"});
    session_.recordFrom(input);
    ASSERT_TRUE(start(1000, kTrackRecordThreshold, kTrackRecordLimitMs));
    drainUntil([&] { return recorder_.state() == Recorder::kIdle; });
    EXPECT_EQ(log_.states.back(), 'S');
    const std::vector<uint8_t> recording = recorded();
    // At least the limit (how far past it depends on when the owner's thread saw the block that crossed
    // it); the input from its start, then the silence the device delivers after it.
    ASSERT_GE(recording.size(), 1000u * 441 / 10 * 4);
    std::vector<uint8_t> source = session_.raw16(input);
    source.resize(std::max(source.size(), recording.size()), 0);
    EXPECT_TRUE(std::equal(recording.begin(), recording.end(), source.begin()));
}

TEST_F(RecorderThreads, AnInputOfOnlyOneFormatIsRecordedThroughAConversion) {
    const std::string input = session_.synth("mono.wav", "22050", "1", {"3", "sine", "440", "vol", "0.5"});
    session_.recordFrom(input);
    ASSERT_TRUE(start(1000, kTrackRecordThreshold, kTrackRecordLimitMs));
    // However long the fall-backs took, the format is known once the device has opened.
    drainUntil([&] { return recorder_.deviceFormat().has_value(); });
    EXPECT_EQ(recorder_.deviceFormat()->samplesPerSec, 22050u);
    EXPECT_EQ(recorder_.deviceFormat()->channels, 1);
    drainUntil([&] { return recorder_.state() == Recorder::kIdle; });
    EXPECT_EQ(audio_.sampleRate, 44100);
    EXPECT_EQ(audio_.channels, 2);
    // Both channels carry the tone at its level (sox's RMS of the input within a tenth of a dB).
    const std::string wav = session_.path("recorded.wav");
    const std::vector<uint8_t> recording = recorded();
    // At least the block that took the length past the limit (the cut after it is the resampler's to round).
    ASSERT_GE(recording.size(), 1100u * 441 / 10 * 4);
    for (size_t i = 0; i < recording.size(); i += 4)
        ASSERT_TRUE(recording[i] == recording[i + 2] && recording[i + 1] == recording[i + 3]) << i;
    const auto rmsOf = [](const std::string& file) {
        const test::CommandResult stat = test::run({"sox", file, "-n", "trim", "0.1", "0.9", "stat"});
        return std::stod(stat.err.substr(stat.err.find("RMS     amplitude:") + 18));
    };
    EXPECT_NEAR(20 * std::log10(rmsOf(wav) / rmsOf(input)), 0.0, 0.1);
}

// An input that fails (unplugged) after some frames, on a buffer boundary and inside a buffer: the take
// holds exactly those frames of the input and nothing after them, and the listener hears that the device
// was lost after the stop.
class LostInputThreads : public RecorderThreads, public ::testing::WithParamInterface<int64_t> {};

TEST_P(LostInputThreads, ATakeEndsWithTheLastFrameTheDeviceDelivered) {
    const int64_t frames = GetParam();
    const std::string input = session_.synth("tone.wav", "44100", "2", {"3", "sine", "440", "vol", "0.5"});
    session_.recordFrom(input);
    session_.inputFailsAfter(frames);
    ASSERT_TRUE(start(0, kTrackRecordThreshold, kTrackRecordLimitMs));
    drainUntil([&] { return recorder_.state() == Recorder::kIdle; });
    EXPECT_EQ(log_.states, "WRSL");
    EXPECT_EQ(recorded(), framesOf(session_.raw16(input), 0, static_cast<size_t>(frames)));
}

INSTANTIATE_TEST_SUITE_P(Frames, LostInputThreads, ::testing::Values(44100, 50000));

// A device that takes longer to open than startRecording waits: the recording goes on once it opens, and
// a device that then fails to open ends it with the stop notice and the reason, holding nothing.
TEST_F(RecorderThreads, ADeviceSlowToOpenRecordsFromItsFirstFrame) {
    const std::string input = session_.synth("tone.wav", "44100", "2", {"1", "sine", "440", "vol", "0.5"});
    session_.recordFrom(input);
    session_.inputOpensIn(3000);
    ASSERT_TRUE(start(0, kTrackRecordThreshold, kTrackRecordLimitMs));
    EXPECT_FALSE(recorder_.deviceOpened());
    drainUntil([&] { return log_.states == "WR"; });
    recorder_.stopRecording();
    const std::vector<uint8_t> recording = recorded(), source = session_.raw16(input);
    ASSERT_GT(recording.size(), 0u);
    const size_t compared = std::min(recording.size(), source.size());
    EXPECT_TRUE(
        std::equal(recording.begin(), recording.begin() + static_cast<std::ptrdiff_t>(compared), source.begin()));
}

TEST_F(RecorderThreads, ADeviceThatFailsToOpenLateEndsTheRecordingAndReleasesTheSink) {
    session_.recordFrom(session_.path("no-such-input.wav"));
    session_.inputOpensIn(3000);
    ASSERT_TRUE(start(0, kTrackRecordThreshold, kTrackRecordLimitMs));
    drainUntil([&] { return recorder_.state() == Recorder::kIdle; });
    EXPECT_EQ(log_.states, "SO");
    // The writer, once released, has given the take its one empty segment.
    ASSERT_EQ(audio_.segments.size(), 1u);
    EXPECT_EQ(audio_.totalFrames(), 0);
    EXPECT_FALSE(recorder_.deviceFormat());
}

struct LineCase {
    int line, levelDb;
    bool touched;
    uint16_t volume;
};

class InputLineThreads : public ::testing::TestWithParam<LineCase> {};

// The virtual mixer: on/off 0, mute 1, volume 2, a single-select source list 3 over three lines.
TEST_P(InputLineThreads, ApplyingALineSetsTheVirtualMixer) {
    const LineCase c = GetParam();
    const int device = findInputDevice("Virtual Sound In") - 1;
    std::unique_ptr<RecordMixer> mixer = openRecordMixer(device);
    ASSERT_TRUE(mixer);
    ASSERT_EQ(inputLineName(device, 1), "Line In");
    mixer->setSwitch(0, false);
    mixer->setSwitch(1, true);
    mixer->setVolume(2, 1234);
    mixer->setSelection(3, {true, false, false});
    applyInputLine(device, c.line, c.levelDb);
    EXPECT_EQ(mixer->switchValue(0), c.touched);
    EXPECT_EQ(mixer->switchValue(1), !c.touched);
    EXPECT_EQ(mixer->volumeValue(2), c.volume);
    std::vector<bool> selected{true, false, false};
    if (c.touched) selected = {c.line == 0, c.line == 1, c.line == 2};
    EXPECT_EQ(mixer->selection(3), selected);
}

INSTANTIATE_TEST_SUITE_P(Levels, InputLineThreads,
                         ::testing::Values(LineCase{-1, 0, false, 1234}, LineCase{1, -36, true, 0},
                                           LineCase{2, 0, true, 51264}, LineCase{0, 10, true, 65504},
                                           LineCase{1, 11, true, 0xFFFF}));

}  // namespace
}  // namespace sondel
