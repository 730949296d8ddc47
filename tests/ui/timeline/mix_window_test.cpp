// The timeline widget driven offscreen: layout, mouse selection, clip moves, zoom, scrolling, painting.
#include "ui/timeline/mix_window.h"

#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QImage>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTest>

#include "recording_hosts.h"
#include "ui/timeline/clip_window.h"
#include "ui/timeline/track_header.h"

namespace sondel::ui {
namespace {

constexpr int kRate = 44100;

// Six tracks in 1204 × 900 pixels: rows of 148 (pitch 150), 1024 pixels for an 8192 ms timeline, so
// one pixel is 8 ms and time t sits at x = 180 + t / 8, without rounding. "Drums" lies at 1000..3000 ms
// on track 0 (x 305..555), "Bass" at 3000..5000 ms on track 1 (x 555..805).
class MixWindowTest : public ::testing::Test {
protected:
    // The window is sized before the length is set: 1204 pixels less the 180 of the headers leave
    // 1024, and 8192 ms over them give the 8 ms per pixel that every expected x relies on. Setting
    // the length last also settles that scale after the clips are in.
    void SetUp() override {
        for (int i = 0; i < 6; ++i) project.addTrack();
        drums = &addClip("Drums", 1000, 2000, 0);
        bass = &addClip("Bass", 3000, 2000, 1);
        mix.rebuildWindows(project);
        mix.resize(1204, 900);
        mix.show();
        mix.setMixLength(8192);
    }

    // Puts silence on a track, since the tests need only a clip's length and place. The fixture
    // keeps the address of the returned clip while more clips are added, so the project must not
    // move its clips in memory.
    Clip& addClip(const std::string& name, int32_t start, int32_t ms, int track) {
        ClipAudio audio;
        audio.sampleRate = kRate;
        // The product is formed before the division, so whole milliseconds lose nothing early:
        // 2000 * 44100 / 1000 = 88200 samples. In 32-bit arithmetic this holds up to about 48
        // seconds; the tests stay at 4 seconds or less.
        audio.segments.push_back(AudioSegment::silence(ms * kRate / 1000));
        return project.addClipFromAudio(audio, name, start, track);
    }

    ClipWindow& windowOf(const Clip& clip) { return *mix.findClipWindow(clip); }

    // Grabs a clip by its caption at (103, 5), drags it until the mouse is at `to` in the timeline and
    // lets go there.
    void dragClip(const Clip& clip, QPoint to, Qt::KeyboardModifiers releaseModifiers = {}) {
        // The target is mapped into the clip window's coordinates twice, because the window may
        // have followed the mouse after the first move and the same timeline point then has other
        // local coordinates. The one-pixel move comes first so that the drag begins at the grip,
        // before the long jump.
        ClipWindow& w = windowOf(clip);
        QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(103, 5));
        QTest::mouseMove(&w, QPoint(103, 6));
        QTest::mouseMove(&w, w.mapFrom(&mix, to));
        QTest::mouseRelease(&w, Qt::LeftButton, releaseModifiers, w.mapFrom(&mix, to));
    }

