// The track header driven offscreen inside the timeline: volume, pan, mute and solo reach the track and
// the project mix at once, stored values show on refresh, and the effects button opens one dialog.
#include "ui/timeline/track_header.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <cmath>

#include "mix/project_mix.h"
#include "project/clip_store.h"
#include "test_support.h"
#include "ui/controls/icon_button.h"
#include "ui/controls/ldb_edit.h"
#include "ui/dialogs/effect_chain_dialog.h"
#include "ui/timeline/clip_window.h"
#include "ui/timeline/mix_window.h"
#include "ui/timeline/track_header_layout.h"

namespace sondel::ui {
namespace {

constexpr int kRate = 8000;
constexpr int kClipFrames = 800;  // 100 ms
constexpr int32_t kSample = 100000;

// Three tracks, each with one constant clip of its own 100 ms slot: track k sounds from k * 200 ms.
class TrackHeaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        initClipStore(test::freshDir("header-store").string());
        for (int i = 0; i < 3; ++i) project.addTrack();
        for (int k = 0; k < 3; ++k) {
            ClipAudio audio;
            {
                AudioSinkPtr sink = createClipAudioWriter(audio, kRate, 1);
                const std::vector<int32_t> samples(kClipFrames, kSample);
                sink->write(samples.data(), kClipFrames);
            }  // releasing the writer completes the clip's audio
            project.addClipFromAudio(audio, "c", k * 200, k);
        }
        mix.rebuildWindows(project);
        mix.resize(900, 3 * 140);
        mix.show();
    }

    TrackHeader& header(int i) { return *mix.trackHeaderAt(i); }
    template <typename T>
    T* control(int track, int id) {
        return header(track).findChild<T*>(QStringLiteral("id%1").arg(id));
    }
    void click(int track, int id) { QTest::mouseClick(control<IconButton>(track, id), Qt::LeftButton); }

    // The mix of the project, one frame per channel, in the middle of each track's slot.
    std::vector<std::array<int32_t, 2>> slotSamples() {
        AudioSourcePtr source = makeProjectMix(project);
        const int channels = source->channels;
        std::vector<int32_t> all(static_cast<size_t>(5 * kClipFrames) * channels);
        source->read(all.data(), 5 * kClipFrames);
        std::vector<std::array<int32_t, 2>> out;
        for (int k = 0; k < 3; ++k) {
            const size_t frame = static_cast<size_t>(2 * k * kClipFrames + kClipFrames / 2) * channels;
            out.push_back({all[frame], all[frame + channels - 1]});
        }
        return out;
    }

    Project project;
    MixWindow mix;
};

struct LevelCase {
    const char* name;
    int volume, pan;
    int left, right;  // the track's levels by the balance law, worked by hand
};

class TrackHeaderLevels : public TrackHeaderTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(TrackHeaderLevels, VolumeAndPanSetTheTracksLevelsAndTheMix) {
    const LevelCase& c = GetParam();
    QSignalSpy changed(&mix, &MixWindow::projectChanged);
    QLineEdit* volumeText = control<LDBEdit>(1, kVolumeEditId)->edit();
    volumeText->selectAll();
    QTest::keyClicks(volumeText, QString::number(c.volume));
    control<QSlider>(1, kPanBarId)->setValue(c.pan);
    EXPECT_EQ(project.tracks[1]->levelLeft, c.left);
    EXPECT_EQ(project.tracks[1]->levelRight, c.right);
    EXPECT_GE(changed.count(), 1);

    const auto heard = slotSamples();
    const auto expect = [](int level) { return level == -127 ? 0.0 : kSample * std::pow(10.0, level / 20.0); };
    // Within the rounding of the mix's gains; a silent side is exactly silent.
    EXPECT_NEAR(heard[1][0], expect(c.left), kSample * 0.01) << "left";
    EXPECT_NEAR(heard[1][1], expect(c.right), kSample * 0.01) << "right";
    EXPECT_EQ(heard[0][0], kSample);  // the other tracks are untouched
}

