// The clip window driven offscreen: its painting, trims, lock, close and reload
// buttons, and editing fade points by mouse and dialog.
#include "ui/timeline/clip_window.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <filesystem>

#include "clip_fixture.h"
#include "recording_hosts.h"
#include "shell/settings_store.h"
#include "ui/controls/icon_button.h"
#include "ui/controls/ldb_edit.h"
#include "ui/dialogs/fade_point_dialog.h"
#include "ui/framework/modal_driver.h"

namespace sondel::ui {
namespace {

using sondel::test::RecordingPrompts;

QRgb pixel(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }
QRgb rgb(int r, int g, int b) { return qRgb(r, g, b) & 0xFFFFFF; }

// A loud first second (a square wave above half the internal full scale), then a silent one.
int32_t loudThenSilent(int32_t frame) { return frame < 44100 ? (frame % 2 ? 300000 : -300000) : 0; }

// "Tone" lies at 1000..3000 ms on track 0: its window is 256 × 148 at (302, 1), 250 pixels for 2000 ms,
// so x = t / 8 + 3 for t ms from its start; the envelope's 0 dB and pan 50 are at y 81.
class ClipWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        SettingsStore::setInt(settings::kSection, settings::kEnvelope, 0);
        SettingsStore::setBool(settings::kSection, settings::kWarnTrimClip, true);
        tone = &timeline.addClip("Tone", 1000, 2000, 0, loudThenSilent);
        timeline.show();
        timeline.mix.setPrompts(&prompts);
    }
    void TearDown() override {
        SettingsStore::setInt(settings::kSection, settings::kEnvelope, 0);
        SettingsStore::setBool(settings::kSection, settings::kWarnTrimClip, true);
    }

    ClipWindow& window() { return timeline.windowOf(*tone); }
    QImage shot() { return window().grab().toImage(); }
    void setPanView(bool pan) {
        SettingsStore::setInt(settings::kSection, settings::kEnvelope, pan ? 1 : 0);
        timeline.mix.repaintClips();
    }
    // Presses at from, moves to `to` and releases there.
    void drag(QPoint from, QPoint to) {
        hoverAt(from);
        QTest::mousePress(&window(), Qt::LeftButton, {}, from);
        QTest::mouseMove(&window(), (from + to) / 2);
        QTest::mouseMove(&window(), to);
        QTest::mouseRelease(&window(), Qt::LeftButton, {}, to);
    }
    // The mouse comes to rest at `at` from somewhere else.
    void hoverAt(QPoint at) {
        QTest::mouseMove(&window(), at + QPoint(20, 20));
        QTest::mouseMove(&window(), at);
    }
    void click(QPoint at) {
        hoverAt(at);
        QTest::mouseClick(&window(), Qt::LeftButton, {}, at);
    }
    IconButton* button(int id) { return window().findChild<IconButton*>(QStringLiteral("id%1").arg(id)); }

    test::ClipTimeline timeline;
    RecordingPrompts prompts;
    Clip* tone = nullptr;
};

