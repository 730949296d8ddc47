// The stored settings of every export encoder: one record per settings section, with its defaults and
// the rules applied when it is loaded.
#pragma once

#include <string>

namespace sondel {

namespace export_sections {
inline constexpr const char* kMp3 = "MP3Encoder";
inline constexpr const char* kOgg = "OggEncoder";
inline constexpr const char* kFlac = "FlacEncoder";
inline constexpr const char* kAac = "AACEncoder";
inline constexpr const char* kMpc = "MPCEncoder";
inline constexpr const char* kAmr = "AMREncoder";  // per-user
inline constexpr const char* kWma = "WMAEncoder";
inline constexpr const char* kPlaylist = "RSSEncode";  // per-user
}  // namespace export_sections

struct Mp3Settings {
    bool constantBitRate = true;
    int cbrBitRate = 128;  // kbit/s
    bool highQuality = true;
    int vbrMinBitRate = 32;
    int vbrMaxBitRate = 128;
    int vbrQuality = 4;  // 0 highest .. 9
    bool errorProtection = false;
    int channelMode = 1;  // 0 stereo, 1 joint, 2 forced joint, 3 mono
    bool operator==(const Mp3Settings&) const = default;
};

struct OggSettings {
    bool quality = true;  // quality mode; false: bit-rate range mode
    int vbrQuality = 4;   // 0 .. 10 highest
    int vbrMinBitRate = 96;
    int vbrMaxBitRate = 128;
    int channels = 1;
    bool stripComments = false;
    bool operator==(const OggSettings&) const = default;
};

struct FlacSettings {
    int compression = 4;  // 0 .. 8
    int channels = 1;
    int sampleRate = 44100;
    bool operator==(const FlacSettings&) const = default;
};

struct AacSettings {
    bool averageBitRate = false;  // false: variable bit rate by quality
    int abrBitRate = 128;
    int vbrQuality = 100;  // percent
    bool forceMpeg2 = false;
    bool disableTns = false;
    bool operator==(const AacSettings&) const = default;
};

struct MpcSettings {
    int quality = 3;  // 0 .. 6
    bool operator==(const MpcSettings&) const = default;
};

struct AmrSettings {
    int modeRateSelection = 4;  // index into 4.75 .. 12.2 kbit/s
    bool operator==(const AmrSettings&) const = default;
};

struct WmaSettings {
    int codecIndex = 0;   // position in the filtered codec list
    int formatIndex = 0;  // position in that codec's format list
    int bitRate = 128;    // bit/s of the chosen format once a format was chosen
    int sampleRate = 44100;
    int channels = 2;
    bool operator==(const WmaSettings&) const = default;
};

// The root address of playlists and podcasts, and the MP3 settings of their MP3 file (kept apart from those
// of ".mp3" exports, in the same values under "RSSEncode").
struct PlaylistSettings {
    std::string rootUrl;
    Mp3Settings mp3;
    bool operator==(const PlaylistSettings&) const = default;
};

// Shared sections are read from the user's hive, then the machine's, and written to both; the AMR and
// playlist sections are the user's only.
Mp3Settings loadMp3Settings();
void saveMp3Settings(const Mp3Settings& settings);
OggSettings loadOggSettings();
void saveOggSettings(const OggSettings& settings);
FlacSettings loadFlacSettings();
void saveFlacSettings(const FlacSettings& settings);
AacSettings loadAacSettings();
void saveAacSettings(const AacSettings& settings);
MpcSettings loadMpcSettings();
void saveMpcSettings(const MpcSettings& settings);
AmrSettings loadAmrSettings();
void saveAmrSettings(const AmrSettings& settings);
WmaSettings loadWmaSettings();
void saveWmaSettings(const WmaSettings& settings);
// Stores only the two list positions (when the dialog had no format to offer).
void saveWmaPositions(int codecIndex, int formatIndex);
PlaylistSettings loadPlaylistSettings();
// Saves the root address only; the MP3 settings are saved by the MP3 dialog through savePlaylistMp3Settings.
void savePlaylistRootUrl(const std::string& rootUrl);
void savePlaylistMp3Settings(const Mp3Settings& settings);

}  // namespace sondel