    Project project;
    // Declared after the project and so destroyed before it; the timeline never outlives the clips
    // and tracks it shows.
    MixWindow mix;
    // Borrowed from the project: once a test removes the clip or clears the project, this pointer
    // must not be followed.
    Clip* drums = nullptr;
    Clip* bass = nullptr;
};

TEST_F(MixWindowTest, RebuildMakesHeadersAndClipWindowsInTheirRows) {
    EXPECT_EQ(mix.objectName(), "id103");
    ASSERT_EQ(mix.trackCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(mix.trackHeaderAt(i)->objectName(), QString("id%1").arg(500 + i));
        EXPECT_EQ(project.tracks[i]->name, "Untitled Track");
    }
    EXPECT_EQ(mix.trackHeaderAt(2)->geometry(), QRect(0, 300, 180, 148));
    EXPECT_EQ(windowOf(*drums).objectName(), "id200");
    EXPECT_EQ(windowOf(*bass).objectName(), "id201");
    // A clip window reaches 3 pixels past the clip on both sides and starts one pixel below its
    // row's top. Drums begins at 180 + 1000 / 8 = 305, so the window is at 302 and is 250 + 6
    // pixels wide.
    EXPECT_EQ(windowOf(*drums).geometry(), QRect(302, 1, 256, 148));
    EXPECT_EQ(windowOf(*bass).geometry(), QRect(552, 151, 256, 148));
    EXPECT_EQ(windowOf(*drums).pixelWidth(), 250);
    EXPECT_EQ(mix.trackHeaderAt(6), nullptr);
}

// After the first rebuild the timeline follows the project by itself: adding and removing tracks
// or clips needs no further call here. The steps build on each other, so the expected counts and
// rows depend on their order.
TEST_F(MixWindowTest, ProjectChangesReachTheTimeline) {
    project.addTrack();
    ASSERT_EQ(mix.trackCount(), 7);
    EXPECT_EQ(mix.trackHeaderAt(6)->objectName(), "id506");

    Clip& keys = addClip("Keys", 2000, 1000, 2);
    EXPECT_EQ(windowOf(keys).objectName(), "id202");
    // 2000 ms lies at 430, less 3; 1000 ms are 125 pixels, plus 6; row 2 starts at 300, plus 1.
    EXPECT_EQ(windowOf(keys).geometry(), QRect(427, 301, 131, 148));

    // Selected first, so that the removal has a selection to drop; otherwise the timeline would
    // keep pointing at a clip that is gone.
    mix.selectClip(drums, false);
    project.removeClip(*drums);
    EXPECT_EQ(mix.selectedClip(), nullptr);
    EXPECT_EQ(mix.clipWindows().size(), 2u);

    project.removeTrack(0);  // the clips are in their new rows at once
    EXPECT_EQ(mix.trackCount(), 6);
    EXPECT_EQ(windowOf(*bass).geometry().y(), 1);  // now on track 0
    EXPECT_EQ(windowOf(keys).geometry().y(), 151);

    // One index below the range and one equal to the count: both must leave the headers as they
    // are.
    mix.removeTrackHeader(-1);
    mix.removeTrackHeader(6);
    EXPECT_EQ(mix.trackCount(), 6);

    // Clearing tells the timeline nothing: it is rebuilt at once, before its windows are used again.
    project.clear();
    mix.rebuildWindows(project);
    project.addTrack();
    project.addTrack();
    EXPECT_EQ(mix.trackCount(), 2);
    // Numbering starts again at 500 after a rebuild, although seven headers had been made before.
    EXPECT_EQ(mix.trackHeaderAt(1)->objectName(), "id501");
    EXPECT_TRUE(mix.clipWindows().empty());
}

// Both directions must give the same ordered range of 1000 to 3000 ms; only the cursor differs, as
// it ends where the button is released.
struct SelectionDrag {
    int pressX, releaseX;
    int32_t cursor;
};

class MixWindowSelection : public MixWindowTest, public ::testing::WithParamInterface<SelectionDrag> {};

TEST_P(MixWindowSelection, PressAndDragSelectsATimeRange) {
    const SelectionDrag& c = GetParam();
    // Both kinds of selection are set before the spies exist, so the single change counted below
    // comes from the press alone.
    mix.selectClip(bass, false);
    windowOf(*drums).setMultiSelected(true);
    QSignalSpy selectionChanged(&mix, &MixWindow::selectionChanged);
    QSignalSpy cursorMoved(&mix, &MixWindow::cursorMoved);
    QSignalSpy clipSelectionChanged(&mix, &MixWindow::clipSelectionChanged);

    // y 460 is in row 3 (460 / 150), where there is no clip, so the timeline itself gets the mouse
    // and not a clip window.
    QTest::mousePress(&mix, Qt::LeftButton, {}, QPoint(c.pressX, 460));
    EXPECT_EQ(mix.selectedTrack(), 3);
    EXPECT_EQ(mix.selectedClip(), nullptr);
    EXPECT_EQ(clipSelectionChanged.count(), 1);
    EXPECT_FALSE(windowOf(*drums).multiSelected());
    QTest::mouseMove(&mix, QPoint((c.pressX + c.releaseX) / 2, 460));
    QTest::mouseMove(&mix, QPoint(c.releaseX, 460));
    // Each of the two moves reports the range, while the cursor stays put until the release.
    EXPECT_EQ(selectionChanged.count(), 2);
    EXPECT_EQ(cursorMoved.count(), 0);
    QTest::mouseRelease(&mix, Qt::LeftButton, {}, QPoint(c.releaseX, 460));

    EXPECT_EQ(mix.selectionStart(), 1000);
    EXPECT_EQ(mix.selectionEnd(), 3000);
    EXPECT_EQ(mix.cursor(), c.cursor);
    EXPECT_EQ(cursorMoved.count(), 1);
    // Clip windows hold their own copy of range and cursor, so the timeline has to pass both on to
    // each of them, including clips on other tracks.
    for (ClipWindow* w : mix.clipWindows()) {
        EXPECT_EQ(w->selectionStartMs(), 1000);
        EXPECT_EQ(w->selectionEndMs(), 3000);
        EXPECT_EQ(w->cursorMs(), c.cursor);
    }
}

INSTANTIATE_TEST_SUITE_P(Directions, MixWindowSelection,
                         ::testing::Values(SelectionDrag{305, 555, 3000}, SelectionDrag{555, 305, 1000}));

TEST_F(MixWindowTest, AClickWithoutDragSetsOnlyTheCursor) {
    // A range set beforehand shows that the click collapses it: both ends go to (930 - 180) * 8 =
    // 6000 ms.
    mix.setSelection(100, 200);
    QTest::mouseClick(&mix, Qt::LeftButton, {}, QPoint(930, 460));
    EXPECT_EQ(mix.cursor(), 6000);
    EXPECT_EQ(mix.selectionStart(), 6000);
    EXPECT_EQ(mix.selectionEnd(), 6000);
}

TEST_F(MixWindowTest, MovingAClipChangesItsTimeAndTrack) {
    QSignalSpy clipSelectionChanged(&mix, &MixWindow::clipSelectionChanged);
    QSignalSpy projectChanged(&mix, &MixWindow::projectChanged);
    QSignalSpy addTrackRequest(&mix, &MixWindow::addTrackRequest);
    // The target track is muted so that the window must take up its new track's state. The
    // punch-in is absolute time and has to travel with the clip: 1500 plus the 3000 ms of the
    // move.
    project.tracks[2]->mute = true;
    drums->punchInSet = true;
    drums->punchIn = 1500;

    dragClip(*drums, QPoint(783, 310));  // window left at 783 − 103 = 680 → 4000 ms; centre 384 → row 2

    EXPECT_EQ(mix.selectedClip(), drums);
    EXPECT_EQ(clipSelectionChanged.count(), 1);
    EXPECT_EQ(drums->start, 4000);
    EXPECT_EQ(drums->trackNumber, 2);
    EXPECT_EQ(drums->punchIn, 4500);
    EXPECT_TRUE(windowOf(*drums).mutedTrack());
    ASSERT_EQ(projectChanged.count(), 1);  // one move, told once
    EXPECT_EQ(projectChanged[0][0].value<Change>(), Change::ClipMoved);
    EXPECT_EQ(addTrackRequest.count(), 0);
    EXPECT_FALSE(mix.movingClip());
    // The drop leaves the window's left edge at 680, which is read as the new start; the layout
    // then places the window 3 pixels before that, at 677.
    EXPECT_EQ(windowOf(*drums).geometry(), QRect(677, 301, 256, 148));
    EXPECT_EQ(bass->start, 3000);
}

TEST_F(MixWindowTest, AClipDroppedBelowTheLastTrackLandsOnANewTrack) {
    // The timeline only asks for a track. The slot runs directly within the signal, so track 6
    // exists by the time the drop continues and can take the clip.
    QObject::connect(&mix, &MixWindow::addTrackRequest, [&] { project.addTrack(); });
    QSignalSpy addTrackRequest(&mix, &MixWindow::addTrackRequest);
    dragClip(*drums, QPoint(783, 850));  // centre 924: below the rows
    EXPECT_EQ(addTrackRequest.count(), 1);
    EXPECT_EQ(drums->trackNumber, 6);
    EXPECT_EQ(mix.trackCount(), 7);
}

TEST_F(MixWindowTest, AClipDroppedPastTheRightEdgeLengthensTheTimeline) {
    dragClip(*drums, QPoint(1150, 10));  // left at 1047 → 6936 ms, its window ends past 1204
    EXPECT_EQ(drums->start, 6936);
    // The clip ends at 8936 ms, past the 8192 of the timeline; the new length adds 200 ms of room
    // after that end.
    EXPECT_EQ(mix.mixLength(), 6936 + 2000 + 200);
}

TEST_F(MixWindowTest, AClipStopsAtTheStartOfTheTimeArea) {
    // With the view starting at 500 ms, stopping at the edge of the time area differs from
    // stopping at time zero. The drag would put the window's left at 150 - 103 = 47, under the
    // headers.
    mix.setView(500, 8192);
    dragClip(*drums, QPoint(150, 10));
    EXPECT_EQ(drums->start, 500);
    EXPECT_EQ(drums->trackNumber, 0);
}

TEST_F(MixWindowTest, GroupedClipsMoveTogether) {
    // A locked member is put in the group to show that it stays behind without holding back the
    // others. Bass arrives at 6000 ms on the same track, just where this clip ends.
    Clip& locked = addClip("Locked", 5000, 1000, 3);
    locked.locked = true;
    mix.setMixLength(8192);  // inserting it lengthened the timeline
    QTest::mouseClick(&windowOf(*drums), Qt::LeftButton, {}, QPoint(103, 5));
    QTest::mouseClick(&windowOf(*bass), Qt::LeftButton, Qt::ControlModifier, QPoint(50, 5));
    QTest::mouseClick(&windowOf(locked), Qt::LeftButton, Qt::ShiftModifier, QPoint(50, 5));
    EXPECT_TRUE(windowOf(*bass).multiSelected());
    EXPECT_EQ(mix.selectedClip(), drums);

    EXPECT_TRUE(windowOf(*drums).multiSelected());  // the selected clip joins the group

    dragClip(*drums, QPoint(783, 310));  // drums: +3000 ms, +2 tracks

    // The other members take the dragged clip's offsets, not its position: 3000 + 3000 ms and
    // track 1 + 2.
    EXPECT_EQ(bass->start, 6000);
    EXPECT_EQ(bass->trackNumber, 3);
    EXPECT_EQ(windowOf(*bass).geometry(), QRect(927, 451, 256, 148));
    EXPECT_EQ(locked.start, 5000);
    EXPECT_EQ(locked.trackNumber, 3);

    // A click on an empty part of the timeline dissolves the group, so the next selection starts
    // from nothing.
    QTest::mouseClick(&mix, Qt::LeftButton, {}, QPoint(700, 800));
    EXPECT_FALSE(windowOf(*bass).multiSelected());
    mix.selectAllClipsOfTrack(3);
    EXPECT_TRUE(windowOf(*bass).multiSelected());
    EXPECT_FALSE(windowOf(*drums).multiSelected());
}

TEST_F(MixWindowTest, ALockedClipStaysAndSaysSo) {
    test::RecordingPrompts prompts;
    mix.setPrompts(&prompts);
    QSignalSpy changes(&mix, &MixWindow::projectChanged);
    drums->locked = true;
    ClipWindow& w = windowOf(*drums);
    QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(103, 5));
    QTest::mouseMove(&w, QPoint(110, 6));
    QTest::mouseMove(&w, QPoint(150, 8));
    QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(150, 8));

    // Two moves arrive while the button is held, yet the message appears once per drag.
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "This clip has been locked. Please unlock before moving it.");
    EXPECT_EQ(prompts.shown[0].title, "Sondel");
    EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Information);
    EXPECT_EQ(drums->start, 1000);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(w.geometry(), QRect(302, 1, 256, 148));
}

