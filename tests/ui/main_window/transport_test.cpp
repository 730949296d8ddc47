// The transport of the main window over the virtual devices, driven by keys, buttons and menus: what is
// played, how the buttons and the meter look, scrubbing, cueing, recording onto armed tracks, and the
// Recording Options dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <fstream>

#include "commands/command_ids.h"
#include "devices/output_volume.h"
#include "devices/sound_devices.h"
#include "devices/virtual_session.h"
#include "ui/controls/icon_button.h"
#include "ui/controls/ldb_display.h"
#include "ui/controls/ldb_edit.h"
#include "ui/framework/modal_driver.h"
#include "ui/main_window/control_panel.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/menu_driver.h"
#include "ui/timeline/mix_window.h"
#include "ui/timeline/track_header.h"

namespace sondel::ui {
namespace {

constexpr int kMostWaitMs = 20000;  // a bound on waiting for the devices, so that a hang fails the test

// The window over a sound session; fastClock runs the virtual output as fast as it is fed.
class WindowTransport : public ::testing::Test {
protected:
    explicit WindowTransport(bool fastClock = false) : session("window-transport", fastClock) {}

    void SetUp() override {
        window = std::make_unique<MainWindow>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override { window.reset(); }

    Player& player() { return window->transport().player(); }
    IconButton* button(int id) { return window->controlPanel().button(id); }
    LDBDisplay* meter() { return window->controlPanel().meter(); }
    QWidget* keys() { return &window->timeline(); }
    // A stereo sine of the given seconds as a clip on a track.
    void addTone(const std::string& name, const std::string& seconds, int32_t startMs, int track) {
        session.addClip(window->project(), session.synth(name, "44100", "2", {seconds, "sine", "440", "vol", "0.9"}),
                        startMs, track);
    }
    bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, kMostWaitMs); }
    void runMenuItem(int id) { test::runMenuItem(*window, id); }

    sondel::test::VirtualSession session;
    std::unique_ptr<MainWindow> window;
};

class FastWindowTransport : public WindowTransport {
protected:
    FastWindowTransport() : WindowTransport(true) {}
};

TEST_F(FastWindowTransport, F9PlaysTheLimitedMixAsTheMixdownOfTheProjectHasIt) {
    // Two loud tones that overlap, so that the limiter has work to do.
    const std::string first = session.synth("first.wav", "44100", "2", {"1", "sine", "440", "vol", "0.9"});
    const std::string second = session.synth("second.wav", "22050", "1", {"1", "square", "330", "vol", "0.8"});
    session.addClip(window->project(), first, 0, 0);
    session.addClip(window->project(), second, 400, 1);
    std::ofstream(session.path("project.json"))
        << R"({"tracks":[{},{}],"clips":[{"file":")" << first << R"(","track":0,"start":0},{"file":")" << second
        << R"(","track":1,"start":400}]})";
    ASSERT_EQ(
        sondel::test::run({SONDELCTL_PATH, "mixdown", session.path("project.json"), session.path("mix.wav")}).exitCode,
        0);

    QTest::keyClick(keys(), Qt::Key_F9);
    EXPECT_TRUE(player().isOpen());
    ASSERT_TRUE(waitFor([&] { return !player().isOpen(); }));
    EXPECT_EQ(session.played(), session.raw16(session.path("mix.wav")));
    // After the end: Play is up again and the meter shows one silent channel.
    ASSERT_TRUE(waitFor([&] { return !button(111)->pressedLook(); }));
    EXPECT_EQ(meter()->channelCount(), 1);
    EXPECT_EQ(window->timeline().cursor(), 1400);
}