TEST_F(ClipWindowTest, PaintsTheWaveColumnsOfTheAudio) {
    const QImage image = shot();
    const QRgb background = rgb(196, 212, 238), wave = rgb(63, 130, 217);
    EXPECT_EQ(window().peakCache().size(), 250u);
    EXPECT_EQ(pixel(image, 50, 17), background);  // a full column reaches 63 rows from the centre, 81
    EXPECT_EQ(pixel(image, 50, 18), wave);
    EXPECT_EQ(pixel(image, 50, 144), wave);
    EXPECT_EQ(pixel(image, 200, 30), background);  // the silent second
    EXPECT_EQ(pixel(image, 200, 82), background);
    EXPECT_EQ(pixel(image, 200, 81), rgb(0, 0, 0));       // the envelope's neutral line
    EXPECT_EQ(pixel(image, 1, 100), rgb(150, 158, 170));  // the inactive frame

    timeline.mix.selectClip(tone, false);
    timeline.mix.setSelection(1400, 1800);  // x 53 .. 103
    timeline.mix.setCursor(2600);           // x 203
    const QImage selected = shot();
    EXPECT_EQ(pixel(selected, 1, 100), rgb(54, 110, 178));
    EXPECT_EQ(pixel(selected, 80, 30), rgb(115, 235, 115));  // the clip's "Selected Wave"
    EXPECT_EQ(pixel(selected, 200, 30), background);
    EXPECT_EQ(pixel(selected, 80, 81), rgb(255, 255, 17));  // the selected clip's envelope
    int cursorDots = 0;
    for (int y = 0; y < 148; ++y) cursorDots += pixel(selected, 203, y) == rgb(255, 255, 17);
    EXPECT_GT(cursorDots, 60);  // the clip's "Cursor", dotted

    timeline.mix.setSelection(0, 0);
    window().setMutedTrack(true);
    const QImage muted = shot();
    EXPECT_EQ(pixel(muted, 50, 30), rgb(200, 200, 200));
    EXPECT_EQ(pixel(muted, 200, 30), rgb(134, 134, 134));
}

TEST_F(ClipWindowTest, PunchMarksAndGroupHandles) {
    tone->punchInSet = true;
    tone->punchIn = 1800;  // x 103
    window().setMultiSelected(true);
    const QImage image = shot();
    EXPECT_EQ(pixel(image, 103, 60), rgb(0, 0, 0));
    EXPECT_EQ(pixel(image, 103, 140), rgb(0, 0, 0));  // inside the foot triangle
    EXPECT_EQ(pixel(image, 0, 0), rgb(0, 0, 0));      // a handle's frame in the corner
    EXPECT_EQ(button(400)->geometry(), QRect(232, 1, 17, 15));
}

// An edit of the clip's audio made elsewhere (a punch-in) shows when the timeline repaints its clips.
TEST_F(ClipWindowTest, AnEditOfTheAudioShowsAtTheNextRepaint) {
    const QRgb background = rgb(196, 212, 238), wave = rgb(63, 130, 217);
    EXPECT_EQ(pixel(shot(), 50, 30), wave);
    deleteRange(tone->audio, 0, 44100);
    insertSilence(tone->audio, 44100, 0);
    timeline.mix.repaintClips();
    EXPECT_EQ(pixel(shot(), 50, 30), background);
}

// Deep in a clip only the part of the window around the timeline exists, so the summary and the pictures
// stay as small as the timeline, and it shows the frames at their times: 20 ms over 1024 pixels around
// the end of the loud second.
TEST_F(ClipWindowTest, ADeepZoomKeepsTheWindowAndItsCachesToTheTimelineAndDrawsInPlace) {
    timeline.mix.setView(1990, 2010);
    QCoreApplication::processEvents();
    EXPECT_EQ(window().pixelWidth(), 102400);
    EXPECT_LE(window().width(), 1204 + 128);
    EXPECT_EQ(window().geometry().x() - window().hiddenLeft(), 180 - 50688 - 3);  // where the whole would start
    QImage image = shot();
    EXPECT_LE(window().waveCacheSize().width(), window().width());
    EXPECT_LE(window().peakCache().size(), static_cast<size_t>(window().width()));
    const QRgb background = rgb(196, 212, 238), wave = rgb(63, 130, 217);
    const int timelineX = window().mapFromParent(QPoint(180, 0)).x();
    EXPECT_EQ(pixel(image, timelineX + 500, 30), wave);           // 2000 ms at x 180 + 512: the loud frames end
    EXPECT_EQ(pixel(image, timelineX + 530, 30), background);     // and silence follows
    EXPECT_NE(pixel(image, timelineX, 100), rgb(150, 158, 170));  // no frame where the window is cut
    drag({1, 80}, {timelineX + 512, 80});                         // the cut side is no edge: a press there selects
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(timeline.mix.selectionEnd(), 2000);
    timeline.mix.setView(1000, 1020);  // the clip's start: its frame and caption show
    QCoreApplication::processEvents();
    image = shot();
    EXPECT_EQ(window().hiddenLeft(), 0);
    EXPECT_EQ(pixel(image, 1, 100), rgb(150, 158, 170));
    EXPECT_EQ(pixel(image, 600, 30), wave);
    EXPECT_LE(window().waveCacheSize().width(), window().width());
}

