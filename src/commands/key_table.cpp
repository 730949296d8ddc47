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
    bool notInEditBox;
};

constexpr int letter(char c) { return c; }

constexpr std::array<KeyRow, 33> kKeyRows{{
    {kEscape, command::kStopPlayer, false},
    {kF1, command::kHelpContents, false},
    {kF1 + 8, command::kPlay, false},  // F9
    {kHome, command::kGoToStart, true},
    {kEnd, command::kGoToEnd, true},
    {kF1 + 1, command::kRenameClip, false},  // F2
    {kF1 + 4, command::kRecord, false},      // F5
    {kCtrl | kDelete, command::kDeleteClip, false},
    {kCtrl | letter('A'), command::kSelectAll, false},
    {kCtrl | letter('D'), command::kDecreaseMixTime, false},
    {kCtrl | letter('I'), command::kIncreaseMixTime, false},
    {kCtrl | letter('E'), command::kEditClip, false},
    {kCtrl | letter('F'), command::kZoomOutFullBothAxes, false},
    {kCtrl | letter('K'), command::kLockClip, false},
    {kCtrl | letter('L'), command::kSoloTrack, false},
    {kCtrl | letter('M'), command::kMuteTrack, false},
    {kCtrl | letter('N'), command::kLoadClips, false},
    {kCtrl | letter('O'), command::kOpen, false},
    {kCtrl | letter('S'), command::kSaveAs, false},
    {kCtrl | letter('T'), command::kAddTrack, false},
    {kCtrl | letter('Y'), command::kRedo, false},
    {kCtrl | letter('Z'), command::kUndo, false},
    {kCtrl | kNumpadAdd, command::kZoomInHorizontally, false},
    {kCtrl | kNumpadSubtract, command::kZoomOutHorizontally, false},
    {kCtrl | kShift | letter('S'), command::kZoomToSelection, false},
    {kCtrl | kShift | letter('F'), command::kZoomFullHorizontally, false},
    {kShift | kDelete, command::kDeleteTrack, false},
    {kShift | letter('A'), command::kSelectAllOfTrack, false},
    {kShift | letter('F'), command::kZoomFullVertically, false},
    {kShift | letter('I'), command::kSetPunchIn, false},
    {kShift | letter('O'), command::kSetPunchOut, false},
    {kShift | kNumpadAdd, command::kZoomInVertically, false},
    {kShift | kNumpadSubtract, command::kZoomOutVertically, false},
}};

// The held command of Left, F7, Right or F8 (with or without Shift), or 0. Left and Right belong to an
// edit box that has the focus; F7 and F8 never do.
int heldCommand(int key, KeyFocus focus) {
    switch (key & ~kShift) {
    case kLeft: return focus.inEditBox ? 0 : command::kRewind;
    case kF1 + 6: return command::kRewind;  // F7
    case kRight: return focus.inEditBox ? 0 : command::kFastForward;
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
    if (const int held = heldCommand(key, focus)) return {autoRepeat ? KeyAction::Swallow : KeyAction::Press, held};
    if (key == kSpace) {
        if (focus.inEditBox) return {};
        return {KeyAction::Run, focus.scrubbing ? command::kPlay : command::kScrub};
    }
    const KeyRow* row = findRow(key);
    if (!row || (row->notInEditBox && focus.inEditBox)) return {};
    return {KeyAction::Run, row->command};
}

KeyCommand keyUpCommand(int key, KeyFocus focus) {
    if (const int held = heldCommand(key, focus)) return {KeyAction::Release, held};
    return {};
}

}  // namespace sondel