TEST_F(WindowTransport, PlayShowsPressedWithLevelsAndTheCursorMovingUntilEscStops) {
    addTone("tone.wav", "5", 0, 0);
    QTest::mouseClick(button(111), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return button(111)->pressedLook() && meter()->channelCount() == 2; }));
    EXPECT_GT(meter()->level(0), -36);
    EXPECT_FALSE(button(112)->pressedLook());
    ASSERT_TRUE(waitFor([&] { return window->timeline().cursor() > 0; }));
    QTest::keyClick(keys(), Qt::Key_Escape);
    EXPECT_FALSE(player().isOpen());
    ASSERT_TRUE(waitFor([&] { return !button(111)->pressedLook(); }));
    EXPECT_LT(window->timeline().cursor(), 5000);
}

TEST_F(WindowTransport, SpaceScrubsAndSpaceAgainPlays) {
    addTone("tone.wav", "5", 0, 0);
    QTest::keyClick(keys(), Qt::Key_Space);
    EXPECT_TRUE(player().isScrubbing());
    ASSERT_TRUE(waitFor([&] { return button(112)->pressedLook() && !button(111)->pressedLook(); }));
    QTest::keyClick(keys(), Qt::Key_Space);
    EXPECT_TRUE(player().isOpen());
    EXPECT_FALSE(player().isScrubbing());
    ASSERT_TRUE(waitFor([&] { return button(111)->pressedLook() && !button(112)->pressedLook(); }));
    QTest::keyClick(keys(), Qt::Key_Space);
    EXPECT_TRUE(player().isScrubbing());
    QTest::mouseClick(button(113), Qt::LeftButton);
    EXPECT_FALSE(player().isOpen());
    // Neither looks pressed once the player has stopped, whatever was still on its way.
    QTest::qWait(300);
    EXPECT_FALSE(button(111)->pressedLook());
    EXPECT_FALSE(button(112)->pressedLook());
}

// A held button or key runs the cue playback from a cursor stepped by a fifth of a second (the cue has
// moved it on a little when the test looks), and letting go of it returns to the stopped player.
struct HeldCue {
    const char* name;
    int buttonId;  // 0: the key is held instead
    Qt::Key key;
    int32_t stepped;  // the cursor after the step
    int32_t beyond;   // a bound on where the cue has taken it since
};

class HeldCueTransport : public WindowTransport, public ::testing::WithParamInterface<HeldCue> {};

TEST_P(HeldCueTransport, RunsWhileHeldAndStopsWhenLetGo) {
    const HeldCue& cue = GetParam();
    addTone("tone.wav", "5", 0, 0);
    window->timeline().setCursor(2000);
    if (cue.buttonId)
        QTest::mousePress(button(cue.buttonId), Qt::LeftButton);
    else
        QTest::keyPress(keys(), cue.key);
    EXPECT_TRUE(player().isOpen());
    EXPECT_GE(std::abs(window->timeline().cursor() - 2000), std::abs(cue.stepped - 2000));
    EXPECT_LE(std::abs(window->timeline().cursor() - 2000), std::abs(cue.beyond - 2000));
    // The output meter shows what the cue plays.
    EXPECT_TRUE(waitFor([&] { return meter()->channelCount() == 2 && meter()->level(0) > -127; }));
    if (cue.buttonId)
        QTest::mouseRelease(button(cue.buttonId), Qt::LeftButton);
    else
        QTest::keyRelease(keys(), cue.key);
    EXPECT_FALSE(player().isOpen());
}

INSTANTIATE_TEST_SUITE_P(Cues, HeldCueTransport,
                         ::testing::Values(HeldCue{"RewindButton", 115, Qt::Key_unknown, 1800, 1000},
                                           HeldCue{"FastForwardButton", 116, Qt::Key_unknown, 2200, 3000},
                                           HeldCue{"Left", 0, Qt::Key_Left, 1800, 1000},
                                           HeldCue{"F8", 0, Qt::Key_F8, 2200, 3000}),
                         [](const auto& info) { return std::string(info.param.name); });

