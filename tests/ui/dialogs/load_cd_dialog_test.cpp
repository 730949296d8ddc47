// The "Load CD Track(s)" dialog over the virtual drive and a local CDDB server: no drive, the listed
// tracks and durations, names from the server and the boxes of a failed lookup, a bit-exact Load, a failed
// Load that keeps the dialog open, and medium notices.
#include "ui/dialogs/load_cd_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <QTreeWidget>

#include "devices/cd/cddb_client.h"
#include "devices/cd/cddb_test_server.h"
#include "devices/cd/disc_image.h"
#include "platform/cd_platform.h"
#include "project/clip_store.h"
#include "recording_hosts.h"
#include "shell/settings_store.h"

namespace sondel::ui {
namespace {

const char* const kFreeDbFailed =
    "The operation failed when trying to access the freeDB Internet server. Please try again later.";

class LoadCdDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to run before the variable for the virtual drive is set, so that it sees only the
        // machine's own drives. A skip here also skips the test body.
        if (!systemCdDevices().empty()) GTEST_SKIP() << "this machine has CD drives of its own";
        if (!test::haveProgram("sox")) GTEST_SKIP() << "sox is needed to make the disc image";
        // The first value of each pair is the track's length in seconds; the tests rely on 2.5,
        // 61.2 and 0.4.
        ASSERT_TRUE(
            test::makeDiscImage(test::freshDir("dialog-disc"), {{"2.5", 500}, {"61.2", 700}, {"0.4", 900}}, image_));
        setenv("SONDEL_VIRTUAL_CD", image_.cue.c_str(), 1);
        initClipStore(test::freshDir("dialog-store").string());
        // Lookups start switched off, so a test contacts a server only after calling
        // pointAtServer.
        SettingsStore::setBool(settings::kSection, "UseFreeDB", false);
    }
    void TearDown() override { unsetenv("SONDEL_VIRTUAL_CD"); }

    static QTreeWidget* list(LoadCdDialog& dialog) { return dialog.findChild<QTreeWidget*>(QStringLiteral("id102")); }
    // The first two columns of each row, name and duration, so a test can compare the whole list
    // at once.
    static std::vector<std::pair<std::string, std::string>> rows(LoadCdDialog& dialog) {
        std::vector<std::pair<std::string, std::string>> shown;
        QTreeWidget* tracks = list(dialog);
        for (int i = 0; i < tracks->topLevelItemCount(); ++i)
            shown.emplace_back(tracks->topLevelItem(i)->text(0).toStdString(),
                               tracks->topLevelItem(i)->text(1).toStdString());
        return shown;
    }
    // Has to be called before the dialog is initialised, since that is when the lookup runs. The
    // loopback address keeps it on this machine.
    void pointAtServer(int port) {
        SettingsStore::setString(settings::kSection, settings::kCddbServer, "127.0.0.1");
        SettingsStore::setInt(settings::kSection, settings::kCddbPort, port);
        SettingsStore::setBool(settings::kSection, "UseFreeDB", true);
    }

    test::DiscImage image_;
    test::RecordingPrompts prompts_;
};

TEST_F(LoadCdDialogTest, WithoutDrivesTheDialogDoesNotStayOpen) {
    // Takes back what SetUp did, which leaves no drive at all.
    unsetenv("SONDEL_VIRTUAL_CD");
    ClipAudio audio;
    std::string name;
    EXPECT_FALSE(loadCdTrackInDialog(nullptr, prompts_, audio, name));
    ASSERT_EQ(prompts_.shown.size(), 1u);
    EXPECT_EQ(prompts_.shown[0].text,
              "No CD-ROM drives have been detected. If you do have a CD-ROM drive installed but see this message "
              "please read the Help topic relating to Loading CD Tracks.");
    EXPECT_EQ(prompts_.shown[0].icon, PromptIcon::Error);
}

TEST_F(LoadCdDialogTest, ListsTheTracksAndLoadsTheChosenOneBitExact) {
    LoadCdDialog dialog(nullptr, prompts_);
    dialog.initialiseOnce();
    EXPECT_EQ(dialog.windowTitle(), "Load CD Track(s)");
    auto* drives = dialog.findChild<QComboBox*>(QStringLiteral("id101"));
    ASSERT_EQ(drives->count(), 1);
    // Durations are cut to whole seconds, not rounded: 2.5 shows as 0:02, 61.2 as 1:01 and 0.4 as
    // 0:00.
    EXPECT_EQ(drives->itemText(0), "Virtual CD Drive");
    // 2.5 s, 61.2 s and 0.4 s of whole sectors.
    EXPECT_EQ(rows(dialog), (std::vector<std::pair<std::string, std::string>>{
                                {"Track 01", "0:02"}, {"Track 02", "1:01"}, {"Track 03", "0:00"}}));
    EXPECT_TRUE(prompts_.shown.empty());
    list(dialog)->setCurrentItem(list(dialog)->topLevelItem(1));
    dialog.dispatchCommand(kIdOk, 0);
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(dialog.clipName(), "Track 02");
    const ClipAudio& audio = dialog.audio();
    ASSERT_EQ(audio.channels, 2);
    const std::vector<uint8_t>& bytes = image_.tracks[1];
    // A frame takes 4 bytes on the disc: two channels of 16 bits.
    ASSERT_EQ(audio.totalFrames(), static_cast<int32_t>(bytes.size() / 4));
    std::vector<int32_t> read(bytes.size() / 2);
    AudioSourcePtr reader = openClipAudioReader(audio);
    // Reads in blocks of 8192 frames. The counter is in frames while the buffer holds two samples
    // per frame, hence the factor 2; the minimum shortens the last block.
    for (int done = 0; done < audio.totalFrames(); done += 8192)
        reader->read(read.data() + done * 2, std::min(8192, audio.totalFrames() - done));
    for (size_t i = 0; i < read.size(); ++i)
        ASSERT_EQ(read[i], static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)) * 16) << i;
    // The index of the drive used is stored on Load; the fallback of -1 would show that it was
    // missing.
    EXPECT_EQ(SettingsStore::getSharedInt(settings::kSection, "Drive", -1), 0);
}

