// The transport rules over the virtual devices: where Play starts and stops, Go To End, the cue keys,
// recording onto tracks with and without punch marks, and the messages of the failures.
#include "commands/transport_commands.h"

#include <gtest/gtest.h>

#include <functional>

#include "audio/convert_stream.h"
#include "commands/command_fakes.h"
#include "devices/queued_ui_notifier.h"
#include "devices/sound_devices.h"
#include "devices/virtual_session.h"
#include "formats/format_factories.h"
#include "small_disk.h"

namespace sondel {
namespace {

constexpr int kMostDrains = 600;  // a bound on waiting, so that a player that never ends fails the test

using test::FakeTimeline;

// The track header's side of a recording: how far it has got.
struct RecordProgress final : RecorderListener {
    void onRecordPosition(int32_t ms, int) override { recordedMs = ms; }
    int32_t recordedMs = 0;
};

class FakeView final : public TransportView {
public:
    void showTransport(bool, bool, bool) override {}
    void showLevels(const Levels&) override {}
    void refreshPosition() override { cursorShown.push_back(timeline->cursor()); }
    RecorderListener* recorderListener(int) override { return &progress; }

    const FakeTimeline* timeline = nullptr;
    std::vector<int32_t> cursorShown;
    RecordProgress progress;
};

class TransportThreads : public ::testing::Test {
protected:
    explicit TransportThreads(bool fastClock = true) : session_("transport", fastClock) { view_.timeline = &timeline_; }

    // Runs what the devices posted until the player has closed.
    void playToTheEnd() {
        for (int n = 0; commands_.player().isOpen() && n < kMostDrains; ++n) notifier_.drain(100);
        ASSERT_FALSE(commands_.player().isOpen());
    }
    void drainUntil(const std::function<bool()>& done) {
        for (int n = 0; !done() && n < kMostDrains; ++n) notifier_.drain(100);
        ASSERT_TRUE(done());
    }
    void recordUntil(int32_t ms) {
        for (int n = 0; view_.progress.recordedMs < ms && n < kMostDrains; ++n) notifier_.drain(100);
        ASSERT_GE(view_.progress.recordedMs, ms);
    }
    // A clip's audio as 16-bit little-endian bytes.
    static std::vector<uint8_t> bytesOf(const ClipAudio& audio) {
        AudioSourcePtr reader = openClipAudioReader(audio);
        std::vector<int32_t> block(static_cast<size_t>(kBlockFrames) * reader->channels);
        std::vector<uint8_t> bytes;
        for (int left = reader->length(); left > 0;) {
            const int n = std::min(left, kBlockFrames);
            reader->read(block.data(), n);
            for (size_t i = 0; i < static_cast<size_t>(n) * reader->channels; ++i) {
                const auto s = static_cast<uint16_t>(static_cast<int16_t>(block[i] / 16));
                bytes.push_back(static_cast<uint8_t>(s & 0xFF));
                bytes.push_back(static_cast<uint8_t>(s >> 8));
            }
            left -= n;
        }
        return bytes;
    }
    std::string soxJoin(const std::string& name, const std::vector<std::string>& parts) {
        std::vector<std::string> argv{"sox"};
        argv.insert(argv.end(), parts.begin(), parts.end());
        argv.push_back(session_.path(name));
        EXPECT_EQ(test::run(argv).exitCode, 0);
        return session_.path(name);
    }
    std::string soxTrim(const std::string& wav, const std::string& name, int64_t from, int64_t count) {
        std::vector<std::string> argv{"sox", wav, session_.path(name), "trim", std::to_string(from) + "s"};
        if (count > 0) argv.push_back(std::to_string(count) + "s");
        EXPECT_EQ(test::run(argv).exitCode, 0);
        return session_.path(name);
    }
    void armTrack(int n) {
        Track& track = *project_.tracks[static_cast<size_t>(n)];
        track.recordArmed = true;
        track.recordInput.deviceNumber = findInputDevice("Virtual Sound In");
    }