INSTANTIATE_TEST_SUITE_P(Cases, TrackHeaderLevels,
                         ::testing::Values(LevelCase{"CentreQuieter", -6, 50, -6, -6},
                                           LevelCase{"FullLeft", 0, 0, 0, -127},
                                           LevelCase{"FullRight", 0, 100, -127, 0},
                                           // 10^(-6/20) * 0.02 * 25 = 0.2506: -12 dB on the left
                                           LevelCase{"RightOfCentre", -6, 75, -12, -6},
                                           LevelCase{"LouderLeftOfCentre", 3, 20, 3, -5}),
                         [](const auto& info) { return std::string(info.param.name); });

// A header shows what the track holds and writes nothing back: a loaded track's name (even none) and the
// device chosen for it stay as they are through a new header and a refresh.
TEST_F(TrackHeaderTest, ShowingATrackLeavesItAsItIs) {
    Track& track = *project.tracks[1];
    track.name.clear();
    track.recordDeviceName = "no such device";
    track.recordInput = {1, 2};
    mix.rebuildWindows(project);
    header(1).refreshFromTrack();
    EXPECT_TRUE(track.name.empty());
    EXPECT_EQ(track.recordInput.deviceNumber, 1);
    EXPECT_EQ(track.recordInput.inputChannel, 2);
    EXPECT_EQ(project.tracks[0]->name, kUntitledTrack);  // a new track has its name from the project
    EXPECT_EQ(header(0).findChild<QLineEdit*>()->text(), QString(kUntitledTrack));
}

TEST_F(TrackHeaderTest, ThePanIsTakenWhenADragEndsAndKeepsTheVolume) {
    project.tracks[0]->levelLeft = project.tracks[0]->levelRight = -10;
    header(0).refreshFromTrack();
    QSlider* pan = control<QSlider>(0, kPanBarId);
    pan->setSliderDown(true);
    pan->setValue(0);
    EXPECT_EQ(project.tracks[0]->levelRight, -10);  // still moving
    pan->setSliderDown(false);
    EXPECT_EQ(project.tracks[0]->levelLeft, -10);
    EXPECT_EQ(project.tracks[0]->levelRight, -127);
    EXPECT_EQ(control<LDBEdit>(0, kVolumeEditId)->getLevel(), -10);
}

// The other rows and the clips' shading show the switches once the main window's path has the change.
TEST_F(TrackHeaderTest, MuteAndSoloFollowTheSoloRuleAtOnce) {
    QSignalSpy changes(&mix, &MixWindow::projectChanged);

    click(1, kMuteButtonId);
    EXPECT_TRUE(project.tracks[1]->mute);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].value<Change>(), Change::TrackSwitches);
    EXPECT_TRUE(control<IconButton>(1, kMuteButtonId)->pressedLook());
    auto heard = slotSamples();
    EXPECT_EQ(heard[0][0], kSample);
    EXPECT_EQ(heard[1][0], 0);  // the muted track's clip is absent
    EXPECT_EQ(heard[2][0], kSample);

    click(2, kSoloButtonId);
    EXPECT_TRUE(project.tracks[2]->solo);
    EXPECT_TRUE(project.tracks[0]->mute && project.tracks[0]->mutedBySolo);
    ASSERT_EQ(changes.count(), 2);
    EXPECT_EQ(changes[1][0].value<Change>(), Change::TrackSwitches);
    heard = slotSamples();
    EXPECT_EQ(heard[0][0], 0);
    EXPECT_EQ(heard[1][0], 0);
    EXPECT_EQ(heard[2][0], kSample);

    // Solo on the muted track turns its mute off: one change of the switches.
    changes.clear();
    click(1, kSoloButtonId);
    EXPECT_TRUE(project.tracks[1]->solo);
    EXPECT_FALSE(project.tracks[1]->mute);
    EXPECT_FALSE(control<IconButton>(1, kMuteButtonId)->pressedLook());
    EXPECT_EQ(changes.count(), 1);
    heard = slotSamples();
    EXPECT_EQ(heard[1][0], kSample);
    EXPECT_EQ(heard[2][0], kSample);

    // Mute on a soloed track turns the solo off.
    click(2, kMuteButtonId);
    EXPECT_TRUE(project.tracks[2]->mute);
    EXPECT_FALSE(project.tracks[2]->solo);
}

TEST_F(TrackHeaderTest, AfterATrackIsDeletedAHeaderMutesItsOwnTrack) {
    QSignalSpy changes(&mix, &MixWindow::projectChanged);
    project.removeTrack(0);
    ASSERT_EQ(header(1).objectName(), "id502");
    click(1, kMuteButtonId);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_TRUE(project.tracks[1]->mute);
    EXPECT_FALSE(project.tracks[0]->mute);
}

