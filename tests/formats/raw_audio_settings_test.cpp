// The stored raw-file descriptions: defaults, each value from the user's hive before the machine's, and
// saving to both.
#include "formats/raw_audio_settings.h"

#include <gtest/gtest.h>

#include "shell/registry.h"
#include "shell/settings_store.h"

namespace sondel {
namespace {

void clearSection(const char* section) {
    for (const char* name : {"SampleRate", "Channels", "Codec"})
        for (Hive hive : {Hive::CurrentUser, Hive::LocalMachine})
            registryWrite(hive, SettingsStore::keyOf(section), name, "");
}

TEST(RawAudioSettings, DefaultsOfBothSections) {
    clearSection(kRawAudioSection);
    clearSection(kVoxAudioSection);
    EXPECT_EQ(loadRawAudioSettings(kRawAudioSection, kRawAudioDefaultRate, kRawPcm16Le),
              (RawAudioSettings{44100, 1, 3}));
    EXPECT_EQ(loadRawAudioSettings(kVoxAudioSection, kVoxAudioDefaultRate, kRawDialogicAdpcm),
              (RawAudioSettings{8000, 1, 0}));
}

TEST(RawAudioSettings, EachValueFromTheUserFirstThenTheMachine) {
    clearSection(kRawAudioSection);
    const std::string key = SettingsStore::keyOf(kRawAudioSection);
    registryWrite(Hive::LocalMachine, key, "SampleRate", "22050");
    registryWrite(Hive::LocalMachine, key, "Channels", "2");
    registryWrite(Hive::CurrentUser, key, "SampleRate", "11025");
    registryWrite(Hive::CurrentUser, key, "Codec", "8");
    EXPECT_EQ(loadRawAudioSettings(kRawAudioSection, 44100, 3), (RawAudioSettings{11025, 2, 8}));
    for (const char* channels : {"0", "300", "-1"}) {
        registryWrite(Hive::CurrentUser, key, "Channels", channels);
        EXPECT_EQ(loadRawAudioSettings(kRawAudioSection, 44100, 3).channels, 1) << channels;
    }
}

TEST(RawAudioSettings, SaveWritesBothHives) {
    clearSection(kVoxAudioSection);
    saveRawAudioSettings(kVoxAudioSection, {6000, 2, 1});
    const std::string key = SettingsStore::keyOf(kVoxAudioSection);
    for (Hive hive : {Hive::CurrentUser, Hive::LocalMachine}) {
        std::string rate, channels, codec;
        ASSERT_TRUE(registryRead(hive, key, "SampleRate", rate));
        ASSERT_TRUE(registryRead(hive, key, "Channels", channels));
        ASSERT_TRUE(registryRead(hive, key, "Codec", codec));
        EXPECT_EQ(rate + " " + channels + " " + codec, "6000 2 1");
    }
    EXPECT_EQ(loadRawAudioSettings(kVoxAudioSection, 8000, 0), (RawAudioSettings{6000, 2, 1}));
    EXPECT_STREQ(kRawCodecNames[0], "Dialogic ADPCM");
    EXPECT_STREQ(kRawCodecNames[8], "32 bit float (Big Endian)");
}

}  // namespace
}  // namespace sondel
