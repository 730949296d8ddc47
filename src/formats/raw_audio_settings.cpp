#include "formats/raw_audio_settings.h"

#include "shell/settings_store.h"

namespace sondel {

namespace {
constexpr const char* kSampleRate = "SampleRate";
constexpr const char* kChannels = "Channels";
constexpr const char* kCodec = "Codec";
}  // namespace

const char* const kRawCodecNames[kRawCodecCount] = {
    "Dialogic ADPCM",
    "G711 uLaw",
    "G711 aLaw",
    "16 bit PCM (Intel Endian)",
    "8 bit unsigned",
    "8 bit signed",
    "16 bit PCM (Big Endian)",
    "32 bit float (Intel Endian)",
    "32 bit float (Big Endian)",
};

RawAudioSettings loadRawAudioSettings(const std::string& section, int32_t defaultRate, int32_t defaultCodec) {
    RawAudioSettings s;
    s.sampleRate = SettingsStore::getSharedInt(section, kSampleRate, defaultRate);
    const int channels = SettingsStore::getSharedInt(section, kChannels, 1);
    s.channels = static_cast<uint8_t>(channels >= 1 && channels <= 255 ? channels : 1);
    s.codec = SettingsStore::getSharedInt(section, kCodec, defaultCodec);
    return s;
}

void saveRawAudioSettings(const std::string& section, const RawAudioSettings& s) {
    SettingsStore::setSharedInt(section, kSampleRate, s.sampleRate);
    SettingsStore::setSharedInt(section, kChannels, s.channels);
    SettingsStore::setSharedInt(section, kCodec, s.codec);
}

}  // namespace sondel