struct TrimCase {
    const char* name;
    QPoint press, release;
    int32_t framesLeft;
    int widthAfter;  // the window once the rows are placed again
};

class ClipWindowTrim : public ClipWindowTest, public ::testing::WithParamInterface<TrimCase> {};

TEST_P(ClipWindowTrim, AnEdgeDraggedInsideCutsTheAudioAndKeepsTheStart) {
    const TrimCase& c = GetParam();
    tone->fadePoints = {{FadePoint::kVolume, 1500, -6, -6}};
    QSignalSpy changes(&timeline.mix, &MixWindow::projectChanged);
    hoverAt(c.press);
    QTest::mousePress(&window(), Qt::LeftButton, {}, c.press);
    QTest::mouseMove(&window(), c.release);
    int trimDots = 0;  // the trim line follows the mouse
    const QImage during = shot();
    for (int y = 0; y < 148; ++y) trimDots += pixel(during, c.release.x(), y) == rgb(255, 255, 255);
    EXPECT_GT(trimDots, 40);
    QTest::mouseRelease(&window(), Qt::LeftButton, {}, c.release);

    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "Are you sure you want to trim the selected region?");
    EXPECT_EQ(prompts.shown[0].title, "Confirm trim operation");
    EXPECT_EQ(tone->audio.totalFrames(), c.framesLeft);
    EXPECT_EQ(tone->start, 1000);
    EXPECT_EQ(tone->fadePoints[0].time, 1500);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].value<Change>(), Change::ClipTrimmed);
    QCoreApplication::processEvents();
    EXPECT_EQ(window().width(), c.widthAfter);
    EXPECT_EQ(window().peakCache().size(), static_cast<size_t>(c.widthAfter - 6));
}

// Left: x 128 is 1000 ms into the clip, so its first second goes; right: x 203 keeps 1600 ms.
INSTANTIATE_TEST_SUITE_P(Edges, ClipWindowTrim,
                         ::testing::Values(TrimCase{"Left", {1, 80}, {128, 80}, 44100, 131},
                                           TrimCase{"Right", {255, 80}, {203, 80}, 70560, 206}),
                         [](const auto& info) { return std::string(info.param.name); });

// Answers the trim question with the check box ticked.
class CheckingPrompts : public RecordingPrompts {
public:
    using RecordingPrompts::RecordingPrompts;
    bool askWithCheck(const std::string& text, const std::string& title, const std::string& check,
                      bool& checked) override {
        checkText = check;
        checked = true;
        return RecordingPrompts::askWithCheck(text, title, check, checked);
    }
    std::string checkText;
};

