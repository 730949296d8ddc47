// Save As to a sound file through the window: the export's settings window opens on the stored values,
// and the file follows what its OK confirmed; Cancel there writes no file.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "export/export_settings.h"
#include "export/export_test_support.h"
#include "formats/wav_codec_file.h"
#include "ui/framework/dialog_window.h"
#include "ui/framework/modal_driver.h"
#include "ui/main_window/main_window.h"
#include "ui/timeline/mix_window.h"

namespace sondel::ui {
namespace {

namespace fs = std::filesystem;

using test::whenModalTitled;

// Finds the list by its object name, "id" plus the number. findText gives -1 for an entry that
// isn't there and setCurrentIndex(-1) clears the choice, so the last check fails rather than
// letting the old choice pass. A failed ASSERT returns from this helper only; the caller goes on.
void chooseEntry(QWidget* window, int id, const QString& entry) {
    auto* list = window->findChild<QComboBox*>(QStringLiteral("id%1").arg(id));
    ASSERT_NE(list, nullptr) << id;
    list->setCurrentIndex(list->findText(entry));
    ASSERT_EQ(list->currentText(), entry);
}

// Looks for QAbstractButton, so push buttons, radio buttons and check boxes can all be pressed by
// number. click() does nothing on a disabled button.
void press(QWidget* window, int id) {
    auto* button = window->findChild<QAbstractButton*>(QStringLiteral("id%1").arg(id));
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

class ExportSaveAs : public sondel::test::ExportTest {
protected:
    void SetUp() override {
        sondel::test::ExportTest::SetUp();
        fs::remove(wavCodecFilePath());  // the WAV chooser starts on PCM
        // A skip in SetUp also keeps the test body from running.
        if (!sondel::test::haveProgram("ffprobe") || !sondel::test::haveProgram("sox"))
            GTEST_SKIP() << "needs ffprobe and sox";
        sondel::test::registerBuiltComponents();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const std::string tone = (dir / "tone.wav").string();
        // One second at 44100 Hz in two channels. An exported file with another rate or channel
        // count has therefore been converted.
        ASSERT_TRUE(sondel::test::synthWav(tone, 44100, 2, {"1", "sine", "440"}));
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(tone))});
        // The events below go to the main window itself, so the point in the timeline is mapped to
        // the window's coordinates.
        const QPoint at = window.timeline().mapTo(&window, QPoint(300, 5));
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &drop);
        // A drop loads from the main loop once the drop has ended.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.project().clipCount() == 1; }));
    }

    // Save As to `path`; `settings` acts in the settings window of that title.
    void saveAs(const fs::path& path, const QString& title, std::function<void(QWidget*)> settings) {
        // Both handlers are set before the action is triggered, because a modal dialog's own loop
        // can hold up the lines after trigger().
        whenModalTitled("Save File As", [path](QWidget* modal) {
            auto* files = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(files, nullptr);
            files->selectFile(QString::fromStdString(path.string()));
            // accept is protected in QFileDialog, so it is invoked by name. Queued, it runs from
            // the event loop after this handler has returned, not inside it.
            QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
        });
        // Shows that the settings window really came up. Without it the wait below could succeed
        // before any dialog had opened, since the window is enabled and has no modal then too.
        bool settled = false;
        whenModalTitled(title, [&settled, settings = std::move(settings)](QWidget* modal) {
            settings(modal);
            settled = true;
        });
        window.findChild<QAction*>(QStringLiteral("id1004"))->trigger();
        // A command chosen while the last one's dialog was still closing runs from the main loop.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return settled && !QApplication::activeModalWidget() && window.isEnabled(); }));
    }

    fs::path dir = sondel::test::freshDir("save-as-mp3");
    MainWindow window;
};