// Hold Left, press Ctrl or Alt, let go of Left: the cue ends with the key whatever else is down.
TEST_F(WindowTransport, LettingGoOfTheHeldKeyEndsTheCueWithAnotherModifierDown) {
    addTone("tone.wav", "5", 0, 0);
    const std::pair<Qt::Key, Qt::KeyboardModifier> held[] = {{Qt::Key_Control, Qt::ControlModifier},
                                                             {Qt::Key_Alt, Qt::AltModifier}};
    for (const auto& [key, modifier] : held) {
        window->timeline().setCursor(2000);
        QTest::keyPress(keys(), Qt::Key_Left);
        ASSERT_TRUE(player().isOpen());
        QTest::keyPress(keys(), key, modifier);
        QTest::keyRelease(keys(), Qt::Key_Left, modifier);
        EXPECT_FALSE(player().isOpen()) << modifier;
        QTest::keyRelease(keys(), key);
    }
}

TEST_F(WindowTransport, EndAndHomeMoveTheStoppedCursorAndTheMenuRewindStepsOnce) {
    QTest::keyClick(keys(), Qt::Key_End);
    EXPECT_EQ(window->timeline().cursor(), 5000);
    addTone("tone.wav", "5", 0, 0);
    runMenuItem(command::kRewind);
    EXPECT_LE(window->timeline().cursor(), 4800);
    EXPECT_GT(window->timeline().cursor(), 4000);
    EXPECT_FALSE(player().isOpen());
    QTest::keyClick(keys(), Qt::Key_Home);
    EXPECT_EQ(window->timeline().cursor(), 0);
}

TEST_F(WindowTransport, AChangeOfTheProjectMarksItAndPlaysAgainOnlyIfItWasPlaying) {
    addTone("tone.wav", "5", 0, 0);
    for (const bool playing : {false, true}) {
        if (playing) QTest::keyClick(keys(), Qt::Key_F9);
        window->project().modified = false;
        emit window->timeline().trackHeaderAt(0)->changed(Change::TrackLevels);
        EXPECT_TRUE(window->project().modified) << playing;
        EXPECT_EQ(player().isOpen(), playing);
    }
}

// The headers' refresh after loading tells of their values, and that is no change of the project.
TEST_F(WindowTransport, OpeningAProjectLeavesItUnmodified) {
    const std::string tone = session.synth("tone.wav", "44100", "2", {"1", "sine", "440"});
    std::ofstream(session.path("project.json"))
        << R"({"tracks":[{"name":"Lead","mute":true,"levelLeft":-6,"levelRight":-2},{"solo":true}],"clips":[{"file":")"
        << tone << R"(","track":0}]})";
    const std::string project = session.path("project.sdpr");
    ASSERT_EQ(sondel::test::run({SONDELCTL_PATH, "project", "build", session.path("project.json"), project}).exitCode,
              0);
    window->handleArguments({"sondel", project});
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->project().clipCount() == 1; }));
    EXPECT_FALSE(window->project().modified);
}

TEST_F(WindowTransport, MovingTheCursorWhilePlayingPlaysFromThere) {
    addTone("tone.wav", "5", 0, 0);
    QTest::keyClick(keys(), Qt::Key_F9);
    ASSERT_TRUE(waitFor([&] { return window->timeline().cursor() > 0; }));
    window->timeline().setCursorTime(3000);  // as a click on the timeline
    EXPECT_TRUE(player().isOpen());
    QTest::qWait(200);  // positions of the old playback would take the cursor back to the start
    EXPECT_GE(window->timeline().cursor(), 3000);
    QTest::keyClick(keys(), Qt::Key_Escape);
}

