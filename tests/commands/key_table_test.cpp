/*
 * Checks the mapping from key codes to commands, which works from its arguments alone: the key
 * with its modifier bits, whether the press is a repeat, and a pair of flags for a focused edit
 * box and for scrubbing. Keys in the first table run a command on the press. A second, small group
 * of held keys starts a command on the press and ends it on the release.
 */
#include "commands/key_table.h"

#include <gtest/gtest.h>

#include "commands/key_codes.h"

namespace sondel {
namespace {

using namespace keys;

// Counts from kF1 as F1, so F(9) is kF1 + 8.
constexpr int F(int n) { return kF1 + n - 1; }

struct KeyRow {
    int key;
    int command;  // what a first press runs
};

// Commands are plain numbers here, so renumbering a command without its key fails a row.
const KeyRow kRows[] = {
    {kEscape, 4006},  // Stop, as its menu item
    {F(1), 9},        // Help Contents
    {kSpace, 40001},  // Scrub
    {F(9), 4002},     // Play
    {kHome, 4007},
    {kEnd, 4010},
    {F(2), 2011},
    {F(5), 4001},
    {kCtrl | kDelete, 2005},
    {kCtrl | 'A', 2020},
    {kCtrl | 'D', 3004},
    {kCtrl | 'I', 3003},
    {kCtrl | 'E', 2004},
    {kCtrl | 'F', 5009},
    {kCtrl | 'K', 2007},
    {kCtrl | 'L', 3009},
    {kCtrl | 'M', 3008},
    {kCtrl | 'N', 2001},
    {kCtrl | 'O', 1002},
    {kCtrl | 'S', 1004},
    {kCtrl | 'T', 3001},
    {kCtrl | 'Y', 7002},
    {kCtrl | 'Z', 7001},
    {kCtrl | kNumpadAdd, 5002},
    {kCtrl | kNumpadSubtract, 5003},
    {kCtrl | kShift | 'S', 5004},
    {kCtrl | kShift | 'F', 5005},
    {kShift | kDelete, 3002},
    {kShift | 'A', 2012},
    {kShift | 'F', 5008},
    {kShift | 'I', 2014},
    {kShift | 'O', 2016},
    {kShift | kNumpadAdd, 5006},
    {kShift | kNumpadSubtract, 5007},
};

class KeyTable : public ::testing::TestWithParam<KeyRow> {};

// Whichever key an edit box with the focus types or edits with is the box's, never the table's.
TEST_P(KeyTable, RunsItsCommandUnlessTheFocusedEditBoxTakesTheKey) {
    const KeyRow row = GetParam();
    EXPECT_EQ(keyDownCommand(row.key, false, {}), (KeyCommand{KeyAction::Run, row.command}));
    // The same press with the edit box flag set must come back empty.
    EXPECT_EQ(keyDownCommand(row.key, false, {true, false}).action, KeyAction::None);
    EXPECT_EQ(keyUpCommand(row.key).action, KeyAction::None);
}

INSTANTIATE_TEST_SUITE_P(Rows, KeyTable, ::testing::ValuesIn(kRows));

// Space has one meaning per state: 40001 in the table above, 4002 once scrubbing is on.
TEST(KeyTable, SpacePlaysWhileScrubbing) {
    EXPECT_EQ(keyDownCommand(kSpace, false, {false, true}), (KeyCommand{KeyAction::Run, 4002}));
    EXPECT_EQ(keyDownCommand(kSpace, false, {true, true}).action, KeyAction::None);
}

struct HeldRow {
    int key;
    int command;
};

class HeldKeys : public ::testing::TestWithParam<HeldRow> {};

TEST_P(HeldKeys, PressOnceReleaseOnceAndSwallowTheRepeats) {
    const HeldRow row = GetParam();
    // Shift changes nothing for a held key.
    for (const int key : {row.key, row.key | kShift}) {
        EXPECT_EQ(keyDownCommand(key, false, {}), (KeyCommand{KeyAction::Press, row.command})) << key;
        EXPECT_EQ(keyDownCommand(key, true, {}), (KeyCommand{KeyAction::Swallow, row.command})) << key;
        EXPECT_EQ(keyUpCommand(key), (KeyCommand{KeyAction::Release, row.command})) << key;
        EXPECT_EQ(keyDownCommand(key, false, {true, false}).action, KeyAction::None) << key;
    }
    // Ctrl or Alt pressed while the key is held does not keep the cue running past the key's release.
    for (const int modifiers : {kCtrl, kAlt, kCtrl | kShift})
        EXPECT_EQ(keyUpCommand(row.key | modifiers), (KeyCommand{KeyAction::Release, row.command})) << modifiers;
    // A press with Ctrl starts nothing, although a release with Ctrl still ends what a plain press
    // began.
    EXPECT_EQ(keyDownCommand(row.key | kCtrl, false, {}).action, KeyAction::None);
}

INSTANTIATE_TEST_SUITE_P(Rows, HeldKeys,
                         ::testing::Values(HeldRow{kLeft, 4008}, HeldRow{F(7), 4008}, HeldRow{kRight, 4009},
                                           HeldRow{F(8), 4009}));

// Several of these are near misses: Delete has rows with Ctrl and with Shift but none alone, and
// Ctrl takes Left out of the held keys.
TEST(KeyTable, OtherKeysAndCombinationsAreNotTheWindows) {
    for (const int key : {int{'A'}, kCtrl | 'B', kAlt | 'O', kCtrl | kAlt | 'S', kUp, kDown, kReturn, kTab, kDelete,
                          kCtrl | kLeft, kAlt | F(4), kShift | 'P', F(3)})
        EXPECT_EQ(keyDownCommand(key, false, {}).action, KeyAction::None) << std::hex << key;
}

}  // namespace
}  // namespace sondel