TEST_F(MixWindowTest, ClickAndDragInAClipSetTheCursorAndSelectionEverywhere) {
    QSignalSpy selectionChanged(&mix, &MixWindow::selectionChanged);
    QSignalSpy cursorMoved(&mix, &MixWindow::cursorMoved);
    ClipWindow& w = windowOf(*bass);  // 8 ms per pixel from x 3
    // y 80 is in the wave and not in the caption, so the drag selects time instead of moving the
    // clip. Local x becomes 3000 + (53 - 3) * 8 = 3400 ms, and 103 becomes 3800.
    QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(53, 80));
    QTest::mouseMove(&w, QPoint(103, 80));
    QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(103, 80));
    EXPECT_EQ(mix.selectionStart(), 3400);
    EXPECT_EQ(mix.selectionEnd(), 3800);
    EXPECT_EQ(windowOf(*drums).selectionEndMs(), 3800);
    EXPECT_EQ(mix.cursor(), 3800);
    EXPECT_EQ(windowOf(*drums).cursorMs(), 3800);
    EXPECT_EQ(selectionChanged.count(), 1);
    EXPECT_EQ(cursorMoved.count(), 1);
}

TEST_F(MixWindowTest, ZoomCommandsThroughTheTimelineControl) {
    TimelineControl& control = mix;
    QSignalSpy horizontalBar(&mix, &MixWindow::horizontalBarChanged);
    QSignalSpy verticalBar(&mix, &MixWindow::verticalBarChanged);
    // The cursor is the centre of the zoom: halving 8192 to 4096 around 4096 gives a view from
    // 2048.
    control.setCursor(4096);

    control.zoom(ZoomCommand::InHorizontally);  // 2048..6144: 4 ms per pixel
    EXPECT_EQ(mix.layoutState().viewStart, 2048);
    EXPECT_EQ(mix.layoutState().viewLength, 4096);
    // At 4 ms per pixel, Bass begins at 180 + (3000 - 2048) / 4 = 418, less 3, and its 500 pixels
    // gain the usual 6.
    EXPECT_EQ(windowOf(*bass).geometry(), QRect(415, 151, 506, 148));
    ASSERT_EQ(horizontalBar.count(), 1);
    // The bar counts in percent of the whole length: 2048 of 8192 is 25. The page of 51 is one
    // more than the half that is visible.
    EXPECT_EQ(horizontalBar[0][0].toInt(), 25);
    EXPECT_EQ(horizontalBar[0][1].toInt(), 51);

    // Without a selected range there is nothing to zoom to: the view stays and no bar signal is
    // sent.
    control.zoom(ZoomCommand::ToSelection);  // empty selection
    EXPECT_EQ(mix.layoutState().viewStart, 2048);
    EXPECT_EQ(horizontalBar.count(), 1);

    control.zoom(ZoomCommand::FullVertically);
    // Six rows share the 900 pixels, 150 each. The gaps of 2 come on top, five between six rows,
    // so the content is 910 high and still scrolls a little.
    EXPECT_EQ(mix.layoutState().trackHeight, 150);
    EXPECT_EQ(mix.trackHeaderAt(1)->geometry(), QRect(0, 152, 180, 150));
    ASSERT_EQ(verticalBar.count(), 1);
    EXPECT_EQ(verticalBar[0][1].toInt(), 99);  // 900 of 910 pixels

    control.zoom(ZoomCommand::OutFullBothAxes);
    EXPECT_EQ(mix.layoutState().viewStart, 0);
    EXPECT_EQ(mix.layoutState().viewLength, 8192);
    EXPECT_EQ(windowOf(*bass).geometry(), QRect(552, 153, 256, 150));
}