TEST_F(WindowTransport, TheMasterVolumeShowsAndSetsTheVolumeOfTheOutputDevice) {
    LDBEdit* volume = window->controlPanel().masterVolume();
    EXPECT_TRUE(volume->isEnabled());
    EXPECT_EQ(volume->getLevel(), 10);  // the device at full volume: 65535 / 1424 - 36
    const struct {
        int dB;
        uint32_t word;
    } rows[] = {{-6, 30 * 1424}, {-36, 0}, {-35, 1424}, {12, 65535}};
    for (const auto& row : rows) {
        volume->setLevel(row.dB);
        emit volume->changed();
        EXPECT_EQ(waveOutVolume(playbackDevice()), row.word | row.word << 16) << row.dB;
    }
    setWaveOutVolume(playbackDevice(), kFullVolume);
}

TEST_F(WindowTransport, TheMasterVolumeChosenLastIsTheNextWindowsFirst) {
    for (const int dB : {-6, 10}) {
        LDBEdit* volume = window->controlPanel().masterVolume();
        volume->setLevel(dB);
        emit volume->changed();
        setWaveOutVolume(playbackDevice(), kFullVolume);  // the device forgets it, as at a new start
        window = std::make_unique<MainWindow>();
        EXPECT_EQ(window->controlPanel().masterVolume()->getLevel(), dB);
        const uint32_t word = static_cast<uint32_t>((dB + 36) * 1424);
        EXPECT_EQ(waveOutVolume(playbackDevice()), word | word << 16) << dB;
    }
    // Full volume again for the windows of later tests.
    LDBEdit* volume = window->controlPanel().masterVolume();
    volume->setLevel(12);
    emit volume->changed();
    EXPECT_EQ(waveOutVolume(playbackDevice()), kFullVolume);
}

TEST_F(WindowTransport, RecordWithoutArmedTracksAsksForTheRecButtons) {
    QString text, title;
    test::whenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        text = box->text();
        title = box->windowTitle();
        box->button(QMessageBox::Ok)->click();
    });
    QTest::keyClick(keys(), Qt::Key_F5);
    EXPECT_EQ(text, "Please press the Rec button(s) of the track(s) you want to record and try again.");
    EXPECT_EQ(title, "Select Record Track(s)");
    EXPECT_EQ(window->project().clipCount(), 0);
    EXPECT_FALSE(player().isOpen());
}

class RecordingWindow : public WindowTransport {
protected:
    void SetUp() override {
        WindowTransport::SetUp();
        input = session.synth("input.wav", "44100", "2", {"3", "square", "300", "vol", "0.3"});
        session.recordFrom(input);
        window->project().tracks[2]->recordArmed = true;
        window->project().tracks[2]->recordInput = {findInputDevice("Virtual Sound In"), 0};
        header()->refreshSwitches();
        window->timeline().setCursor(700);
    }
    TrackHeader* header() { return window->timeline().trackHeaderAt(2); }
    // Records until the header has shown the input's levels (at least one block is written).
    void recordABlock() {
        QTest::mouseClick(button(118), Qt::LeftButton);
        ASSERT_TRUE(window->transport().recording());
        ASSERT_TRUE(waitFor([&] { return header()->findChild<LDBDisplay*>()->channelCount() > 0; }));
        EXPECT_TRUE(header()->recordFlashing());
    }
    // The only clip must be the recording: an "Untitled Clip" at the record start holding the input.
    void expectTheRecordedClip() {
        ASSERT_EQ(window->project().clipCount(), 1);
        const Clip& clip = *window->project().clips.front();
        EXPECT_EQ(clip.name, "Untitled Clip");
        EXPECT_EQ(clip.trackNumber, 2);
        EXPECT_EQ(clip.start, 700);
        const std::string recorded = session.path("recorded.wav");
        AudioSinkPtr writer = createPcmWavWriter(recorded, clip.audio.sampleRate, clip.audio.channels, 16);
        sondel::test::RecordingProgress progress;
        ASSERT_EQ(renderJob("", openClipAudioReader(clip.audio), writer, progress), 0);
        writer = AudioSinkPtr();
        const std::vector<uint8_t> bytes = session.raw16(recorded), source = session.raw16(input);
        ASSERT_GT(bytes.size(), 0u);
        ASSERT_LE(bytes.size(), source.size());
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), source.begin()));
        EXPECT_TRUE(window->project().modified);
    }

    std::string input;
};

