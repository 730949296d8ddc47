#include "export/export_settings.h"

#include <array>

#include "shell/settings_store.h"

namespace sondel {

namespace {

namespace s = export_sections;

// Where a section's values live.
enum class Scope { Shared, User };

// Numbers are decimal text; booleans are "1" or "0" and read true unless the first character is "0".
std::string toText(int value) { return std::to_string(value); }
std::string toText(bool value) { return value ? "1" : "0"; }
void fromText(const std::string& text, int& value) { value = SettingsStore::parseDecimal(text); }
void fromText(const std::string& text, bool& value) { value = text[0] != '0'; }

template <class T>
struct MemberOf;
template <class R, class V>
struct MemberOf<V R::*> {
    using Record = R;
};

// One stored value of a record.
template <class Record>
struct Field {
    const char* name;
    std::string (*save)(const Record&);
    void (*load)(const std::string&, Record&);
};
template <auto Member>
constexpr Field<typename MemberOf<decltype(Member)>::Record> field(const char* name) {
    using Record = typename MemberOf<decltype(Member)>::Record;
    return {name, [](const Record& r) { return toText(r.*Member); },
            [](const std::string& text, Record& r) { fromText(text, r.*Member); }};
}

std::string loadText(Scope scope, const char* section, const char* name, const std::string& fallback) {
    return scope == Scope::Shared ? SettingsStore::getSharedString(section, name, fallback)
                                  : SettingsStore::getString(section, name, fallback);
}

void saveText(Scope scope, const char* section, const char* name, const std::string& value) {
    if (scope == Scope::Shared)
        SettingsStore::setSharedString(section, name, value);
    else
        SettingsStore::setString(section, name, value);
}

// A missing or empty value keeps the record's default.
template <class Record, size_t N>
Record loadRecord(Scope scope, const char* section, const std::array<Field<Record>, N>& fields) {
    Record record;
    for (const Field<Record>& f : fields) {
        const std::string text = loadText(scope, section, f.name, "");
        if (!text.empty()) f.load(text, record);
    }
    return record;
}

template <class Record, size_t N>
void saveRecord(Scope scope, const char* section, const std::array<Field<Record>, N>& fields, const Record& record) {
    for (const Field<Record>& f : fields) saveText(scope, section, f.name, f.save(record));
}

constexpr std::array<Field<Mp3Settings>, 8> kMp3Fields = {{
    field<&Mp3Settings::constantBitRate>("ConstantBitRate"),
    field<&Mp3Settings::cbrBitRate>("CBRBitRate"),
    field<&Mp3Settings::highQuality>("HighQuality"),
    field<&Mp3Settings::vbrMinBitRate>("VBRMinBitRate"),
    field<&Mp3Settings::vbrMaxBitRate>("VBRMaxBitRate"),
    field<&Mp3Settings::vbrQuality>("VBRQuality"),
    field<&Mp3Settings::errorProtection>("ErrorProtection"),
    field<&Mp3Settings::channelMode>("ChannelMode"),
}};

constexpr std::array<Field<OggSettings>, 6> kOggFields = {{
    field<&OggSettings::quality>("Quality"),
    field<&OggSettings::vbrQuality>("VBRQuality"),
    field<&OggSettings::vbrMinBitRate>("VBRMinBitRate"),
    field<&OggSettings::vbrMaxBitRate>("VBRMaxBitRate"),
    field<&OggSettings::channels>("Channels"),
    field<&OggSettings::stripComments>("StripComments"),
}};

constexpr std::array<Field<FlacSettings>, 3> kFlacFields = {{
    field<&FlacSettings::compression>("Compression"),
    field<&FlacSettings::channels>("Channels"),
    field<&FlacSettings::sampleRate>("SampleRate"),
}};

constexpr std::array<Field<AacSettings>, 5> kAacFields = {{
    field<&AacSettings::averageBitRate>("AverageBitRate"),
    field<&AacSettings::abrBitRate>("ABRBitRate"),
    field<&AacSettings::vbrQuality>("VBRQuality"),
    field<&AacSettings::forceMpeg2>("ForceMPEG2"),
    field<&AacSettings::disableTns>("DisableTNS"),
}};

constexpr std::array<Field<MpcSettings>, 1> kMpcFields = {{field<&MpcSettings::quality>("Quality")}};

constexpr std::array<Field<AmrSettings>, 1> kAmrFields = {
    {field<&AmrSettings::modeRateSelection>("ModeRateSelection")}};

constexpr std::array<Field<WmaSettings>, 2> kWmaPositionFields = {{
    field<&WmaSettings::codecIndex>("WMACodecIndex"),
    field<&WmaSettings::formatIndex>("CodecFormatIndex"),
}};
constexpr std::array<Field<WmaSettings>, 5> kWmaFields = {{
    kWmaPositionFields[0],
    kWmaPositionFields[1],
    field<&WmaSettings::bitRate>("BitRate"),
    field<&WmaSettings::sampleRate>("SampleRate"),
    field<&WmaSettings::channels>("Channels"),
}};

// Rates below 32 kbit/s exist only at half sample rate, rates above 160 only at full rate: one stream
// cannot span both.
Mp3Settings loadMp3Record(Scope scope, const char* section) {
    Mp3Settings m = loadRecord(scope, section, kMp3Fields);
    if (m.vbrMinBitRate < 32 && m.vbrMaxBitRate > 160) m.vbrMinBitRate = 32;
    return m;
}

}  // namespace

Mp3Settings loadMp3Settings() { return loadMp3Record(Scope::Shared, s::kMp3); }
void saveMp3Settings(const Mp3Settings& settings) { saveRecord(Scope::Shared, s::kMp3, kMp3Fields, settings); }

OggSettings loadOggSettings() { return loadRecord(Scope::Shared, s::kOgg, kOggFields); }
void saveOggSettings(const OggSettings& settings) { saveRecord(Scope::Shared, s::kOgg, kOggFields, settings); }

FlacSettings loadFlacSettings() {
    FlacSettings f = loadRecord(Scope::Shared, s::kFlac, kFlacFields);
    // The rate becomes the rate of the encoder's input stream: never zero or negative.
    if (f.sampleRate <= 0) f.sampleRate = FlacSettings{}.sampleRate;
    return f;
}
void saveFlacSettings(const FlacSettings& settings) { saveRecord(Scope::Shared, s::kFlac, kFlacFields, settings); }

AacSettings loadAacSettings() { return loadRecord(Scope::Shared, s::kAac, kAacFields); }
void saveAacSettings(const AacSettings& settings) { saveRecord(Scope::Shared, s::kAac, kAacFields, settings); }

MpcSettings loadMpcSettings() { return loadRecord(Scope::Shared, s::kMpc, kMpcFields); }
void saveMpcSettings(const MpcSettings& settings) { saveRecord(Scope::Shared, s::kMpc, kMpcFields, settings); }

AmrSettings loadAmrSettings() { return loadRecord(Scope::User, s::kAmr, kAmrFields); }
void saveAmrSettings(const AmrSettings& settings) { saveRecord(Scope::User, s::kAmr, kAmrFields, settings); }

WmaSettings loadWmaSettings() { return loadRecord(Scope::Shared, s::kWma, kWmaFields); }
void saveWmaSettings(const WmaSettings& settings) { saveRecord(Scope::Shared, s::kWma, kWmaFields, settings); }
void saveWmaPositions(int codecIndex, int formatIndex) {
    WmaSettings positions;
    positions.codecIndex = codecIndex;
    positions.formatIndex = formatIndex;
    saveRecord(Scope::Shared, s::kWma, kWmaPositionFields, positions);
}

PlaylistSettings loadPlaylistSettings() {
    return {loadText(Scope::User, s::kPlaylist, "RootURL", ""), loadMp3Record(Scope::User, s::kPlaylist)};
}
void savePlaylistMp3Settings(const Mp3Settings& settings) {
    saveRecord(Scope::User, s::kPlaylist, kMp3Fields, settings);
}
void savePlaylistRootUrl(const std::string& rootUrl) { saveText(Scope::User, s::kPlaylist, "RootURL", rootUrl); }

}  // namespace sondel
