#include "export/export_settings.h"

#include <gtest/gtest.h>

#include "export_test_support.h"
#include "shell/settings_store.h"

namespace sondel {
namespace {

using ExportSettings = test::ExportTest;

void storeUser(const char* section, const char* name, const std::string& value) {
    ASSERT_TRUE(registryWrite(Hive::CurrentUser, SettingsStore::keyOf(section), name, value));
}
void storeMachine(const char* section, const char* name, const std::string& value) {
    ASSERT_TRUE(registryWrite(Hive::LocalMachine, SettingsStore::keyOf(section), name, value));
}
std::string stored(Hive hive, const char* section, const char* name) {
    std::string value;
    return registryRead(hive, SettingsStore::keyOf(section), name, value) ? value : "<missing>";
}

TEST_F(ExportSettings, MissingValuesGiveTheDefaults) {
    EXPECT_EQ(loadMp3Settings(), (Mp3Settings{true, 128, true, 32, 128, 4, false, 1}));
    EXPECT_EQ(loadOggSettings(), (OggSettings{true, 4, 96, 128, 1, false}));
    EXPECT_EQ(loadFlacSettings(), (FlacSettings{4, 1, 44100}));
    EXPECT_EQ(loadAacSettings(), (AacSettings{false, 128, 100, false, false}));
    EXPECT_EQ(loadMpcSettings().quality, 3);
    EXPECT_EQ(loadAmrSettings().modeRateSelection, 4);
    EXPECT_EQ(loadWmaSettings(), (WmaSettings{0, 0, 128, 44100, 2}));
    EXPECT_EQ(loadPlaylistSettings(), (PlaylistSettings{"", Mp3Settings{}}));
}

TEST_F(ExportSettings, Mp3MinimumIsRaisedTo32OnlyBelowAWideRange) {
    struct Row {
        std::string min, max;
        int loadedMin;
    };
    const Row rows[] = {{"8", "192", 32}, {"8", "160", 8}, {"31", "161", 32}, {"32", "320", 32},
                        {"16", "", 16},   {"", "320", 32}, {"24", "128", 24}};
    for (const Row& row : rows) {
        storeUser("MP3Encoder", "VBRMinBitRate", row.min);
        storeUser("MP3Encoder", "VBRMaxBitRate", row.max);
        EXPECT_EQ(loadMp3Settings().vbrMinBitRate, row.loadedMin) << row.min << ".." << row.max;
    }
}

TEST_F(ExportSettings, SharedSectionsFallBackToTheMachineAndSaveToBothHives) {
    storeMachine("OggEncoder", "VBRQuality", "9");
    storeMachine("OggEncoder", "Quality", "0");
    storeUser("OggEncoder", "Quality", "yes");
    storeUser("OggEncoder", "Channels", "");  // empty: the machine's value, else the default
    storeMachine("OggEncoder", "Channels", "2");
    const OggSettings loaded = loadOggSettings();
    EXPECT_EQ(loaded.vbrQuality, 9);
    EXPECT_TRUE(loaded.quality);
    EXPECT_EQ(loaded.channels, 2);

    saveAacSettings({true, 192, 50, true, false});
    for (Hive hive : {Hive::CurrentUser, Hive::LocalMachine}) {
        EXPECT_EQ(stored(hive, "AACEncoder", "AverageBitRate"), "1");
        EXPECT_EQ(stored(hive, "AACEncoder", "ABRBitRate"), "192");
        EXPECT_EQ(stored(hive, "AACEncoder", "DisableTNS"), "0");
    }
}

TEST_F(ExportSettings, AmrAndPlaylistSettingsAreTheUsersOnly) {
    storeMachine("AMREncoder", "ModeRateSelection", "7");
    storeMachine("RSSEncode", "RootURL", "http://machine/");
    storeMachine("RSSEncode", "CBRBitRate", "320");
    EXPECT_EQ(loadAmrSettings().modeRateSelection, 4);
    EXPECT_EQ(loadPlaylistSettings(), PlaylistSettings{});

    // The playlists' MP3 settings live in their own section, apart from the ".mp3" exports' ones.
    const Mp3Settings playlistMp3{false, 64, false, 8, 192, 7, true, 3};
    savePlaylistMp3Settings(playlistMp3);
    EXPECT_EQ(stored(Hive::CurrentUser, "RSSEncode", "CBRBitRate"), "64");
    EXPECT_EQ(stored(Hive::LocalMachine, "RSSEncode", "CBRBitRate"), "320");
    EXPECT_EQ(stored(Hive::CurrentUser, "MP3Encoder", "CBRBitRate"), "<missing>");
    Mp3Settings raised = playlistMp3;
    raised.vbrMinBitRate = 32;  // below 32 with a maximum above 160: raised on loading, as for ".mp3"
    EXPECT_EQ(loadPlaylistSettings().mp3, raised);
    EXPECT_EQ(loadMp3Settings(), Mp3Settings{});

    saveAmrSettings({2});
    savePlaylistRootUrl("http://example.org/pod");
    EXPECT_EQ(stored(Hive::CurrentUser, "AMREncoder", "ModeRateSelection"), "2");
    EXPECT_EQ(stored(Hive::LocalMachine, "AMREncoder", "ModeRateSelection"), "7");
    EXPECT_EQ(stored(Hive::CurrentUser, "RSSEncode", "RootURL"), "http://example.org/pod");
    EXPECT_EQ(loadPlaylistSettings().rootUrl, "http://example.org/pod");
}

TEST_F(ExportSettings, SavedRecordsLoadBackAndNamesAreTheStoredOnes) {
    const Mp3Settings mp3{false, 320, false, 40, 256, 2, true, 3};
    saveMp3Settings(mp3);
    EXPECT_EQ(loadMp3Settings(), mp3);
    EXPECT_EQ(stored(Hive::CurrentUser, "MP3Encoder", "ConstantBitRate"), "0");
    EXPECT_EQ(stored(Hive::LocalMachine, "MP3Encoder", "ChannelMode"), "3");

    const WmaSettings wma{1, 3, 64000, 22050, 1};
    saveWmaSettings(wma);
    EXPECT_EQ(loadWmaSettings(), wma);
    EXPECT_EQ(stored(Hive::CurrentUser, "WMAEncoder", "WMACodecIndex"), "1");
    EXPECT_EQ(stored(Hive::CurrentUser, "WMAEncoder", "CodecFormatIndex"), "3");

    saveFlacSettings({8, 2, 96000});
    EXPECT_EQ(loadFlacSettings(), (FlacSettings{8, 2, 96000}));
    saveMpcSettings({6});
    EXPECT_EQ(stored(Hive::LocalMachine, "MPCEncoder", "Quality"), "6");
}

// The FLAC rate becomes the rate of the encoder's input: a stored 0 or negative rate reads as 44100.
TEST_F(ExportSettings, FlacRateIsNeverZero) {
    for (const char* text : {"0", "-8000", "abc"}) {
        storeUser("FlacEncoder", "SampleRate", text);
        EXPECT_EQ(loadFlacSettings().sampleRate, 44100) << text;
    }
}

}  // namespace
}  // namespace sondel
