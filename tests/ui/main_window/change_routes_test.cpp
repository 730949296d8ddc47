// Every way a user changes the project while it plays — menu items, keys, the track header's controls,
// gestures in a clip window and dialogs — is heard at once: the window plays a tone through "Virtual
// Sound Out" in real time, the route makes its change, and what the device plays after it must show it.
#include <gtest/gtest.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "commands/command_ids.h"
#include "devices/virtual_session.h"
#include "ui/controls/ldb_edit.h"
#include "ui/dialogs/effect_chain_dialog.h"
#include "ui/dialogs/fade_point_dialog.h"
#include "ui/framework/modal_driver.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/menu_driver.h"
#include "ui/timeline/clip_window.h"
#include "ui/timeline/envelope_geometry.h"
#include "ui/timeline/mix_window.h"
#include "ui/timeline/track_header.h"
#include "ui/timeline/track_header_layout.h"

namespace sondel::ui {
namespace {

constexpr int kMostWaitMs = 20000;  // a bound on waiting for the device, so that a hang fails
constexpr int32_t kPlayedBeforeChangeMs = 400;
constexpr size_t kFrameBytes = 4;                 // 16-bit stereo
constexpr size_t kWindowFrames = 44100 * 3 / 10;  // 0.3 s looked at after the change
constexpr size_t kBeforeFrames = 44100 / 10;      // and 0.1 s before it
constexpr int kAudible = 1000;                    // a peak that is clearly heard (the tone's is near 16384)
constexpr int kSilence = 4;                       // the most the silent filler clip holds (sox's dither)

// What the output must show after the change, against what it played just before.
enum class Heard {
    Silent,       // nothing on either channel
    RightSilent,  // the left channel goes on, the right is silent
    Quieter,      // at least 12 dB below
    Louder,       // at least 12 dB above, and audible
    Echoed,       // half as loud again at least: a 440 Hz tone under an echo of 100 ms and 50 % feedback
};

class ChangeRoutes;

struct Route {
    const char* name;
    void (*prepare)(ChangeRoutes&);  // before playing (fade points, a selected clip), or null
    void (*change)(ChangeRoutes&);
    Heard heard;
};

struct Peaks {
    int left = 0;
    int right = 0;
    int both() const { return std::max(left, right); }
};

Peaks peaksOf(const std::vector<uint8_t>& bytes, size_t fromFrame, size_t frames) {
    Peaks peaks;
    for (size_t f = fromFrame; f < fromFrame + frames && (f + 1) * kFrameBytes <= bytes.size(); ++f) {
        const auto sample = [&](size_t channel) {
            const size_t at = f * kFrameBytes + channel * 2;
            return std::abs(static_cast<int>(static_cast<int16_t>(bytes[at] | bytes[at + 1] << 8)));
        };
        peaks.left = std::max(peaks.left, sample(0));
        peaks.right = std::max(peaks.right, sample(1));
    }
    return peaks;
}

class ChangeRoutes : public ::testing::TestWithParam<Route> {
public:
    void SetUp() override {
        for (const char* question : {settings::kWarnClipDelete, settings::kWarnTrackDelete, settings::kWarnTrimClip})
            SettingsStore::setBool(settings::kSection, question, false);
        window = std::make_unique<MainWindow>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Ten seconds of silence on track 3 keep the mix playing whatever happens to the tone, a
        // ten-second tone on track 1; both loaded as Load Clips loads them (which takes a snapshot).
        window->timeline().selectTrack(2);
        window->handleArguments(
            {"sondel", session.synth("silence.wav", "44100", "2", {"10", "sine", "440", "vol", "0"})});
        window->timeline().selectTrack(0);
        window->handleArguments(
            {"sondel", session.synth("tone.wav", "44100", "2", {"10", "sine", "440", "vol", "0.5"})});
        // A command line waits behind the start-up refresh when a load outlasts its timer.
        ASSERT_TRUE(waitFor([&] { return window->project().clipCount() == 2; }));
        clip = window->project().clips.back().get();
        ASSERT_EQ(clip->trackNumber, 0);
    }
    void TearDown() override {
        window.reset();
        for (const char* question : {settings::kWarnClipDelete, settings::kWarnTrackDelete, settings::kWarnTrimClip})
            SettingsStore::setBool(settings::kSection, question, true);
    }