TEST_F(TrackHeaderTest, StoredValuesShowOnRebuildWithoutReportingChanges) {
    Track& t = *project.tracks[2];
    t.name = "Voice";
    t.levelLeft = -127;
    t.levelRight = -4;
    t.recordLevel = -20;
    t.mute = true;
    t.recordArmed = true;
    project.addTrack();  // a new track: named, shown with the defaults
    QSignalSpy changes(&mix, &MixWindow::projectChanged);
    mix.rebuildWindows(project);

    EXPECT_EQ(control<QLineEdit>(2, kNameEditId)->text(), "Voice");
    EXPECT_EQ(control<LDBEdit>(2, kVolumeEditId)->getLevel(), -4);
    EXPECT_EQ(control<QSlider>(2, kPanBarId)->value(), 100);
    EXPECT_EQ(control<LDBEdit>(2, kRecordLevelEditId)->getLevel(), -20);
    EXPECT_TRUE(control<IconButton>(2, kMuteButtonId)->pressedLook());
    EXPECT_TRUE(control<IconButton>(2, kRecordButtonId)->pressedLook());
    EXPECT_EQ(header(2).recordIcon(), kRecordOnIcon);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(project.tracks[3]->name, "Untitled Track");
    EXPECT_EQ(control<QLineEdit>(3, kNameEditId)->text(), "Untitled Track");
    EXPECT_EQ(control<LDBEdit>(3, kRecordLevelEditId)->getLevel(), 0);
}

TEST_F(TrackHeaderTest, TheNameRecordLevelAndRecordArmGoIntoTheTrack) {
    QSignalSpy changes(&mix, &MixWindow::projectChanged);
    QLineEdit* name = control<QLineEdit>(0, kNameEditId);
    name->selectAll();
    QTest::keyClicks(name, "Lead vocal");
    EXPECT_EQ(project.tracks[0]->name, "Lead vocal");
    ASSERT_GE(changes.count(), 1);
    EXPECT_EQ(changes.last()[0].value<Change>(), Change::TrackName);

    QLineEdit* level = control<LDBEdit>(0, kRecordLevelEditId)->edit();
    level->selectAll();
    QTest::keyClicks(level, "-12");
    EXPECT_EQ(project.tracks[0]->recordLevel, -12);
    EXPECT_EQ(changes.last()[0].value<Change>(), Change::TrackRecordInput);

    click(0, kRecordButtonId);
    EXPECT_TRUE(project.tracks[0]->recordArmed);
    EXPECT_EQ(changes.last()[0].value<Change>(), Change::TrackRecordArm);
    EXPECT_EQ(header(0).recordIcon(), kRecordOnIcon);
    header(0).beginRecordFlash();
    header(0).flashStep();
    EXPECT_EQ(header(0).recordIcon(), kOffIcon);
    header(0).flashStep();
    EXPECT_EQ(header(0).recordIcon(), kRecordOnIcon);
    header(0).flashStep();
    header(0).endRecordFlash();
    EXPECT_FALSE(header(0).recordFlashing());
    EXPECT_EQ(header(0).recordIcon(), kRecordOnIcon);  // armed
}

TEST_F(TrackHeaderTest, TheEffectsButtonOpensOneDialogAndShowsAFilledChain) {
    click(1, kEffectsButtonId);
    EffectChainDialog* dialog = header(1).effectsDialog();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_FALSE(control<IconButton>(1, kEffectsButtonId)->pressedLook());
    QSignalSpy changed(&mix, &MixWindow::projectChanged);
    dialog->addEffect(kFirstAddEffectCommand);  // Echo
    EXPECT_EQ(project.tracks[1]->effects.size(), 1u);
    EXPECT_TRUE(control<IconButton>(1, kEffectsButtonId)->pressedLook());
    EXPECT_EQ(changed.count(), 1);

    QWidget other;
    other.show();
    other.activateWindow();
    mix.openEffectChain(1);  // the menu's way in: the same dialog comes to the front
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
    EXPECT_EQ(header(1).findChildren<EffectChainDialog*>().size(), 1u);
    EXPECT_EQ(dialog->list()->count(), 1);
}

}  // namespace
}  // namespace sondel::ui