// Clip windows and headers are siblings that overlap once a clip starts before the view. Selecting
// a clip, adding a track and adding a clip could each change the stacking, so all three run before
// the headers are checked to be on top.
TEST_F(MixWindowTest, ClipsBeforeTheViewStayUnderTheHeaders) {
    mix.setView(2000, 8192);  // drums now begins left of the time area
    mix.selectClip(drums, true);
    project.addTrack();
    addClip("Late", 1000, 4000, 1);
    EXPECT_LT(windowOf(*drums).geometry().x(), 50);
    // The point shows the header or one of its controls.
    const auto onHeader = [&](int x, int y, int track) {
        // childAt gives the innermost visible widget, which may be a control inside the header;
        // hence the test for descendants.
        QWidget* shown = mix.childAt(x, y);
        return shown == mix.trackHeaderAt(track) || mix.trackHeaderAt(track)->isAncestorOf(shown);
    };
    EXPECT_TRUE(onHeader(50, 40, 0));
    EXPECT_TRUE(onHeader(50, 200, 1));
    EXPECT_EQ(mix.childAt(200, 40), &windowOf(*drums));
}

TEST_F(MixWindowTest, ScrollingMovesRowsAndTimes) {
    QSignalSpy verticalBar(&mix, &MixWindow::verticalBarChanged);
    mix.zoom(ZoomCommand::InVertically);  // 192-pixel rows, 1162 pixels in all
    mix.verticalScrolled(20);
    // Position 20 is a percentage of the content: 1162 * 20 / 100 = 232, truncated.
    EXPECT_EQ(mix.layoutState().scrollY, 232);
    EXPECT_EQ(mix.trackHeaderAt(0)->geometry().y(), -232);
    EXPECT_EQ(windowOf(*drums).geometry().y(), -231);

    // The zoom may have reported the bar as well; clearing leaves only the wheel's signal to
    // count.
    verticalBar.clear();
    // One notch of 120 moves the bar by one position, and a negative delta scrolls down.
    mix.wheel(-120);
    EXPECT_EQ(mix.verticalBar().position, 21);
    ASSERT_EQ(verticalBar.count(), 1);
    EXPECT_EQ(verticalBar[0][0].toInt(), 21);
    mix.wheel(120);
    mix.wheel(120);
    EXPECT_EQ(mix.verticalBar().position, 19);

    mix.horizontalScrolled(50);
    // 50 percent of 8192 ms. Drums then lies 3096 ms before the view, 387 pixels left of 180, less
    // 3: -210.
    EXPECT_EQ(mix.layoutState().viewStart, 4096);
    EXPECT_EQ(windowOf(*drums).geometry().x(), -210);

    mix.scrollToLastTrack();
    // The last position of a bar running from 0 to 100 whose page counts its own first step: a
    // page of 78 would end at 23.
    EXPECT_EQ(mix.verticalBar().position, 101 - mix.verticalBar().page);
    EXPECT_GT(mix.layoutState().scrollY, 1162 - 900 - 12);
}

