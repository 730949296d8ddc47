// The rules of the export settings dialogs, as the windows will use them.
#include <gtest/gtest.h>

#include "export/aac_dialog.h"
#include "export/amr_dialog.h"
#include "export/codec_settings_dialog.h"
#include "export/flac_dialog.h"
#include "export/mp3_dialog.h"
#include "export/mpc_dialog.h"
#include "export/ogg_dialog.h"
#include "export/playlist_dialog.h"
#include "export/stored_settings_host.h"
#include "export_test_support.h"
#include "shell/settings_store.h"

namespace sondel {
namespace {

using ExportDialogs = test::ExportTest;

template <class Dialog>
std::vector<int> enabledOf(const Dialog& dialog, std::initializer_list<int> controls) {
    std::vector<int> enabled;
    for (int id : controls)
        if (dialog.isEnabled(id)) enabled.push_back(id);
    return enabled;
}

TEST_F(ExportDialogs, RadioButtonsEnableTheirOwnControls) {
    Mp3Dialog mp3(Mp3Settings{});
    EXPECT_EQ(enabledOf(mp3, {101, 103, 104, 106, 107, 108, 109}), (std::vector<int>{101, 103, 104, 109}));
    mp3.values.constantBitRate = false;
    EXPECT_EQ(enabledOf(mp3, {101, 103, 104, 106, 107, 108, 109}), (std::vector<int>{101, 106, 107, 108, 109}));

    OggDialog ogg(OggSettings{});
    EXPECT_EQ(enabledOf(ogg, {104, 106, 107, 108, 110}), (std::vector<int>{104, 108, 110}));
    ogg.values.quality = false;
    EXPECT_EQ(enabledOf(ogg, {104, 106, 107, 108, 110}), (std::vector<int>{104, 106, 107, 110}));

    AacDialog aac(AacSettings{});
    EXPECT_EQ(enabledOf(aac, {103, 106, 107, 108}), (std::vector<int>{106, 107, 108}));
    aac.values.averageBitRate = true;
    EXPECT_EQ(enabledOf(aac, {103, 106, 107, 108}), (std::vector<int>{103, 106, 107}));
}

TEST_F(ExportDialogs, Mp3DialogOpensWithTheRaisedMinimumAndRestoresDefaultsUntilOk) {
    test::RecordingPrompts prompts;
    StoredSettingsHost stored(prompts);
    SettingsStore::setSharedString("MP3Encoder", "VBRMinBitRate", "8");
    SettingsStore::setSharedString("MP3Encoder", "VBRMaxBitRate", "192");
    Mp3Dialog dialog(loadMp3Settings());
    EXPECT_EQ(dialog.values.vbrMinBitRate, 32);

    dialog.values = {false, 64, false, 48, 320, 9, true, 0};
    dialog.restoreDefaults();
    EXPECT_EQ(SettingsStore::getString("MP3Encoder", "VBRMaxBitRate", ""), "192");  // nothing stored yet
    EXPECT_EQ(dialog.values, Mp3Settings{});
    dialog.values.cbrBitRate = 320;
    ASSERT_TRUE(stored.run(dialog));
    EXPECT_EQ(loadMp3Settings().cbrBitRate, 320);
    EXPECT_EQ(SettingsStore::getString("MP3Encoder", "VBRMaxBitRate", ""), "128");
}

TEST_F(ExportDialogs, RestoreDefaultsOfEachDialog) {
    OggDialog ogg({false, 9, 32, 224, 1, true});
    ogg.restoreDefaults();
    EXPECT_EQ(ogg.values, (OggSettings{true, 4, 96, 128, 2, true}));  // stereo; the check box as it was
    EXPECT_STREQ(OggDialog::kChannelNames[ogg.values.channels - 1], "Stereo");

    FlacDialog flac({0, 1, 8000});
    flac.restoreDefaults();
    EXPECT_EQ(flac.values, (FlacSettings{4, 2, 44100}));

    AacDialog aac({true, 320, 450, true, true});
    aac.qualityText = "37";
    aac.restoreDefaults();
    EXPECT_EQ(aac.values, (AacSettings{false, 128, 100, false, false}));
    EXPECT_EQ(aac.qualityText, "100");
}

TEST_F(ExportDialogs, OkStoresWhatTheControlsHold) {
    struct AacRow {
        std::string typed;
        int stored;
    };
    for (const AacRow& row : {AacRow{"250", 250}, AacRow{"0", 100}, AacRow{"abc", 100}, AacRow{" 75", 75}}) {
        AacDialog aac(AacSettings{});
        aac.qualityText = row.typed;
        ASSERT_TRUE(aac.accept());
        EXPECT_EQ(loadAacSettings().vbrQuality, row.stored) << row.typed;
    }

    FlacDialog flac({2, 2, 0});
    ASSERT_TRUE(flac.accept());
    EXPECT_EQ(SettingsStore::getString("FlacEncoder", "SampleRate", ""), "44100");

    OggDialog ogg({true, 7, 96, 128, 2, false});
    ASSERT_TRUE(ogg.accept());
    EXPECT_EQ(SettingsStore::getSharedString("OggEncoder", "Channels", ""), "2");
    EXPECT_EQ(SettingsStore::getSharedString("OggEncoder", "VBRQuality", ""), "7");

    AmrDialog amr(loadAmrSettings());
    EXPECT_STREQ(AmrDialog::kBitRates[amr.values.modeRateSelection], "7.4");
    amr.values.modeRateSelection = 7;
    ASSERT_TRUE(amr.accept());
    std::string machine;
    EXPECT_FALSE(registryRead(Hive::LocalMachine, SettingsStore::keyOf("AMREncoder"), "ModeRateSelection", machine));
    EXPECT_EQ(loadAmrSettings().modeRateSelection, 7);
}

TEST_F(ExportDialogs, MusepackRadioButtonsMapToQualities) {
    MpcDialog mpc(loadMpcSettings());
    EXPECT_EQ(mpc.checkedRadio(), 105);
    mpc.checkRadio(108);
    EXPECT_EQ(mpc.values.quality, 6);
    mpc.checkRadio(109);
    EXPECT_EQ(mpc.values.quality, 6);
    ASSERT_TRUE(mpc.accept());
    EXPECT_EQ(loadMpcSettings().quality, 6);
    EXPECT_EQ(MpcDialog(MpcSettings{9}).checkedRadio(), 0);
}

TEST_F(ExportDialogs, CodecSettingsRefuseRatesOutsideTheRange) {
    struct Row {
        std::string typed;
        bool accepted;
    };
    const Row rows[] = {{"5999", false}, {"196001", false}, {"", false}, {"6000", true}, {"196000", true}};
    for (const Row& row : rows) {
        test::RecordingPrompts prompts;
        CodecSettingsDialog dialog(kVoxAudioSection, {8000, 2, kRawSigned8});
        dialog.rateText = row.typed;
        EXPECT_EQ(dialog.accept(prompts), row.accepted) << row.typed;
        EXPECT_EQ(prompts.shown.size(), row.accepted ? 0u : 1u) << row.typed;
        if (!row.accepted)
            EXPECT_EQ(prompts.shown[0].text, "Please select a sample rate between 6000 and 196000.");
        else
            EXPECT_EQ(loadRawAudioSettings(kVoxAudioSection, 8000, 0), (RawAudioSettings{std::stoi(row.typed), 2, 5}));
    }
}

// Records the MP3 dialog that the playlist dialog opens.
struct Mp3OnlyHost : StoredSettingsHost {
    using StoredSettingsHost::run;
    using StoredSettingsHost::StoredSettingsHost;
    bool run(Mp3Dialog& dialog) override {
        opened = dialog.values;
        dialog.values.cbrBitRate = 96;
        return dialog.accept();
    }
    Mp3Settings opened;
};

TEST_F(ExportDialogs, PlaylistDialogStoresTheRootAddressAndOpensTheMp3Settings) {
    EXPECT_STREQ(PlaylistDialog(PlaylistKind::Rss, "").caption(), "RSS Podcast File Settings");
    EXPECT_STREQ(PlaylistDialog(PlaylistKind::Wpl, "").caption(), "Playlist File Settings");

    test::RecordingPrompts prompts;
    Mp3OnlyHost host(prompts);
    SettingsStore::setSharedString("MP3Encoder", "ChannelMode", "0");
    SettingsStore::setString("RSSEncode", "ChannelMode", "3");
    PlaylistDialog dialog(PlaylistKind::M3u, loadPlaylistSettings().rootUrl);
    ASSERT_TRUE(dialog.editMp3Settings(host));
    EXPECT_EQ(host.opened.channelMode, 3);
    EXPECT_EQ(loadPlaylistSettings().mp3.cbrBitRate, 96);  // stored at once, before the playlist dialog's OK
    EXPECT_EQ(loadMp3Settings().cbrBitRate, Mp3Settings{}.cbrBitRate);  // the ".mp3" exports' own stay
    dialog.rootUrl = "http://example.org/casts";
    ASSERT_TRUE(dialog.accept());
    EXPECT_EQ(loadPlaylistSettings().rootUrl, "http://example.org/casts");
}

}  // namespace
}  // namespace sondel
