// Clip edits made with the mouse and the fade point commands, walked back and forth through the main
// window's undo history.
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QTest>

#include "commands/command_ids.h"
#include "shell/settings_store.h"
#include "test_support.h"
#include "ui/main_window/main_window.h"
#include "ui/timeline/clip_window.h"
#include "ui/timeline/mix_window.h"

namespace sondel::ui {
namespace {

// Drives a shown main window with simulated mouse input and commands, and checks that undo and
// redo walk through clip edits one at a time. Every test that runs starts from a single clip, a
// two-second tone synthesized into a fresh folder and dropped into the project, whose frame count
// is kept in framesLoaded. Pointer positions are worked out from the clip window's current
// envelope frame or width, so they have to be taken again after an edit that moves a point or
// shortens the clip.
class ClipEditsUndo : public ::testing::Test {
protected:
    void SetUp() override {
        if (!sondel::test::haveProgram("sox")) GTEST_SKIP() << "needs sox";
        SettingsStore::setInt(settings::kSection, settings::kEnvelope, 0);
        SettingsStore::setBool(settings::kSection, settings::kWarnTrimClip, false);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const std::string path = (sondel::test::freshDir("undo-tones") / "tone.wav").string();
        ASSERT_TRUE(sondel::test::synthWav(path, 22050, 1, {"2", "sine", "330"}));
        window.commands().dropFiles({path}, 0);
        ASSERT_EQ(project().clipCount(), 1);
        framesLoaded = clip().audio.totalFrames();
    }
    // Runs after a skipped SetUp too, so the stored setting ends up on whether or not the test
    // turned it off.
    void TearDown() override { SettingsStore::setBool(settings::kSection, settings::kWarnTrimClip, true); }

    Project& project() { return window.project(); }
    // Looks the clip up on each call, so the tests keep no reference to it or its points across an
    // undo.
    Clip& clip() { return *project().clips.front(); }
    ClipWindow& clipWindow() { return *window.timeline().findClipWindow(clip()); }
    // The middle of the clip's envelope line (0 dB) and a point a quarter along it.
    QPoint lineAt(double fraction) {
        const EnvelopeFrame frame = clipWindow().envelopeFrame();
        return {static_cast<int>(frame.width * fraction), neutralY(frame)};
    }
    // Comes from 20 pixels away, so that the second move is a change of position even if the
    // pointer already rests on the spot.
    void hoverAt(QPoint at) {
        QTest::mouseMove(&clipWindow(), at + QPoint(20, 20));
        QTest::mouseMove(&clipWindow(), at);
    }
    bool run(int command) { return window.commands().execute(command); }

    MainWindow window;
    int32_t framesLoaded = 0;
};

TEST_F(ClipEditsUndo, PointsAddedDraggedAndDeletedStepBackAndForth) {
    const QPoint at = lineAt(0.25);
    hoverAt(at);
    QTest::mouseClick(&clipWindow(), Qt::LeftButton, {}, at);  // adds a point
    ASSERT_EQ(clip().fadePoints.size(), 1u);
    EXPECT_TRUE(project().modified);

    // Press, move and release must make one undo step together: a single undo below takes the
    // level from -127 straight back to 0.
    hoverAt(at);
    QTest::mousePress(&clipWindow(), Qt::LeftButton, {}, at);
    QTest::mouseMove(&clipWindow(), at + QPoint(0, 1000));  // to silence
    QTest::mouseRelease(&clipWindow(), Qt::LeftButton, {}, at + QPoint(0, 1000));
    ASSERT_EQ(clip().fadePoints[0].levelLeft, -127);

    // The drag has moved the point away from the 0 dB line, so its height is computed afresh
    // before hovering over it.
    const QPoint bottom(at.x(), pointY(clipWindow().envelopeFrame(), clip().fadePoints[0]));
    hoverAt(bottom);
    EXPECT_TRUE(window.commands().isEnabled(command::kDeleteFadePoint));
    EXPECT_TRUE(run(command::kDeleteFadePoint));
    EXPECT_TRUE(clip().fadePoints.empty());

    run(command::kUndo);  // back to the dragged point
    ASSERT_EQ(clip().fadePoints.size(), 1u);
    EXPECT_EQ(clip().fadePoints[0].levelLeft, -127);
    run(command::kUndo);  // the point as it was added
    ASSERT_EQ(clip().fadePoints.size(), 1u);
    EXPECT_EQ(clip().fadePoints[0].levelLeft, 0);
    run(command::kUndo);
    EXPECT_TRUE(clip().fadePoints.empty());
    // Two of the three undone steps return, the adding and the drag; the deletion stays undone, so
    // the point is there at -127.
    run(command::kRedo);
    run(command::kRedo);
    ASSERT_EQ(clip().fadePoints.size(), 1u);
    EXPECT_EQ(clip().fadePoints[0].levelLeft, -127);
}

TEST_F(ClipEditsUndo, ATrimAndAPointFromTheMenuAreUndone) {
    // Width before the trim: the drag starts on the last pixel column, inside the right edge, and
    // ends halfway.
    const int w = clipWindow().width();
    QTest::mouseMove(&clipWindow(), {w - 1, 80});
    QTest::mousePress(&clipWindow(), Qt::LeftButton, {}, {w - 1, 80});
    QTest::mouseMove(&clipWindow(), {w / 2, 80});
    QTest::mouseRelease(&clipWindow(), Qt::LeftButton, {}, {w / 2, 80});
    const int32_t trimmed = clip().audio.totalFrames();
    ASSERT_LT(trimmed, framesLoaded);
    ASSERT_GT(trimmed, 0);

    window.timeline().selectClip(&clip(), false);
    const QPoint at = lineAt(0.3);
    QContextMenuEvent right(QContextMenuEvent::Mouse, at, clipWindow().mapToGlobal(at));
    QCoreApplication::sendEvent(&clipWindow(), &right);
    EXPECT_TRUE(run(command::kAddFadePoint));
    EXPECT_EQ(clip().fadePoints.size(), 1u);

    // The newest edit goes first, so the point disappears while the trimmed length stays until the
    // second undo.
    run(command::kUndo);
    EXPECT_TRUE(clip().fadePoints.empty());
    EXPECT_EQ(clip().audio.totalFrames(), trimmed);
    run(command::kUndo);
    EXPECT_EQ(clip().audio.totalFrames(), framesLoaded);
    run(command::kRedo);
    EXPECT_EQ(clip().audio.totalFrames(), trimmed);
}

}  // namespace
}  // namespace sondel::ui