    MixWindow& timeline() { return window->timeline(); }
    ClipWindow& clipWindow() { return *timeline().findClipWindow(*clip); }
    TrackHeader& header(int track) { return *timeline().trackHeaderAt(track); }
    template <typename Control>
    Control* headerControl(int track, int id) {
        return header(track).findChild<Control*>(QStringLiteral("id%1").arg(id));
    }
    QWidget* keys() { return &timeline(); }
    bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, kMostWaitMs); }
    size_t playedBytes() const {
        std::error_code ec;
        const auto size = std::filesystem::file_size(session.path("played.raw"), ec);
        return ec ? 0 : static_cast<size_t>(size);
    }
    void runMenuItem(int id) { test::runMenuItem(*window, id); }
    void setFadePoints(std::vector<FadePoint> points) {
        clip->fadePoints = std::move(points);
        clipWindow().update();
    }
    // Where the clip window draws its first fade point.
    QPoint firstPoint() {
        const EnvelopeFrame frame = clipWindow().envelopeFrame();
        return {frame.xOf(clip->fadePoints[0].time), pointY(frame, clip->fadePoints[0])};
    }
    // The mouse comes to rest at `at` in the clip window from somewhere else.
    void hoverAt(QPoint at) {
        QTest::mouseMove(&clipWindow(), at + QPoint(20, 20));
        QTest::mouseMove(&clipWindow(), at);
    }
    void dragInClip(QPoint from, QPoint to) {
        hoverAt(from);
        QTest::mousePress(&clipWindow(), Qt::LeftButton, {}, from);
        QTest::mouseMove(&clipWindow(), (from + to) / 2);
        QTest::mouseMove(&clipWindow(), to);
        QTest::mouseRelease(&clipWindow(), Qt::LeftButton, {}, to);
    }

    sondel::test::VirtualSession session{"change-routes", false};
    std::unique_ptr<MainWindow> window;
    Clip* clip = nullptr;
};

TEST_P(ChangeRoutes, TheChangeIsHeardAtOnceWhilePlaying) {
    const Route& route = GetParam();
    if (route.prepare) route.prepare(*this);
    QTest::keyClick(keys(), Qt::Key_F9);
    ASSERT_TRUE(waitFor([&] { return timeline().cursor() >= kPlayedBeforeChangeMs; }));

    // What was played before the change, and what is played from the moment it has been made.
    const size_t changeStarts = playedBytes() / kFrameBytes;
    route.change(*this);
    const size_t changeMade = playedBytes() / kFrameBytes;
    EXPECT_TRUE(window->project().modified);
    ASSERT_TRUE(window->transport().player().isOpen()) << "the change stopped the playback";
    ASSERT_TRUE(waitFor([&] { return playedBytes() >= (changeMade + kWindowFrames) * kFrameBytes; }));
    QTest::keyClick(keys(), Qt::Key_Escape);

    const std::vector<uint8_t> played = session.played();
    ASSERT_GE(changeStarts, kBeforeFrames);
    const Peaks before = peaksOf(played, changeStarts - kBeforeFrames, kBeforeFrames);
    const Peaks after = peaksOf(played, changeMade, kWindowFrames);
    switch (route.heard) {
        case Heard::Silent:
            EXPECT_GT(before.both(), kAudible);
            EXPECT_LE(after.both(), kSilence);
            break;
        case Heard::RightSilent:
            EXPECT_GT(before.right, kAudible);
            EXPECT_GT(after.left, kAudible);
            EXPECT_LE(after.right, kSilence);
            break;
        case Heard::Quieter:
            EXPECT_GT(before.both(), kAudible);
            EXPECT_LT(after.both() * 4, before.both());
            break;
        case Heard::Louder:
            EXPECT_GT(after.both(), kAudible);
            EXPECT_GT(after.both(), before.both() * 4);
            break;
        case Heard::Echoed:
            EXPECT_GT(before.both(), kAudible);
            EXPECT_GT(after.both() * 2, before.both() * 3);
            break;
    }
}