TEST_F(RecordingWindow, RecordThenStopAddsTheRecordedSignalAsAnUntitledClip) {
    recordABlock();
    QTest::mouseClick(button(113), Qt::LeftButton);
    EXPECT_FALSE(window->transport().recording());
    EXPECT_FALSE(header()->recordFlashing());
    expectTheRecordedClip();
    EXPECT_NE(window->timeline().findClipWindow(*window->project().clips.front()), nullptr);
}

// Esc is the key the Transport menu shows for Stop, and it stops as Stop does: the take ends and is placed.
TEST_F(RecordingWindow, EscStopsTheRecordingAsItsMenuItemSays) {
    recordABlock();
    QTest::keyClick(keys(), Qt::Key_Escape);
    EXPECT_FALSE(window->transport().recording());
    EXPECT_FALSE(player().isOpen());
    EXPECT_FALSE(header()->recordFlashing());
    expectTheRecordedClip();
}

TEST_F(RecordingWindow, ClosingTheWindowFinishesTheRecordingBeforeTheSavePrompt) {
    recordABlock();
    test::whenModal([](QWidget* modal) { qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Cancel)->click(); });
    window->close();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->transport().recording());
    expectTheRecordedClip();
}

// An input unplugged half a second into the recording: the window says so, the transport leaves record
// mode at once, and the half second is the new clip.
TEST_F(RecordingWindow, AnInputThatFailsEndsTheRecordingWithItsTakeAndSaysSo) {
    session.inputFailsAfter(22050);
    QString text;
    test::whenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    QTest::mouseClick(button(118), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !window->transport().recording() && !text.isEmpty(); }));
    EXPECT_EQ(
        text,
        "The sound device stopped recording. What was recorded before it stopped is kept.\n\nTrack 3: Untitled Track");
    EXPECT_FALSE(player().isOpen());
    EXPECT_FALSE(header()->recordFlashing());
    expectTheRecordedClip();
    EXPECT_EQ(window->project().clips.front()->audio.totalFrames(), 22050);
    EXPECT_NE(window->timeline().findClipWindow(*window->project().clips.front()), nullptr);
}

TEST_F(WindowTransport, RecordingOptionsStoreTheChosenDeviceAndLineInTheSelectedTrack) {
    const int device = findInputDevice("Virtual Sound In");
    ASSERT_GT(device, 0);
    window->timeline().selectTrack(3);
    QStringList lines;
    QString caption;
    test::whenModal([&](QWidget* modal) {
        caption = modal->windowTitle();
        auto* devices = modal->findChild<QComboBox*>("id102");
        auto* channels = modal->findChild<QComboBox*>("id104");
        devices->setCurrentIndex(device);
        for (int i = 0; i < channels->count(); ++i) lines << channels->itemText(i);
        channels->setCurrentIndex(2);
        modal->findChild<QPushButton*>("id1")->click();
    });
    runMenuItem(command::kSetRecordingDevice);
    EXPECT_EQ(caption, "Recording Options");
    EXPECT_EQ(lines,
              (QStringList{"Windows Record Mixer", "Microphone", "Line In", "CD Audio", "", "", "", "", "", ""}));
    const Track& track = *window->project().tracks[3];
    EXPECT_EQ(track.recordInput.deviceNumber, device);
    EXPECT_EQ(track.recordInput.inputChannel, 2);
    EXPECT_EQ(track.recordDeviceName, "Virtual Sound In");
    // The choice survives a refresh of the header.
    window->timeline().trackHeaderAt(3)->refreshFromTrack();
    EXPECT_EQ(track.recordInput.deviceNumber, device);
    EXPECT_EQ(track.recordInput.inputChannel, 2);
}

}  // namespace
}  // namespace sondel::ui
