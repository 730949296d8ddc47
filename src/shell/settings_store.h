// Persistent preferences: text values under "Software\Veltmark\Sondel\<section>" in the user's and the
// machine's registry hive. Errors are silent: an unreadable value gives its default, an unwritable one is lost.
#pragma once

#include <string>

namespace sondel {

class SettingsStore {
public:
    // At most this many bytes of a value are read back.
    static constexpr size_t kMaxValueBytes = 259;

    static std::string keyOf(const std::string& section);

    // Current user only.
    static std::string getString(const std::string& section, const std::string& name, const std::string& fallback);
    static int getInt(const std::string& section, const std::string& name, int fallback);
    static bool getBool(const std::string& section, const std::string& name, bool fallback);
    // Current user; when the value is missing there, the local machine.
    static std::string getSharedString(const std::string& section, const std::string& name,
                                       const std::string& fallback);
    static int getSharedInt(const std::string& section, const std::string& name, int fallback);

    // The writes tell whether the current user's value was written; the program itself ignores that.
    static bool setString(const std::string& section, const std::string& name, const std::string& value);
    static bool setInt(const std::string& section, const std::string& name, int value);
    static bool setBool(const std::string& section, const std::string& name, bool value);
    // Local machine first (a failure there is ignored), then current user.
    static bool setSharedString(const std::string& section, const std::string& name, const std::string& value);
    static bool setSharedInt(const std::string& section, const std::string& name, int value);

    // The usual decimal conversion: leading blanks, a sign, digits; anything else stops it ("abc" is 0).
    static int parseDecimal(const std::string& text);
};

// Value names and defaults of the application shell and the project (section "Settings").
namespace settings {
inline constexpr const char* kSection = "Settings";
inline constexpr const char* kSoundOutDevice = "SoundOutDevice";
// The master volume edit's last value in dB (the output device's own volume is not kept between runs).
inline constexpr const char* kMasterVolume = "MasterVolume";
inline constexpr const char* kDefaultSoundOut = "[Default Sound Out]";
inline constexpr const char* kUseDefaultWorkingDir = "UseDefaultWorkingDir";
inline constexpr const char* kWorkingFolder = "WorkingFolder";
inline constexpr const char* kSaveDir = "SaveDir";
inline constexpr const char* kOpenDir = "OpenDir";  // the folder of the last file opened or loaded
inline constexpr const char* kWarnClipDelete = "bWarnClipDelete";
inline constexpr const char* kWarnTrackDelete = "bWarnTrackDelete";
inline constexpr const char* kWarnTrimClip = "bWarnTrimClip";
inline constexpr const char* kShowMainToolbar = "ShowMainToolbar";
inline constexpr const char* kEnvelope = "Envelope";
inline constexpr const char* kVCheckDate = "VCheckDate";
inline constexpr const char* kSCheckDate = "SCheckDate";
inline constexpr const char* kSCheckDays = "SCheckDays";
inline constexpr const char* kLastCheckVersion = "LastCheckVersion";
inline constexpr const char* kMainWindowSection = "MainWindow";
}  // namespace settings

}  // namespace sondel