TEST_F(ClipWindowTest, ARefusedOrOutsideTrimChangesNothing) {
    QSignalSpy changes(&timeline.mix, &MixWindow::projectChanged);
    RecordingPrompts no(false);
    timeline.mix.setPrompts(&no);
    drag({1, 80}, {128, 80});
    EXPECT_EQ(no.shown.size(), 1u);
    drag({255, 80}, {255, 80});  // released on the edge itself
    drag({1, 80}, {1, 80});
    EXPECT_EQ(no.shown.size(), 1u);
    EXPECT_EQ(tone->audio.totalFrames(), 88200);
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(ClipWindowTest, TheTrimQuestionCanBeTurnedOff) {
    CheckingPrompts ticking;
    timeline.mix.setPrompts(&ticking);
    drag({255, 80}, {203, 80});
    EXPECT_EQ(ticking.checkText, "Please do not show this message again.");
    EXPECT_FALSE(SettingsStore::getBool(settings::kSection, settings::kWarnTrimClip, true));
    QCoreApplication::processEvents();
    drag({window().width() - 1, 80}, {103, 80});  // now not asked: 800 ms stay
    EXPECT_EQ(ticking.shown.size(), 1u);
    EXPECT_EQ(tone->audio.totalFrames(), 35280);
}

TEST_F(ClipWindowTest, TheLockButtonKeepsTheClipInPlace) {
    QSignalSpy changed(&timeline.mix, &MixWindow::projectChanged);
    IconButton* lock = button(402);
    EXPECT_EQ(lock->toolTip(), "Lock/ Unlock this clip");
    QTest::mouseClick(lock, Qt::LeftButton);
    EXPECT_TRUE(tone->locked);
    EXPECT_TRUE(lock->pressedLook());
    EXPECT_EQ(lock->toolTip(), "Unlock");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<Change>(), Change::ClipLocked);

    drag({103, 5}, {180, 8});
    drag({103, 5}, {180, 8});
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[0].text, "This clip has been locked. Please unlock before moving it.");
    EXPECT_EQ(tone->start, 1000);
    EXPECT_EQ(changed.count(), 1);  // no move

    QTest::mouseClick(lock, Qt::LeftButton);
    EXPECT_FALSE(tone->locked);
    EXPECT_FALSE(lock->pressedLook());
    EXPECT_EQ(lock->toolTip(), "Lock");
    tone->locked = true;  // the lock command, then its repaint
    timeline.mix.repaintClips();
    EXPECT_TRUE(lock->pressedLook());
}

TEST_F(ClipWindowTest, CloseAndReloadButtonsAskTheMainWindow) {
    QSignalSpy deleteRequest(&timeline.mix, &MixWindow::deleteClipRequest);
    QSignalSpy reloadRequest(&timeline.mix, &MixWindow::reloadClipRequest);
    EXPECT_EQ(button(400)->toolTip(), "Close");
    QTest::mouseClick(button(400), Qt::LeftButton);
    ASSERT_EQ(deleteRequest.count(), 1);
    EXPECT_EQ(deleteRequest[0][0].value<Clip*>(), tone);

    IconButton* reload = button(401);
    EXPECT_FALSE(reload->isVisibleTo(&window()));
    timeline.mix.setSourceModified(*tone, true);
    EXPECT_TRUE(reload->isVisibleTo(&window()));
    EXPECT_EQ(reload->geometry(), QRect(2, 130, 17, 13));
    EXPECT_EQ(reload->toolTip(), "This clip may has been modified from outside, click here to reload.");
    QTest::mouseClick(reload, Qt::LeftButton);
    ASSERT_EQ(reloadRequest.count(), 1);
    EXPECT_EQ(reloadRequest[0][0].value<Clip*>(), tone);

    // The edited file came back silent: clearing the flag draws it anew.
    EXPECT_EQ(pixel(shot(), 50, 30), rgb(63, 130, 217));
    tone->audio = test::storeAudio(88200, [](int32_t) { return 0; });
    timeline.mix.setSourceModified(*tone, false);
    EXPECT_FALSE(reload->isVisibleTo(&window()));
    EXPECT_EQ(pixel(shot(), 50, 30), rgb(196, 212, 238));
}

