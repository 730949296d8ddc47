// The geometry of a track header's controls and the icons its switch buttons show, as plain numbers.
#pragma once

#include <array>

namespace sondel::ui {

// Control ids of the header.
inline constexpr int kNameEditId = 80;
inline constexpr int kVolumeEditId = 81;
inline constexpr int kPanBarId = 82;
inline constexpr int kMuteButtonId = 83;
inline constexpr int kSoloButtonId = 84;
inline constexpr int kPanLabelId = 85;
inline constexpr int kVolumeLabelId = 86;
inline constexpr int kRecordButtonId = 87;
inline constexpr int kEffectsButtonId = 89;
inline constexpr int kMeterId = 90;
inline constexpr int kRecordLevelEditId = 91;
inline constexpr int kRecordLevelLabelId = 93;

// Icon resource ids of the switch buttons.
inline constexpr int kOffIcon = 2;
inline constexpr int kMuteOnIcon = 24;
inline constexpr int kSoloOnIcon = 6;
inline constexpr int kRecordOnIcon = 5;

struct ControlBox {
    int id;
    int x, y, width, height;
    bool operator==(const ControlBox&) const = default;
};

// The twelve controls for a client width, a line height and the width of four dialog units, in the
// order they are created.
std::array<ControlBox, 12> trackHeaderLayout(int width, int lineHeight, int fourUnits);

// The icon of a switch button (Mute, Solo or Rec) in its on or off state; the effects button always
// shows the off icon.
int switchIcon(int buttonId, bool on);

}  // namespace sondel::ui