TEST_F(MixWindowTest, ARightClickSelectsTheRowAndAsksForTheMenu) {
    QSignalSpy menu(&mix, &MixWindow::contextMenuRequested);
    // Local and global positions differ by 1000, so the check below can tell that the signal
    // carries the global one, which a popup menu needs.
    QContextMenuEvent onRow(QContextMenuEvent::Mouse, QPoint(700, 460), QPoint(1700, 1460));
    QCoreApplication::sendEvent(&mix, &onRow);
    EXPECT_EQ(mix.selectedTrack(), 3);
    ASSERT_EQ(menu.count(), 1);
    EXPECT_EQ(menu[0][0].toPoint(), QPoint(1700, 1460));

    QSignalSpy clipMenu(&mix, &MixWindow::clipContextMenuRequested);
    QContextMenuEvent onClip(QContextMenuEvent::Mouse, QPoint(20, 60), QPoint(1497, 1211));
    QCoreApplication::sendEvent(&windowOf(*bass), &onClip);
    EXPECT_EQ(mix.selectedClip(), bass);
    EXPECT_EQ(mix.selectedTrack(), 1);
    // Still one: the right click on a clip must not travel on to the timeline and open its menu
    // too.
    EXPECT_EQ(menu.count(), 1);
    ASSERT_EQ(clipMenu.count(), 1);
    EXPECT_EQ(clipMenu[0][0].toPoint(), QPoint(1497, 1211));
}