TEST_F(ClipWindowTest, AClickOnTheLineAddsAPointAndAClickBesideItOnlySelects) {
    QSignalSpy changed(&timeline.mix, &MixWindow::projectChanged);
    click({101, 90});  // 9 pixels below the line
    EXPECT_TRUE(tone->fadePoints.empty());
    EXPECT_EQ(changed.count(), 0);
    click({101, 83});
    ASSERT_EQ(tone->fadePoints.size(), 1u);
    EXPECT_EQ(tone->fadePoints[0], (FadePoint{FadePoint::kVolume, 784, 0, 0}));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<Change>(), Change::FadePointAdded);
    EXPECT_EQ(timeline.mix.cursor(), 1784);  // the press set the cursor too

    setPanView(true);
    click({151, 82});
    ASSERT_EQ(tone->fadePoints.size(), 2u);
    EXPECT_EQ(tone->fadePoints[1].kind, FadePoint::kPan);
    EXPECT_EQ(tone->fadePoints[1].time, 1184);
    EXPECT_EQ(volumePanFromLevels(tone->fadePoints[1].levelLeft, tone->fadePoints[1].levelRight), (VolumePan{0, 50}));
}

TEST_F(ClipWindowTest, HoveringAPointShowsItsValueAndTime) {
    tone->fadePoints = {{FadePoint::kVolume, 784, -6, -6}};  // x 101, y 113
    timeline.mix.selectClip(tone, false);
    hoverAt({104, 110});
    EXPECT_EQ(window().hoverPointIndex(), 0);
    EXPECT_EQ(timeline.mix.hoverPointIndex(), 0);
    EXPECT_TRUE(timeline.mix.tipShown());
    EXPECT_EQ(timeline.mix.tipText(), "(-6dB, 0:00:01.81)");  // x 406 of the timeline: 1808 ms
    QEvent leave(QEvent::Leave);  // to a menu opened over the point: the tip goes, the point stays hovered
    QCoreApplication::sendEvent(&window(), &leave);
    EXPECT_FALSE(timeline.mix.tipShown());
    EXPECT_EQ(window().hoverPointIndex(), 0);
    hoverAt({104, 110});
    QTest::mouseMove(&window(), {120, 110});
    EXPECT_EQ(window().hoverPointIndex(), -1);
    EXPECT_FALSE(timeline.mix.tipShown());

    setPanView(true);  // the volume point is not shown in the pan view
    hoverAt({101, 113});
    EXPECT_EQ(window().hoverPointIndex(), -1);
}

struct PointDrag {
    const char* name;
    bool panView;
    QPoint to;
    FadePoint result;
    const char* tip;
};

class ClipWindowPointDrag : public ClipWindowTest, public ::testing::WithParamInterface<PointDrag> {};

TEST_P(ClipWindowPointDrag, MovesThePointWithinTheWaveArea) {
    const PointDrag& c = GetParam();
    setPanView(c.panView);
    FadePoint start{c.panView ? FadePoint::kPan : FadePoint::kVolume, 784, 0, 0};
    tone->fadePoints = {start, {FadePoint::kVolume, 1584, -6, -6}};  // the second at x 201, y 113
    QSignalSpy ended(&timeline.mix, &MixWindow::projectChanged);
    hoverAt({101, 81});
    QTest::mousePress(&window(), Qt::LeftButton, {}, {101, 81});
    EXPECT_EQ(timeline.mix.selectedClip(), tone);
    QTest::mouseMove(&window(), c.to);
    EXPECT_EQ(timeline.mix.tipText(), c.tip);
    QTest::mouseRelease(&window(), Qt::LeftButton, {}, c.to);
    EXPECT_NE(std::find(tone->fadePoints.begin(), tone->fadePoints.end(), c.result), tone->fadePoints.end());
    ASSERT_EQ(ended.count(), 1);
    EXPECT_EQ(ended[0][0].value<Change>(), Change::FadePointMoved);
    EXPECT_FALSE(timeline.mix.tipShown());
    EXPECT_EQ(window().hoverPointIndex(), -1);
}

FadePoint panned(int32_t time, int pan) {
    FadePoint p{FadePoint::kPan, time, 0, 0};
    setVolumePan(p, 0, pan);
    return p;
}

