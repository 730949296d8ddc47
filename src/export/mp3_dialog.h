// The rules of the "MP3 Encoder Settings" dialog over the MP3 settings record: the window shows
// `values`, edits them and calls accept() on OK.
#pragma once

#include <array>

#include "export/export_settings.h"

namespace sondel {

class Mp3Dialog {
public:
    static constexpr const char* kResource = "LMP3ENCODEDLG";
    static constexpr const char* kCaption = "MP3 Encoder Settings";
    enum Control {
        kChannels = 101,
        kConstantRadio = 102,
        kBitRate = 103,
        kHighQuality = 104,
        kVariableRadio = 105,
        kMinBitRate = 106,
        kMaxBitRate = 107,
        kQuality = 108,
        kCrc = 109,
        kRestoreDefaults = 110,
    };
    // The entries of the three rate lists (kbit/s).
    static constexpr std::array<int, 18> kBitRates = {8,  16,  24,  32,  40,  48,  56,  64,  80,
                                                      96, 112, 128, 144, 160, 192, 224, 256, 320};
    static constexpr std::array<const char*, 10> kQualities = {"0 (Highest)", "1", "2", "3", "4",
                                                               "5",           "6", "7", "8", "9 (Lowest)"};
    static constexpr std::array<const char*, 4> kChannelModes = {"Stereo", "Joint", "Force", "Mono"};

    // store saves the values on OK: the ".mp3" exports' own section, or the playlists' section.
    explicit Mp3Dialog(const Mp3Settings& stored, void (*store)(const Mp3Settings&) = saveMp3Settings)
        : values(stored), store_(store) {}

    // Constant bit rate enables the rate and quality check box; variable bit rate the three lists.
    bool isEnabled(int control) const;
    // Defaults in the controls; nothing is stored until OK.
    void restoreDefaults() { values = Mp3Settings{}; }
    // OK: stores all eight values; the dialog closes.
    bool accept() const;

    Mp3Settings values;

private:
    void (*store_)(const Mp3Settings&);
};

}  // namespace sondel