    test::VirtualSession session_;
    Project project_;
    UndoHistory undo_{project_};
    FakeTimeline timeline_;
    test::RecordingPrompts prompts_;
    test::FakeHost host_{prompts_};
    CommandContext context_{project_, undo_, timeline_, host_, prompts_};
    ProjectChanges changes_{context_};
    QueuedUiNotifier notifier_;
    FakeView view_;
    TransportCommands commands_{project_, changes_, timeline_, prompts_, notifier_, view_};
};

class RealTimeTransportThreads : public TransportThreads {
protected:
    RealTimeTransportThreads() : TransportThreads(false) {}
};

TEST_F(RealTimeTransportThreads, PlayWithASelectionStartsAtItsStartAndStopsAtItsEnd) {
    session_.addClip(project_, session_.synth("tone.wav", "44100", "2", {"3", "sine", "440", "vol", "0.5"}), 0, 0);
    timeline_.setCursor(2500);
    timeline_.setSelection(500, 800);
    commands_.play();
    ASSERT_TRUE(commands_.player().isOpen());
    ASSERT_FALSE(view_.cursorShown.empty());
    EXPECT_EQ(view_.cursorShown.front(), 500);
    playToTheEnd();
    // Stopped by the selection's end, long before the three seconds of the mix were played.
    EXPECT_GE(timeline_.cursor(), 800);
    EXPECT_LT(timeline_.cursor(), 3000);
    const std::vector<uint8_t> played = session_.played();
    const std::vector<uint8_t> mix = session_.raw16(session_.mixdown(project_, "mix.wav"), 500 * 441 / 10);
    ASSERT_GE(played.size(), 300u * 441 / 10 * 4);
    EXPECT_TRUE(std::equal(played.begin(), played.end(), mix.begin()));
}

TEST_F(TransportThreads, PlayWithTheCursorBeyondTheMixStartsAtTheStart) {
    session_.addClip(project_, session_.synth("tone.wav", "44100", "2", {"1", "sine", "440", "vol", "0.5"}), 200, 0);
    timeline_.setCursor(9000);
    commands_.play();
    ASSERT_FALSE(view_.cursorShown.empty());
    EXPECT_EQ(view_.cursorShown.front(), 0);
    playToTheEnd();
    EXPECT_EQ(session_.played(), session_.raw16(session_.mixdown(project_, "mix.wav")));
    EXPECT_EQ(timeline_.cursor(), 1200);
}

TEST_F(TransportThreads, GoToEndWhileStoppedMovesTheCursorToTheMixEnd) {
    timeline_.setMixLength(4321);
    commands_.goToEnd();
    EXPECT_EQ(timeline_.cursor(), 4321);
    EXPECT_EQ(view_.cursorShown, std::vector<int32_t>{4321});
}

TEST_F(TransportThreads, GoToEndWhilePlayingPlaysTheLastSecond) {
    session_.addClip(project_, session_.synth("tone.wav", "44100", "2", {"3", "sine", "440", "vol", "0.5"}), 0, 0);
    commands_.play();
    commands_.goToEnd();
    EXPECT_EQ(timeline_.cursor(), 2000);
    playToTheEnd();
    EXPECT_EQ(timeline_.cursor(), 3000);
}

enum class Before { Stopped, Playing, Scrubbing };

class CueResumeThreads : public TransportThreads, public ::testing::WithParamInterface<Before> {};

TEST_P(CueResumeThreads, ReleasingACueKeyResumesWhatPlayedBefore) {
    session_.addClip(project_, session_.synth("tone.wav", "44100", "2", {"3", "sine", "440", "vol", "0.5"}), 0, 0);
    timeline_.setCursor(1000);
    if (GetParam() == Before::Playing) commands_.play();
    if (GetParam() == Before::Scrubbing) commands_.scrub();
    for (const bool forward : {true, false}) {
        commands_.cuePress(forward);
        EXPECT_TRUE(commands_.player().isOpen());
        EXPECT_FALSE(commands_.player().isScrubbing());
        commands_.cueRelease();
        EXPECT_EQ(commands_.player().isOpen(), GetParam() != Before::Stopped) << forward;
        EXPECT_EQ(commands_.player().isScrubbing(), GetParam() == Before::Scrubbing) << forward;
    }
}

INSTANTIATE_TEST_SUITE_P(Transport, CueResumeThreads,
                         ::testing::Values(Before::Stopped, Before::Playing, Before::Scrubbing));

TEST_F(TransportThreads, RecordWithoutArmedTracksAsksForThem) {
    project_.addTrack();
    commands_.record();
    ASSERT_EQ(prompts_.shown.size(), 1u);
    EXPECT_EQ(prompts_.shown[0].text,
              "Please press the Rec button(s) of the track(s) you want to record and try again.");
    EXPECT_EQ(prompts_.shown[0].title, "Select Record Track(s)");
    EXPECT_EQ(prompts_.shown[0].icon, PromptIcon::Information);
    EXPECT_FALSE(commands_.recording());
    EXPECT_FALSE(commands_.player().isOpen());
}

TEST_F(TransportThreads, ADeviceThatCannotBeOpenedSaysSoAndPlayWorksAfterIt) {
    session_.addClip(project_, session_.synth("tone.wav", "44100", "2", {"0.5", "sine", "440"}), 0, 0);
    session_.playInto(session_.path("no-such-folder/played.raw"));
    commands_.play();
    EXPECT_FALSE(commands_.player().isOpen());
    ASSERT_EQ(prompts_.shown.size(), 1u);
    EXPECT_EQ(prompts_.shown[0].text, "Cannot open sound device for playing.");
    EXPECT_EQ(prompts_.shown[0].title, "Sondel");
    session_.playInto(session_.path("played.raw"));
    commands_.play();
    playToTheEnd();
    EXPECT_EQ(session_.played(), session_.raw16(session_.mixdown(project_, "mix.wav")));
    EXPECT_EQ(prompts_.shown.size(), 1u);
}

// Recordings run in real time: the virtual input delivers its file and then silence for as long as it runs.
struct ClipFormat {
    const char* name;
    int32_t rate;
    int channels;
};
void PrintTo(const ClipFormat& f, std::ostream* os) { *os << f.name; }

class PunchInThreads : public RealTimeTransportThreads, public ::testing::WithParamInterface<ClipFormat> {
protected:
    // Every internal sample of a source, `frames` frames from its position on.
    static std::vector<int32_t> samplesOf(AudioSourcePtr source, int64_t frames) {
        std::vector<int32_t> samples(static_cast<size_t>(frames) * source->channels);
        for (int64_t done = 0; done < frames; done += kBlockFrames)
            source->read(samples.data() + done * source->channels,
                         static_cast<int>(std::min<int64_t>(kBlockFrames, frames - done)));
        return samples;
    }
    // A WAV's samples as sox decodes them, in internal units.
    std::vector<int32_t> soxSamples(const std::string& wav) {
        const std::vector<uint8_t> bytes = session_.raw16(wav);
        std::vector<int32_t> samples;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            samples.push_back(static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8) * 16);
        return samples;
    }
};

// The take is 44100 Hz stereo whatever the clip is; the clip gets the take's stretch in its own format.
TEST_P(PunchInThreads, RecordingOntoAPunchedClipReplacesExactlyTheMarkedRange) {
    const ClipFormat& format = GetParam();
    const std::string rate = std::to_string(format.rate), channels = std::to_string(format.channels);
    const std::string original = session_.synth("original.wav", rate, channels, {"2", "sine", "440", "vol", "0.5"});
    const std::string input = session_.synth("input.wav", "44100", "2", {"3", "sine", "300", "vol", "0.3"});
    session_.addClip(project_, original, 500, 0);
    Clip& clip = *project_.clips[0];
    // 200 ms of the audio's head are hidden by trimming, so the clip shows audio from 200 ms on at 500 ms.
    clip.offset = 200;
    clip.punchInSet = clip.punchOutSet = true;
    clip.punchIn = 800;
    clip.punchOut = 1200;
    armTrack(0);
    session_.recordFrom(input);
    timeline_.setCursor(100);
    const int repaintsBefore = timeline_.clipRepaints;
    commands_.record();
    ASSERT_TRUE(commands_.recording());
    recordUntil(1300);
    commands_.stop();
    EXPECT_FALSE(commands_.recording());
    ASSERT_EQ(project_.clipCount(), 1);
    EXPECT_EQ(host_.displays.size(), 1u);
    EXPECT_GT(timeline_.clipRepaints, repaintsBefore);  // the punched clip is drawn again
    EXPECT_TRUE(project_.modified);
    EXPECT_TRUE(prompts_.shown.empty());

    // The marks lie 700 ... 1100 ms into the take (44100 Hz frames 30870 ... 48510) and 500 ... 900 ms
    // into the clip's audio.
    const int64_t from = format.rate / 2, to = format.rate * 9 / 10;
    EXPECT_EQ(clip.audio.sampleRate, format.rate);
    EXPECT_EQ(clip.audio.channels, format.channels);
    const std::vector<int32_t> before = soxSamples(original);
    ASSERT_EQ(clip.audio.totalFrames() * format.channels, static_cast<int64_t>(before.size()));
    AudioSourcePtr stretch = openWavFile(soxTrim(input, "take.wav", 30870, 48510 - 30870));
    convertStream(stretch, format.rate, format.channels);
    std::vector<int32_t> expected(before.begin(), before.begin() + from * format.channels);
    const std::vector<int32_t> piece = samplesOf(stretch, to - from);
    expected.insert(expected.end(), piece.begin(), piece.end());
    expected.insert(expected.end(), before.begin() + to * format.channels, before.end());
    EXPECT_EQ(samplesOf(openClipAudioReader(clip.audio), clip.audio.totalFrames()), expected);
}

INSTANTIATE_TEST_SUITE_P(Formats, PunchInThreads,
                         ::testing::Values(ClipFormat{"Stereo44100", 44100, 2}, ClipFormat{"Mono22050", 22050, 1},
                                           ClipFormat{"Stereo48000", 48000, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RealTimeTransportThreads, RecordingOntoATrackWithoutPunchMarksAddsAnUntitledClipAtTheRecordStart) {
    const std::string input = session_.synth("input.wav", "44100", "2", {"3", "square", "300", "vol", "0.3"});
    session_.addClip(project_, session_.synth("other.wav", "44100", "2", {"1", "sine", "440"}), 0, 0);
    project_.addTrack();
    armTrack(1);
    session_.recordFrom(input);
    timeline_.setCursor(700);
    commands_.record();
    recordUntil(500);
    timeline_.setCursor(900);
    commands_.record();  // pressed again while recording: still one take, from the first press
    commands_.stop();
    ASSERT_EQ(project_.clipCount(), 2);
    const Clip* added = project_.clips[0]->trackNumber == 1 ? project_.clips[0].get() : project_.clips[1].get();
    EXPECT_EQ(added->name, "Untitled Clip");
    EXPECT_EQ(added->trackNumber, 1);
    EXPECT_EQ(added->start, 700);
    const std::vector<uint8_t> recorded = bytesOf(added->audio);
    ASSERT_GE(recorded.size(), 500u * 441 / 10 * 4);
    const std::vector<uint8_t> source = session_.raw16(input);
    ASSERT_LE(recorded.size(), source.size());
    EXPECT_TRUE(std::equal(recorded.begin(), recorded.end(), source.begin()));
}

TEST_F(TransportThreads, ATrackWhoseDeviceCannotBeOpenedIsNamedAndTheOthersRecord) {
    const std::string input = session_.synth("input.wav", "44100", "2", {"1", "square", "300", "vol", "0.3"});
    session_.recordFrom(input);
    for (int n = 0; n < 3; ++n) project_.addTrack();
    armTrack(0);
    armTrack(2);
    project_.tracks[2]->name = "Vocals";
    project_.tracks[2]->recordInput.deviceNumber = 999;  // no such device
    commands_.record();
    // On a loaded machine the open may outlast the start's wait; its failure is reported then.
    drainUntil([&] { return !prompts_.shown.empty(); });
    ASSERT_EQ(prompts_.shown.size(), 1u);
    EXPECT_EQ(prompts_.shown[0].text, "Cannot open sound device for recording.\n\nTrack 3: Vocals");
    EXPECT_EQ(prompts_.shown[0].title, "Sondel");
    ASSERT_TRUE(commands_.recording());
    recordUntil(300);
    commands_.stop();
    ASSERT_EQ(project_.clipCount(), 1);
    EXPECT_EQ(project_.clips[0]->trackNumber, 0);
}

// An input unplugged after one second ends the recording at once as Stop does: the take holds that second
// of the input and nothing after it, and the message names the track.
TEST_F(TransportThreads, AnInputThatFailsEndsTheRecordingWithTheTakeItDelivered) {
    const std::string input = session_.synth("input.wav", "44100", "2", {"3", "square", "300", "vol", "0.3"});
    session_.recordFrom(input);
    session_.inputFailsAfter(44100);
    project_.addTrack();
    armTrack(0);
    timeline_.setCursor(400);
    commands_.record();
    drainUntil([&] { return !commands_.recording(); });
    EXPECT_FALSE(commands_.player().isOpen());
    ASSERT_EQ(prompts_.shown.size(), 1u);
    EXPECT_EQ(
        prompts_.shown[0].text,
        "The sound device stopped recording. What was recorded before it stopped is kept.\n\nTrack 1: Untitled Track");
    ASSERT_EQ(project_.clipCount(), 1);
    EXPECT_EQ(project_.clips[0]->start, 400);
    EXPECT_EQ(bytesOf(project_.clips[0]->audio), session_.raw16(soxTrim(input, "second.wav", 0, 44100)));
}

// A device slower to open than the recorder waits: playback starts once it has opened, so the take, placed
// at the record start, holds the input from its first frame against what is played from there.
TEST_F(TransportThreads, PlaybackWaitsForADeviceSlowToOpen) {
    const std::string input = session_.synth("input.wav", "44100", "2", {"3", "square", "300", "vol", "0.3"});
    session_.addClip(project_, session_.synth("other.wav", "44100", "2", {"2", "sine", "440"}), 0, 0);
    project_.addTrack();
    armTrack(1);
    session_.recordFrom(input);
    session_.inputOpensIn(3000);
    timeline_.setCursor(300);
    commands_.record();
    ASSERT_TRUE(commands_.recording());
    EXPECT_FALSE(commands_.player().isOpen());
    drainUntil([&] { return commands_.player().isOpen(); });
    recordUntil(500);
    commands_.stop();
    ASSERT_EQ(project_.clipCount(), 2);
    const Clip& take = *project_.clips[1];
    EXPECT_EQ(take.start, 300);
    // The input from its first frame (and the silence the fast input delivers after it).
    std::vector<uint8_t> recorded = bytesOf(take.audio), source = session_.raw16(input);
    ASSERT_GE(recorded.size(), 500u * 441 / 10 * 4);
    source.resize(std::max(source.size(), recorded.size()), 0);
    EXPECT_TRUE(std::equal(recorded.begin(), recorded.end(), source.begin()));
}

// The store fills up while recording: the recording ends at once, as Stop does, and the take holds what
// reached the store.
TEST_F(TransportThreads, ARecordingStoppedByAFullDiskEndsAtOnceWithTheKeptTake) {
    test::SmallDisk disk("transport-full-disk");
    if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    initClipStore(disk.dir().string());
    const std::string input = session_.synth("input.wav", "44100", "2", {"10", "square", "300", "vol", "0.3"});
    session_.recordFrom(input);
    project_.addTrack();
    armTrack(0);
    commands_.record();
    drainUntil([&] { return !commands_.recording(); });
    EXPECT_FALSE(commands_.player().isOpen());
    ASSERT_EQ(prompts_.shown.size(), 1u);
    EXPECT_EQ(prompts_.shown[0].text, kCannotWriteRecording);
    ASSERT_EQ(project_.clipCount(), 1);
    const std::vector<uint8_t> kept = bytesOf(project_.clips[0]->audio), source = session_.raw16(input);
    ASSERT_GT(kept.size(), 0u);
    ASSERT_LE(kept.size(), source.size());
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), source.begin()));
    project_.clips.clear();  // its store files go while the disk is still there
}

TEST_F(TransportThreads, ADeviceThatFailsToOpenLateIsNamedAndPlaybackStarts) {
    session_.addClip(project_, session_.synth("other.wav", "44100", "2", {"1", "sine", "440"}), 0, 0);
    project_.addTrack();
    armTrack(1);
    session_.recordFrom(session_.path("no-such-input.wav"));
    session_.inputOpensIn(3000);
    commands_.record();
    EXPECT_TRUE(prompts_.shown.empty());
    drainUntil([&] { return !prompts_.shown.empty(); });
    EXPECT_EQ(prompts_.shown[0].text, "Cannot open sound device for recording.\n\nTrack 2: Untitled Track");
    EXPECT_FALSE(commands_.recording());
    EXPECT_TRUE(commands_.player().isOpen());
    playToTheEnd();
    EXPECT_EQ(project_.clipCount(), 1);
}

}  // namespace
}  // namespace sondel
