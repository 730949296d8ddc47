#include "commands/key_table.h"

#include <gtest/gtest.h>

#include "commands/key_codes.h"

namespace sondel {
namespace {

using namespace keys;

constexpr int F(int n) { return kF1 + n - 1; }

struct KeyRow {
    int key;
    int command;           // what a first press runs
    bool worksInEditBox;  // false: the edit box keeps the key
};

const KeyRow kRows[] = {
    {kEscape, 40002, true},       // stops the player only
    {F(1), 9, true},              // Help Contents
    {kSpace, 40001, false},       // Scrub
    {F(9), 4002, true},           // Play
    {kHome, 4007, false},         {kEnd, 4010, false},
    {F(2), 2011, true},           {F(5), 4001, true},
    {kCtrl | kDelete, 2005, true}, {kCtrl | 'A', 2020, true},
    {kCtrl | 'D', 3004, true},    {kCtrl | 'I', 3003, true},
    {kCtrl | 'E', 2004, true},    {kCtrl | 'F', 5009, true},
    {kCtrl | 'K', 2007, true},    {kCtrl | 'L', 3009, true},
    {kCtrl | 'M', 3008, true},    {kCtrl | 'N', 2001, true},
    {kCtrl | 'O', 1002, true},    {kCtrl | 'S', 1004, true},
    {kCtrl | 'T', 3001, true},    {kCtrl | 'Y', 7002, true},
    {kCtrl | 'Z', 7001, true},    {kCtrl | kNumpadAdd, 5002, true},
    {kCtrl | kNumpadSubtract, 5003, true}, {kCtrl | kShift | 'S', 5004, true},
    {kCtrl | kShift | 'F', 5005, true},    {kShift | kDelete, 3002, true},
    {kShift | 'A', 2012, true},   {kShift | 'F', 5008, true},
    {kShift | 'I', 2014, true},   {kShift | 'O', 2016, true},
    {kShift | kNumpadAdd, 5006, true},     {kShift | kNumpadSubtract, 5007, true},
};

class KeyTable : public ::testing::TestWithParam<KeyRow> {};

TEST_P(KeyTable, RunsItsCommandOutsideAndMaybeInsideEditBoxes) {
    const KeyRow row = GetParam();
    EXPECT_EQ(keyDownCommand(row.key, false, {}), (KeyCommand{KeyAction::Run, row.command}));
    const KeyCommand inEdit = keyDownCommand(row.key, false, {true, false});
    if (row.worksInEditBox)
        EXPECT_EQ(inEdit, (KeyCommand{KeyAction::Run, row.command}));
    else
        EXPECT_EQ(inEdit.action, KeyAction::None);
    EXPECT_EQ(keyUpCommand(row.key, {}).action, KeyAction::None);
}

INSTANTIATE_TEST_SUITE_P(Rows, KeyTable, ::testing::ValuesIn(kRows));

TEST(KeyTable, SpacePlaysWhileScrubbing) {
    EXPECT_EQ(keyDownCommand(kSpace, false, {false, true}), (KeyCommand{KeyAction::Run, 4002}));
    EXPECT_EQ(keyDownCommand(kSpace, false, {true, true}).action, KeyAction::None);
}

struct HeldRow {
    int key;
    int command;
    bool editBoxKeepsIt;
};

class HeldKeys : public ::testing::TestWithParam<HeldRow> {};

TEST_P(HeldKeys, PressOnceReleaseOnceAndSwallowTheRepeats) {
    const HeldRow row = GetParam();
    for (const int key : {row.key, row.key | kShift}) {
        EXPECT_EQ(keyDownCommand(key, false, {}), (KeyCommand{KeyAction::Press, row.command})) << key;
        EXPECT_EQ(keyDownCommand(key, true, {}), (KeyCommand{KeyAction::Swallow, row.command})) << key;
        EXPECT_EQ(keyUpCommand(key, {}), (KeyCommand{KeyAction::Release, row.command})) << key;
        const KeyAction inEdit = keyDownCommand(key, false, {true, false}).action;
        EXPECT_EQ(inEdit, row.editBoxKeepsIt ? KeyAction::None : KeyAction::Press) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, HeldKeys,
                         ::testing::Values(HeldRow{kLeft, 4008, true}, HeldRow{F(7), 4008, false},
                                           HeldRow{kRight, 4009, true}, HeldRow{F(8), 4009, false}));

TEST(KeyTable, OtherKeysAndCombinationsAreNotTheWindows) {
    for (const int key : {int{'A'}, kCtrl | 'B', kAlt | 'O', kCtrl | kAlt | 'S', kUp, kDown, kReturn, kTab, kDelete,
                          kCtrl | kLeft, kAlt | F(4), kShift | 'P', F(3)})
        EXPECT_EQ(keyDownCommand(key, false, {}).action, KeyAction::None) << std::hex << key;
}

}  // namespace
}  // namespace sondel
