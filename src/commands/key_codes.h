// Key codes of the main window's key table: virtual keys combined with the modifier flags.
#pragma once

namespace sondel::keys {

inline constexpr int kCtrl = 0x20000;
inline constexpr int kAlt = 0x10000;
inline constexpr int kShift = 0x40000;

// The virtual key of a key code, without its modifiers.
inline constexpr int virtualKey(int key) { return key & 0xFFFF; }

inline constexpr int kBack = 0x08;
inline constexpr int kTab = 0x09;
inline constexpr int kReturn = 0x0D;
inline constexpr int kEscape = 0x1B;
inline constexpr int kSpace = 0x20;
inline constexpr int kEnd = 0x23;
inline constexpr int kHome = 0x24;
inline constexpr int kLeft = 0x25;
inline constexpr int kUp = 0x26;
inline constexpr int kRight = 0x27;
inline constexpr int kDown = 0x28;
inline constexpr int kDelete = 0x2E;
// Digits and letters are their upper-case ASCII codes: '0'..'9', 'A'..'Z'.
inline constexpr int kNumpadAdd = 0x6B;
inline constexpr int kNumpadSubtract = 0x6D;
inline constexpr int kF1 = 0x70;  // F1 + n - 1 is Fn, up to F12

}  // namespace sondel::keys