TEST_F(ExportSaveAs, Mp3FollowsTheSettingsConfirmedInItsWindow) {
    const fs::path out = dir / "mix.mp3";
    QString shownRate;
    saveAs(out, "MP3 Encoder Settings", [&](QWidget* settings) {
        // Read before anything is changed, and kept outside the handler to be checked once the
        // window has closed.
        shownRate = settings->findChild<QComboBox*>("id103")->currentText();
        chooseEntry(settings, 103, "64");
        chooseEntry(settings, 101, "Mono");
        press(settings, kIdOk);
    });
    EXPECT_EQ(shownRate, "128");  // the stored default
    ASSERT_TRUE(fs::exists(out));
    const sondel::test::CommandResult probe =
        sondel::test::run({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                           "stream=codec_name,bit_rate,channels", "-of", "csv=p=0", out.string()});
    // The fields come as codec, channels, bit rate, not in the order asked for. The comma or line
    // end after 64000 keeps a longer number such as 640000 from matching.
    EXPECT_TRUE(probe.out.starts_with("mp3,1,64000,") || probe.out.starts_with("mp3,1,64000\n")) << probe.out;
    EXPECT_EQ(loadMp3Settings().cbrBitRate, 64);
    // Mono is stored as 3.
    EXPECT_EQ(loadMp3Settings().channelMode, 3);
}

TEST_F(ExportSaveAs, OtherSoundFilesFollowTheirSettingsWindows) {
    struct Row {
        const char* name;
        const char* title;
        std::function<void(QWidget*)> change;
        std::string probed;  // codec, rate and channels of the written file
    };
    // Rows differ in what they choose: FLAC is taken from 44100 to 32000 Hz, while AMR is given
    // only a bit rate and still comes out as 8000 Hz mono.
    const Row rows[] = {
        {"mix.wav", "Select Wave File Format",
         [](QWidget* w) {
             auto* tags = w->findChild<QComboBox*>("id101");
             const int ima = tags->findData(0x11);
             ASSERT_GE(ima, 0);
             tags->setCurrentIndex(ima);
             // setCurrentIndex does not emit activated, which Qt keeps for a user's choice. It is
             // emitted by hand, before an attribute is picked, so that whatever listens for it has
             // run.
             emit tags->activated(ima);
             auto* attributes = w->findChild<QComboBox*>("id102");
             // Matches the start of the entry only, so text after "Mono" doesn't matter.
             attributes->setCurrentIndex(attributes->findText("22,050 Hz, 4 Bit, Mono", Qt::MatchStartsWith));
         },
         "adpcm_ima_wav,22050,1"},
        {"mix.flac", "Flac Encoder Settings",
         [](QWidget* w) {
             chooseEntry(w, 102, "32000");
             chooseEntry(w, 103, "Stereo");
         },
         "flac,32000,2"},
        {"mix.ogg", "OGG Encoder", [](QWidget* w) { chooseEntry(w, 110, "Stereo"); }, "vorbis,44100,2"},
        {"mix.amr", "AMR Encoder Settings", [](QWidget* w) { chooseEntry(w, 101, "12.2"); }, "amr_nb,8000,1"},
    };
    for (const Row& row : rows) {
        const fs::path out = dir / row.name;
        saveAs(out, row.title, [&](QWidget* settings) {
            row.change(settings);
            press(settings, kIdOk);
        });
        // A missing file ends the test here, leaving the later rows untried.
        ASSERT_TRUE(fs::exists(out)) << row.name;
        EXPECT_EQ(sondel::test::probeStream(out), row.probed) << row.name;
    }
}

TEST_F(ExportSaveAs, CancelInTheSettingsWindowWritesNoFile) {
    const fs::path out = dir / "abandoned.mp3";
    saveAs(out, "MP3 Encoder Settings", [](QWidget* settings) {
        // Moves the rate off its default of 128 first, so that a cancelled choice that was stored
        // anyway would show up as 64 below.
        chooseEntry(settings, 103, "64");
        press(settings, kIdCancel);
    });
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(loadMp3Settings().cbrBitRate, 128);
    EXPECT_TRUE(window.isEnabled());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);  // no message followed
}

}  // namespace
}  // namespace sondel::ui