TEST_F(LoadCdDialogTest, NamesComeFromTheServer) {
    test::CddbScript script;
    // A reply with a list of matches, ended by a lone dot. The dialog has to take the category and
    // disc id from the match line to form its read command. In the read reply titles count from 0,
    // so TTITLE0 names the first track.
    script.query = "211 close matches found\nmisc 1a03f603 Tones / Three\n.\n";
    script.read = "210 misc 1a03f603\nDTITLE=Tones / Three\nTTITLE0=Low\nTTITLE1=Middle\nTTITLE2=High\n.\n";
    test::CddbTestServer server(script);
    pointAtServer(server.port());
    LoadCdDialog dialog(nullptr, prompts_);
    dialog.initialiseOnce();
    // Waits for the server to finish before its list of received commands is read.
    server.join();
    EXPECT_EQ(rows(dialog), (std::vector<std::pair<std::string, std::string>>{
                                {"Low", "0:02"}, {"Middle", "1:01"}, {"High", "0:00"}}));
    EXPECT_TRUE(prompts_.shown.empty());
    // Guards the index below: the read command is the third one received.
    ASSERT_GE(server.received().size(), 3u);
    EXPECT_EQ(server.received()[2], "cddb read misc 1a03f603");
}

TEST_F(LoadCdDialogTest, NoMatchShowsBothBoxes) {
    test::CddbScript script;
    script.query = "202 No match found\n";
    test::CddbTestServer server(script);
    pointAtServer(server.port());
    LoadCdDialog dialog(nullptr, prompts_);
    dialog.initialiseOnce();
    server.join();
    // The specific reason comes first, then the general message. The tracks are still listed,
    // under their numbered names.
    ASSERT_EQ(prompts_.shown.size(), 2u);
    EXPECT_EQ(prompts_.shown[0].text, "No CDDB match found");
    EXPECT_EQ(prompts_.shown[0].title, "Sondel");
    EXPECT_EQ(prompts_.shown[1].text, kFreeDbFailed);
    EXPECT_EQ(rows(dialog)[0].first, "Track 01");
    // Ticking the box off stores it at once.
    dialog.findChild<QCheckBox*>(QStringLiteral("id104"))->setChecked(false);
    // The fallback is true, so false can only come from a stored value.
    EXPECT_FALSE(SettingsStore::getBool(settings::kSection, "UseFreeDB", true));
}

TEST_F(LoadCdDialogTest, FailedLoadKeepsTheDialogOpenWithoutAClip) {
    LoadCdDialog dialog(nullptr, prompts_);
    dialog.initialiseOnce();
    dialog.show();
    // The disc's last sectors become unreadable after the tracks were listed.
    std::vector<uint8_t> bin = test::readBytes(image_.bin);
    // Cuts 10 sectors of 2352 bytes off the end. At 75 sectors a second the last track's 0.4
    // seconds are 30 sectors, so the cut falls inside that track, which is the one loaded next.
    bin.resize(bin.size() - 10 * 2352);
    test::writeBytes(image_.bin, bin);
    list(dialog)->setCurrentItem(list(dialog)->topLevelItem(2));
    dialog.dispatchCommand(kIdOk, 0);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.audio().segments.empty());
    EXPECT_TRUE(dialog.clipName().empty());
    // Nothing selected: Load does nothing.
    list(dialog)->clearSelection();
    // The current item is cleared as well as the selection, since a tree widget keeps the two
    // apart.
    list(dialog)->setCurrentItem(nullptr);
    dialog.dispatchCommand(kIdOk, 0);
    EXPECT_TRUE(dialog.isVisible());
    dialog.close();
}

TEST_F(LoadCdDialogTest, MediumNoticesEmptyAndRefillTheList) {
    LoadCdDialog dialog(nullptr, prompts_);
    dialog.initialiseOnce();
    dialog.show();
    ASSERT_EQ(list(dialog)->topLevelItemCount(), 3);
    // The image goes away: its notice empties the list.
    const std::vector<uint8_t> bin = test::readBytes(image_.bin);
    std::filesystem::remove(image_.bin);
    // The notice arrives through the event loop, which qWaitFor keeps running while it polls. The
    // minute is an upper limit; the wait ends as soon as the list is empty.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list(dialog)->topLevelItemCount() == 0; }, 60000));
    // It comes back: the tracks are listed again.
    test::writeBytes(image_.bin, bin);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list(dialog)->topLevelItemCount() == 3; }, 60000));
    dialog.close();
}

}  // namespace
}  // namespace sondel::ui