// Drops the alpha byte, so that colours compare by red, green and blue alone.
QRgb pixel(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

TEST_F(MixWindowTest, PaintsRowsFrameSelectionAndCursor) {
    mix.selectTrack(2);
    mix.setCursor(7000);           // x 1055, clear of the clips
    mix.setSelection(6000, 6500);  // x 930 .. 991
    const QImage image = mix.grab().toImage();
    const QRgb background = qRgb(100, 102, 106) & 0xFFFFFF, yellow = qRgb(255, 255, 0) & 0xFFFFFF;
    const QRgb white = 0xFFFFFF, cursor = qRgb(255, 255, 17) & 0xFFFFFF;

    EXPECT_EQ(pixel(image, 700, 50), background);
    // The frame of row 2 runs from x 180 to 1202 and from y 300 to 448; the points are three
    // corners, the lower edge and the left edge, and the checks after them show that it is one
    // pixel thin.
    for (QPoint p : {QPoint(180, 300), QPoint(1202, 300), QPoint(1202, 448), QPoint(700, 448), QPoint(180, 400)})
        EXPECT_EQ(pixel(image, p.x(), p.y()), yellow) << p.x() << "," << p.y();
    EXPECT_EQ(pixel(image, 1203, 400), background);
    EXPECT_EQ(pixel(image, 700, 449), background);
    EXPECT_EQ(pixel(image, 1100, 150), white);  // the line above row 1
    EXPECT_EQ(pixel(image, 1100, 151), background);
    EXPECT_EQ(pixel(image, 930, 50), mix.palette().color(QPalette::Highlight).rgb() & 0xFFFFFF);
    // 6500 ms falls at 992.5; the end is truncated to 992 and left out, so 991 is the last
    // highlighted column.
    EXPECT_EQ(pixel(image, 991, 50), mix.palette().color(QPalette::Highlight).rgb() & 0xFFFFFF);
    EXPECT_EQ(pixel(image, 992, 50), background);
    // The cursor is a broken line one pixel wide: y 50 is drawn and y 51 is left as background.
    EXPECT_EQ(pixel(image, 1055, 50), cursor);
    EXPECT_EQ(pixel(image, 1055, 51), background);
    EXPECT_EQ(pixel(image, 1056, 50), background);

    // The digit's shape depends on the font, so white pixels are counted in a small box instead of
    // comparing single ones. Row 1 shows "2", as the numbers start at one.
    int numberPixels = 0;  // "2" in white at (181, 151)
    for (int y = 151; y < 166; ++y)
        for (int x = 181; x < 192; ++x) numberPixels += pixel(image, x, y) == white;
    EXPECT_GT(numberPixels, 5);

    // The pitch is 113 + 2, and six rows end at 6 * 115 = 690, now inside the window.
    mix.zoom(ZoomCommand::OutVertically);  // 113-pixel rows: the line under row 6 at 690
    const QImage shorter = mix.grab().toImage();
    EXPECT_EQ(pixel(shorter, 700, 690), white);
    EXPECT_EQ(pixel(shorter, 700, 691), background);

    mix.setEnabled(false);
    EXPECT_EQ(pixel(mix.grab().toImage(), 700, 50), qRgb(128, 128, 128) & 0xFFFFFF);
}

// Records the regions the timeline is asked to paint.
class RecordingMixWindow : public MixWindow {
public:
    QRegion painted;

protected:
    // The region is noted before the base class paints. Regions are united over several events, so
    // a repaint split into parts still counts in full.
    void paintEvent(QPaintEvent* event) override {
        painted += event->region();
        MixWindow::paintEvent(event);
    }
};

TEST(MixWindowRepaint, MovingTheCursorRepaintsOnlyItsColumns) {
    Project project;
    for (int i = 0; i < 2; ++i) project.addTrack();
    RecordingMixWindow mix;
    mix.rebuildWindows(project);
    mix.resize(1204, 600);
    mix.show();
    mix.setMixLength(8192);
    mix.setView(0, 8192);
    // Showing and laying out queue paints of the whole window; they must be delivered before the
    // record is emptied, or they would be counted as the cursor's.
    QCoreApplication::processEvents();
    mix.painted = QRegion();

    mix.setCursor(7000);
    // Updates are only queued by the cursor change; the paint event comes when events are
    // processed.
    QCoreApplication::processEvents();
    // The old column at x 180 less what the headers cover, and the new one.
    const QRegion old = QRegion(179, 0, 4, 600) - mix.trackHeaderAt(0)->geometry() - mix.trackHeaderAt(1)->geometry();
    // Each strip is 4 pixels wide, from one left of the cursor's column: 7000 ms is x 1055, hence
    // 1054 to 1057. Equality rules out both a full repaint and a stale old cursor.
    EXPECT_EQ(mix.painted, old + QRegion(1054, 0, 4, 600));
}

}  // namespace
}  // namespace sondel::ui