// x 53 is 400 ms; the later volume point holds a volume point at 195 (1536 ms), but not a pan point.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipWindowPointDrag,
    ::testing::Values(
        PointDrag{"ToTheBottom", false, {53, 400}, {FadePoint::kVolume, 400, -127, -127}, "(--dB, 0:00:01.40)"},
        PointDrag{"ToTheTop", false, {53, -30}, {FadePoint::kVolume, 400, 12, 12}, "(12dB, 0:00:01.40)"},
        PointDrag{"PastTheNextPoint", false, {240, 81}, {FadePoint::kVolume, 1536, 0, 0}, "(0dB, 0:00:02.54)"},
        PointDrag{"PanToTheRight", true, {240, 145}, panned(1896, 100), "(100%, 0:00:02.90)"},
        PointDrag{"PanToTheLeft", true, {1, 1}, panned(0, 0), "(0%, 0:00:01.00)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClipWindowTest, DeletingNeedsThePointUnderTheMouse) {
    tone->fadePoints = {{FadePoint::kVolume, 784, 0, 0}, {FadePoint::kVolume, 1584, -6, -6}};
    timeline.mix.selectClip(tone, false);
    hoverAt({150, 120});
    EXPECT_FALSE(timeline.mix.deleteHoveredFadePoint());
    hoverAt({201, 113});
    EXPECT_TRUE(timeline.mix.deleteHoveredFadePoint());
    EXPECT_EQ(tone->fadePoints, (std::vector<FadePoint>{{FadePoint::kVolume, 784, 0, 0}}));
    EXPECT_FALSE(timeline.mix.deleteHoveredFadePoint());  // the hover went with the point
}

TEST_F(ClipWindowTest, AddFadePointUsesTheLastRightClick) {
    timeline.mix.selectClip(tone, false);
    QSignalSpy menu(&timeline.mix, &MixWindow::clipContextMenuRequested);
    const QPoint at(101, 113);
    QContextMenuEvent right(QContextMenuEvent::Mouse, at, window().mapToGlobal(at));
    QCoreApplication::sendEvent(&window(), &right);
    EXPECT_EQ(menu.count(), 1);
    EXPECT_TRUE(timeline.mix.addFadePointAtContextPoint());
    EXPECT_EQ(tone->fadePoints, (std::vector<FadePoint>{{FadePoint::kVolume, 784, -6, -6}}));
}

struct DialogEdit {
    const char* name;
    FadePoint point;
    const char* typed;  // into the level edit, or null
    int pan;            // the trackbar's new position, or -1
    FadePoint result;
};

class FadePointDialogEdit : public ClipWindowTest, public ::testing::WithParamInterface<DialogEdit> {};

TEST_P(FadePointDialogEdit, OkSetsTheLevelsWithinTheSliderRange) {
    const DialogEdit& c = GetParam();
    tone->fadePoints = {c.point};
    timeline.mix.selectClip(tone, false);
    if (c.point.kind == FadePoint::kPan) setPanView(true);
    hoverAt({window().envelopeFrame().xOf(c.point.time), pointY(window().envelopeFrame(), c.point)});
    ASSERT_EQ(timeline.mix.hoverPointIndex(), 0);
    QString title, name;
    test::whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<FadePointDialog*>(modal);
        title = dialog->windowTitle();
        name = dialog->findChild<QLineEdit*>("id80")->text();
        if (c.typed) {
            QLineEdit* edit = dialog->volume()->edit();
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, c.typed);
        }
        if (c.pan >= 0) dialog->pan()->setValue(c.pan);
        QTest::mouseClick(dialog->findChild<QPushButton*>("id1"), Qt::LeftButton);
    });
    EXPECT_EQ(timeline.mix.editHoveredFadePoint(), !(c.result == c.point));
    EXPECT_EQ(title, "Edit Fade Point");
    EXPECT_EQ(name, "Tone@0:00:00.78");
    EXPECT_EQ(tone->fadePoints[0], c.result);
}