void selectTrackOne(ChangeRoutes& t) { t.timeline().selectTrack(0); }
void selectTrackTwo(ChangeRoutes& t) { t.timeline().selectTrack(1); }
void selectTheClip(ChangeRoutes& t) { t.timeline().selectClip(t.clip, true); }
// A volume point at 200 ms and one near the end, both at 0 dB, or both silent.
void pointsAtFullLevel(ChangeRoutes& t) {
    t.setFadePoints({{FadePoint::kVolume, 200, 0, 0}, {FadePoint::kVolume, 9000, 0, 0}});
    selectTheClip(t);
}
void pointsSilent(ChangeRoutes& t) {
    t.setFadePoints({{FadePoint::kVolume, 200, -127, -127}, {FadePoint::kVolume, 9000, -127, -127}});
    selectTheClip(t);
}

void typeLevel(LDBEdit* slider, const char* text) {
    slider->edit()->setFocus();
    slider->edit()->selectAll();
    QTest::keyClicks(slider->edit(), text);
}

const Route kRoutes[] = {
    {"MuteMenu", selectTrackOne, [](ChangeRoutes& t) { t.runMenuItem(command::kMuteTrack); }, Heard::Silent},
    {"MuteKey", selectTrackOne, [](ChangeRoutes& t) { QTest::keyClick(t.keys(), Qt::Key_M, Qt::ControlModifier); },
     Heard::Silent},
    {"MuteButton", nullptr,
     [](ChangeRoutes& t) { QTest::mouseClick(t.headerControl<QWidget>(0, kMuteButtonId), Qt::LeftButton); },
     Heard::Silent},
    {"SoloMenu", selectTrackTwo, [](ChangeRoutes& t) { t.runMenuItem(command::kSoloTrack); }, Heard::Silent},
    {"SoloKey", selectTrackTwo, [](ChangeRoutes& t) { QTest::keyClick(t.keys(), Qt::Key_L, Qt::ControlModifier); },
     Heard::Silent},
    {"SoloButton", nullptr,
     [](ChangeRoutes& t) { QTest::mouseClick(t.headerControl<QWidget>(1, kSoloButtonId), Qt::LeftButton); },
     Heard::Silent},
    {"VolumeTyped", nullptr, [](ChangeRoutes& t) { typeLevel(t.headerControl<LDBEdit>(0, kVolumeEditId), "-36"); },
     Heard::Quieter},
    {"PanKeys", nullptr,
     [](ChangeRoutes& t) {
         auto* pan = t.headerControl<QSlider>(0, kPanBarId);
         pan->setFocus();
         for (int i = 0; i < 3; ++i) QTest::keyClick(pan, Qt::Key_PageDown);
         ASSERT_EQ(pan->value(), 0);
     },
     Heard::RightSilent},
    {"EchoAddedThroughTheHeadersButton", nullptr,
     [](ChangeRoutes& t) {
         QTest::mouseClick(t.headerControl<QWidget>(0, kEffectsButtonId), Qt::LeftButton);
         t.header(0).effectsDialog()->addEffect(kFirstAddEffectCommand);  // Echo
         ASSERT_EQ(t.window->project().tracks[0]->effects.size(), 1u);
     },
     Heard::Echoed},
    {"EchoAddedThroughTheTrackMenu", selectTrackOne,
     [](ChangeRoutes& t) {
         t.runMenuItem(command::kTrackEffects);
         t.header(0).effectsDialog()->addEffect(kFirstAddEffectCommand);
         ASSERT_EQ(t.window->project().tracks[0]->effects.size(), 1u);
     },
     Heard::Echoed},
    {"ClipMovedLater", nullptr,
     [](ChangeRoutes& t) {
         ClipWindow& w = t.clipWindow();
         const QPoint to(t.timeline().width() - 20, w.y() + 5);  // near the end of the view: 4 s and more
         QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(103, 5));
         QTest::mouseMove(&w, QPoint(103, 6));
         QTest::mouseMove(&w, w.mapFrom(&t.timeline(), to));
         QTest::mouseRelease(&w, Qt::LeftButton, {}, w.mapFrom(&t.timeline(), to));
         ASSERT_GT(t.clip->start, 3000);
     },
     Heard::Silent},
    {"ClipTrimmedBeforeThePlayPosition", nullptr,
     [](ChangeRoutes& t) {
         ClipWindow& w = t.clipWindow();
         const int to = 3 + w.pixelWidth() / 100;  // 100 ms of the ten seconds stay
         t.dragInClip({w.width() - 1, w.height() / 2}, {to, w.height() / 2});
         ASSERT_LT(t.clip->audio.totalFrames(), 44100 / 5);
     },
     Heard::Silent},
    {"FadePointDraggedDown", pointsAtFullLevel,
     [](ChangeRoutes& t) {
         const QPoint point = t.firstPoint();
         t.dragInClip(point, {point.x(), t.clipWindow().height()});  // held at the bottom of the wave area
         ASSERT_LE(t.clip->fadePoints[0].levelLeft, -30);
     },
     Heard::Quieter},
    {"FadePointDeletedFromTheMenu", pointsSilent,
     [](ChangeRoutes& t) {
         t.hoverAt(t.firstPoint());
         t.runMenuItem(command::kDeleteFadePoint);
         ASSERT_EQ(t.clip->fadePoints.size(), 1u);
     },
     Heard::Louder},
    {"FadePointLoweredInItsDialog", pointsAtFullLevel,
     [](ChangeRoutes& t) {
         t.hoverAt(t.firstPoint());
         test::whenModal([](QWidget* modal) {
             auto* dialog = qobject_cast<FadePointDialog*>(modal);
             ASSERT_NE(dialog, nullptr);
             typeLevel(dialog->volume(), "-36");
             QTest::mouseClick(dialog->findChild<QPushButton*>("id1"), Qt::LeftButton);
         });
         t.runMenuItem(command::kEditFadePoint);
         ASSERT_EQ(t.clip->fadePoints[0].levelLeft, -36);
     },
     Heard::Quieter},
    {"FadePointAddedFromTheMenu", selectTheClip,
     [](ChangeRoutes& t) {
         // A right click at the foot of the wave area 200 ms into the clip, then the menu's item.
         ClipWindow& w = t.clipWindow();
         const QPoint at(w.envelopeFrame().xOf(200), w.height() - 4);
         QContextMenuEvent click(QContextMenuEvent::Mouse, at, w.mapToGlobal(at));
         QApplication::sendEvent(&w, &click);
         if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
         t.runMenuItem(command::kAddFadePoint);
         ASSERT_EQ(t.clip->fadePoints.size(), 1u);
     },
     Heard::Quieter},
    {"ClipLoadedFromTheCommandLine",
     [](ChangeRoutes& t) {
         t.clip->start = 20000;  // the tone waits far beyond the play position
         t.timeline().selectTrack(1);
     },
     [](ChangeRoutes& t) {
         t.window->handleArguments(
             {"sondel", t.session.synth("more.wav", "44100", "2", {"5", "square", "330", "vol", "0.5"})});
         ASSERT_EQ(t.window->project().clipCount(), 3);
     },
     Heard::Louder},
    {"ClipDeletedByKey", selectTheClip,
     [](ChangeRoutes& t) { QTest::keyClick(t.keys(), Qt::Key_Delete, Qt::ControlModifier); }, Heard::Silent},
    {"ClipDeletedFromTheMenu", selectTheClip, [](ChangeRoutes& t) { t.runMenuItem(command::kDeleteClip); },
     Heard::Silent},
    {"ClipDeletedByItsCloseButton", nullptr,
     [](ChangeRoutes& t) {
         QTest::mouseClick(t.clipWindow().findChild<QWidget*>(QStringLiteral("id400")), Qt::LeftButton);
     },
     Heard::Silent},
    {"TrackDeletedByKey", selectTrackOne,
     [](ChangeRoutes& t) { QTest::keyClick(t.keys(), Qt::Key_Delete, Qt::ShiftModifier); }, Heard::Silent},
    {"UndoneByKey", nullptr, [](ChangeRoutes& t) { QTest::keyClick(t.keys(), Qt::Key_Z, Qt::ControlModifier); },
     Heard::Silent},
};

INSTANTIATE_TEST_SUITE_P(Routes, ChangeRoutes, ::testing::ValuesIn(kRoutes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sondel::ui
