/*
 * Turns a key press or release into an action and a command without touching any state, so the
 * caller decides whether the command may run. A press is tried in a fixed order: the edit box's
 * claim, the held keys, Space, then an exact match in the key rows. A release is looked up among
 * the held keys alone.
 */
#include "commands/key_table.h"

#include <array>

#include "commands/command_ids.h"
#include "commands/key_codes.h"

namespace sondel {

namespace {

using namespace keys;

struct KeyRow {
    int key;
    int command;
};

// Takes upper-case letters only, since those codes equal the virtual keys; 'a' (0x61) would be the
// numeric pad's 1.
constexpr int letter(char c) { return c; }

// Matched on the whole code, modifiers included: Ctrl+Shift+S is 0x60053 and Ctrl+S is 0x20053, so
// neither hits the other's row. findRow takes the first match, so a repeated key would leave the
// later row without effect.
constexpr std::array<KeyRow, 33> kKeyRows{{
    {kEscape, command::kStop},
    {kF1, command::kHelpContents},
    {kF1 + 8, command::kPlay},  // F9
    {kHome, command::kGoToStart},
    {kEnd, command::kGoToEnd},
    {kF1 + 1, command::kRenameClip},  // F2
    {kF1 + 4, command::kRecord},      // F5
    {kCtrl | kDelete, command::kDeleteClip},
    {kCtrl | letter('A'), command::kSelectAll},
    {kCtrl | letter('D'), command::kDecreaseMixTime},
    {kCtrl | letter('I'), command::kIncreaseMixTime},
    {kCtrl | letter('E'), command::kEditClip},
    {kCtrl | letter('F'), command::kZoomOutFullBothAxes},
    {kCtrl | letter('K'), command::kLockClip},
    {kCtrl | letter('L'), command::kSoloTrack},
    {kCtrl | letter('M'), command::kMuteTrack},
    {kCtrl | letter('N'), command::kLoadClips},
    {kCtrl | letter('O'), command::kOpen},
    {kCtrl | letter('S'), command::kSaveAs},
    {kCtrl | letter('T'), command::kAddTrack},
    {kCtrl | letter('Y'), command::kRedo},
    {kCtrl | letter('Z'), command::kUndo},
    {kCtrl | kNumpadAdd, command::kZoomInHorizontally},
    {kCtrl | kNumpadSubtract, command::kZoomOutHorizontally},
    {kCtrl | kShift | letter('S'), command::kZoomToSelection},
    {kCtrl | kShift | letter('F'), command::kZoomFullHorizontally},
    {kShift | kDelete, command::kDeleteTrack},
    {kShift | letter('A'), command::kSelectAllOfTrack},
    {kShift | letter('F'), command::kZoomFullVertically},
    {kShift | letter('I'), command::kSetPunchIn},
    {kShift | letter('O'), command::kSetPunchOut},
    {kShift | kNumpadAdd, command::kZoomInVertically},
    {kShift | kNumpadSubtract, command::kZoomOutVertically},
}};

// The held command of Left, F7, Right or F8, or 0.
int heldCommand(int vk) {
    switch (vk) {
        case kLeft:
        case kF1 + 6: return command::kRewind;  // F7
        case kRight:
        case kF1 + 7: return command::kFastForward;  // F8
        default: return 0;
    }
}

const KeyRow* findRow(int key) {
    for (const KeyRow& row : kKeyRows)
        if (row.key == key) return &row;
    return nullptr;
}

}  // namespace

KeyCommand keyDownCommand(int key, bool autoRepeat, KeyFocus focus) {
    // Comes first because rows such as Shift+A and Home are also typing and caret keys in a text
    // box.
    if (focus.editBoxTakesKey) return {};
    // The held keys press their button with or without Shift.
    const int held = (key & (kCtrl | kAlt)) == 0 ? heldCommand(virtualKey(key)) : 0;
    if (held) return {autoRepeat ? KeyAction::Swallow : KeyAction::Press, held};
    // Space with a modifier is not equal to kSpace and goes on to the rows.
    if (key == kSpace) return {KeyAction::Run, focus.scrubbing ? command::kPlay : command::kScrub};
    const KeyRow* row = findRow(key);
    if (!row) return {};
    return {KeyAction::Run, row->command};
}

KeyCommand keyUpCommand(int key) {
    if (const int held = heldCommand(virtualKey(key))) return {KeyAction::Release, held};
    return {};
}

}  // namespace sondel