FadePoint volumePan(int32_t kind, int volume, int pan) {
    FadePoint p{kind, 784, 0, 0};
    setVolumePan(p, volume, pan);
    return p;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FadePointDialogEdit,
    ::testing::Values(
        DialogEdit{"Typed", {FadePoint::kVolume, 784, 0, 0}, "-9", -1, {FadePoint::kVolume, 784, -9, -9}},
        DialogEdit{"TooLowTyped", {FadePoint::kVolume, 784, 0, 0}, "-200", -1, {FadePoint::kVolume, 784, -36, -36}},
        DialogEdit{"TooHighTyped", {FadePoint::kVolume, 784, 0, 0}, "50", -1, {FadePoint::kVolume, 784, 12, 12}},
        DialogEdit{"Panned", {FadePoint::kVolume, 784, -6, -6}, nullptr, 100, volumePan(FadePoint::kVolume, -6, 100)},
        DialogEdit{"PanPointToCentreKeepsItsKind",
                   volumePan(FadePoint::kPan, 0, 80),
                   nullptr,
                   50,
                   {FadePoint::kPan, 784, 0, 0}},
        DialogEdit{"SilenceUntouched",
                   {FadePoint::kVolume, 784, -127, -127},
                   nullptr,
                   -1,
                   {FadePoint::kVolume, 784, -127, -127}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClipWindowTest, CancelLeavesThePointAsItWas) {
    tone->fadePoints = {{FadePoint::kVolume, 784, -6, -6}};
    timeline.mix.selectClip(tone, false);
    hoverAt({101, 113});
    test::whenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<FadePointDialog*>(modal);
        dialog->volume()->setLevel(6);
        dialog->pan()->setValue(0);
        QTest::mouseClick(dialog->findChild<QPushButton*>("id2"), Qt::LeftButton);
    });
    EXPECT_FALSE(timeline.mix.editHoveredFadePoint());
    EXPECT_EQ(tone->fadePoints[0], (FadePoint{FadePoint::kVolume, 784, -6, -6}));
}

TEST_F(ClipWindowTest, TheTooltipGoesWithTheEditAndShowsTheNewValueNextTime) {
    tone->fadePoints = {{FadePoint::kVolume, 784, 0, 0}};
    timeline.mix.selectClip(tone, false);
    hoverAt({101, 81});
    ASSERT_TRUE(timeline.mix.tipShown());
    EXPECT_TRUE(timeline.mix.tipText().startsWith("(0dB, ")) << timeline.mix.tipText().toStdString();
    // The user opens the context menu over the point and chooses the edit there. The menu holds the
    // pointer meanwhile, so the clip window hears of no leave (as under X11's pointer grab).
    struct NoLeave : QObject {
        bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Leave; }
    } noLeave;
    window().installEventFilter(&noLeave);
    QMenu menu;
    QAction* item = menu.addAction("Edit Fade Point Volume/Pan");
    bool edited = false;
    QObject::connect(item, &QAction::triggered, [&] { edited = timeline.mix.editHoveredFadePoint(); });
    menu.popup(window().mapToGlobal(QPoint(101, 81)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    test::whenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<FadePointDialog*>(modal);
        dialog->volume()->setLevel(-9);
        emit dialog->volume()->changed();
        QTest::mouseClick(dialog->findChild<QPushButton*>("id1"), Qt::LeftButton);
    });
    const QPoint onItem = menu.actionGeometry(item).center();
    QTest::mouseMove(&menu, onItem);
    QTest::mouseClick(&menu, Qt::LeftButton, {}, onItem);
    window().removeEventFilter(&noLeave);
    ASSERT_TRUE(edited);
    EXPECT_FALSE(timeline.mix.tipShown()) << timeline.mix.tipText().toStdString();
    hoverAt({101, pointY(window().envelopeFrame(), tone->fadePoints[0])});
    ASSERT_TRUE(timeline.mix.tipShown());
    EXPECT_TRUE(timeline.mix.tipText().startsWith("(-9dB, ")) << timeline.mix.tipText().toStdString();
}

}  // namespace
}  // namespace sondel::ui
