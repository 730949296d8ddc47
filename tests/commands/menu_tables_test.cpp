/*
 * Pins the menu bar, the two context menus, the tool bar and the window's buttons to literal
 * tables of ids and captions. Two helpers flatten menus into a map or a set, which drops the order
 * of items but exposes duplicates and lets whole menus be compared at once. A changed id, caption
 * or menu therefore has to be changed here as well, while moving an item within its menu goes
 * unnoticed.
 */
#include "commands/menu_tables.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace sondel {
namespace {

// The menu title is part of a row's identity because an id may sit in more than one menu: 6001 is
// listed under both "&File" and "T&ools". The title must match the table's text exactly, ampersand
// included.
struct MenuRow {
    const char* menu;
    int id;
    const char* caption;
};

// Every item of the menu bar: the menu it sits in, its id and its caption.
const MenuRow kMenuRows[] = {
    {"&File", 1002, "&Open...\tCtrl+O"},
    {"&File", 1005, "&Close"},
    {"&File", 1003, "&Save"},
    {"&File", 1004, "Save &As...\tCtrl+S"},
    {"&File", 1006, "Save &As and Burn To CD..."},
    {"&File", 6001, "&Options..."},
    {"&File", 1009, "Exit\tAlt+F4"},
    {"&Edit", 7001, "&Undo \tCtrl+Z"},
    {"&Edit", 7002, "&Redo \tCtrl+Y"},
    {"&Edit", 2012, "Select All Clip(s) of Selected Track\tShift+A"},
    {"&Edit", 2020, "Select All Clip(s)\tCtrl+A"},
    {"&Track", 3001, "&Add Track\tCtrl+T"},
    {"&Track", 3002, "&Delete Selected Track...\tShift+Del"},
    {"&Track", 3008, "&Mute Selected Track\tCtrl+M"},
    {"&Track", 3009, "&Solo Selected Track\tCtrl+L"},
    {"&Track", 3010, "Apply Live Effects to Clips in Selected Track..."},
    {"&Track", 3011, "Enable Record Mode of Selected Track"},
    {"&Track", 2013, "Set Reco&rding Device of Selected Track..."},
    {"&Track", 3003, "&Increase mix time\tCtrl+I"},
    {"&Track", 3004, "&Decrease mix time\tCtrl+D"},
    {"&Clip", 2001, "Load Clip From &File...\tCtrl+O"},
    {"&Clip", 2002, "Load Clip From C&D..."},
    {"&Clip", 2003, "&Record Clip...\tF5"},
    {"&Clip", 2008, "Add Fa&de Point"},
    {"&Clip", 2009, "Delete Fade &Point"},
    {"&Clip", 2010, "&Edit Fade Point Volume/Pan"},
    {"&Clip", 2004, "&Edit Clip...\tCtrl+E"},
    {"&Clip", 2006, "&Refresh Clip"},
    {"&Clip", 2011, "Re&name Clip...\tF2"},
    {"&Clip", 2005, "De&lete Clip...\tCtrl+Del"},
    {"&Clip", 2007, "Loc&k Clip\tCtrl+K"},
    {"&Clip", 2014, "Set Punch In\tShift+P"},
    {"&Clip", 2016, "Set Punch Out\tShift+0"},
    {"&Clip", 2017, "Clear Punch Marks"},
    {"T&ransport", 4001, "&Record\tF5"},
    {"T&ransport", 4002, "&Play\tF9"},
    {"T&ransport", 4006, "&Stop\tEsc"},
    {"T&ransport", 4007, "&Go To Start\tHome"},
    {"T&ransport", 4008, "Re&wind\tF7"},
    {"T&ransport", 4009, "&Fast Forward\tF8"},
    {"T&ransport", 4010, "Go To &End\tEnd"},
    {"&View", 5001, "Tool&Bar"},
    {"&View", 5010, "Clip &Manager"},
    {"&View", 5002, "Zoom &In Horizontally\tCtrl+Plus"},
    {"&View", 5003, "Zoom &Out Horizontally\tCtrl+Minus"},
    {"&View", 5004, "Zoom To &Selection Horizontally\tCtrl+Shift+S"},
    {"&View", 5005, "Zoom &Full Horizontally\tCtrl+Shift+F"},
    {"&View", 5006, "Zoom In &Vertically\tShift+Plus"},
    {"&View", 5007, "Zoom Out V&ertically\tShift+Minus"},
    {"&View", 5008, "Zoom To Full Ver&tically\tShift+F"},
    {"&View", 5009, "Zoom Out Full Both A&xes\tCtrl+F"},
    {"T&ools", 6001, "&Options..."},
    {"&Help", 9, "&Help Contents \tF1"},
    {"&Help", 9005, "Sondel Home Page"},
    {"&Help", 9006, "Online Troubleshooting Problems Page"},
    {"&Help", 9007, "Send Improvement Suggestion or Feedback"},
    {"&Help", 9008, "Send Bug Report"},
    {"&Help", 9009, "Veltmark Home Page"},
    {"&Help", 9002, "&Install Related Tools..."},
    {"&Help", 9003, "&Check for Updated Version..."},
    {"&Help", 9090, "&About Sondel..."},
};

// (menu title, id) -> caption of every item of a menu list.
std::map<std::pair<std::string, int>, std::string> itemsOf(const std::vector<Menu>& menus) {
    std::map<std::pair<std::string, int>, std::string> items;
    // Items with id 0 are left out, so they count neither as duplicates nor towards the size
    // compared with kMenuRows.
    for (const Menu& menu : menus)
        for (const MenuItem& item : menu.items)
            if (item.id != 0) {
                // emplace keeps the first entry and returns false in second when the key exists,
                // so an id repeated within one menu fails here instead of vanishing silently in
                // the map.
                EXPECT_TRUE(items.emplace(std::pair{menu.title, item.id}, item.caption).second) << item.id;
            }
    return items;
}

TEST(MenuTables, TheMenuBarHoldsExactlyTheseItems) {
    const auto items = itemsOf(mainMenus());
    for (const MenuRow& row : kMenuRows) {
        const auto found = items.find({row.menu, row.id});
        // Has to be an ASSERT: the next line dereferences found, which must not be the end
        // iterator.
        ASSERT_NE(found, items.end()) << row.menu << " " << row.id;
        EXPECT_EQ(found->second, row.caption) << row.id;
    }
    // The loop proves that each expected row is present; equal sizes then prove that the menus
    // hold nothing more. This relies on kMenuRows having no two rows with the same menu and id.
    EXPECT_EQ(items.size(), std::size(kMenuRows));
    std::vector<std::string> titles;
    // The map is sorted by key and has lost the order of the menus, so their left-to-right order
    // is compared separately.
    for (const Menu& menu : mainMenus()) titles.push_back(menu.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"&File", "&Edit", "&Track", "&Clip", "T&ransport", "&View", "T&ools",
                                                "&Help"}));
}

// Ids alone are enough as keys here because one menu is examined at a time; a repeated id within
// it is reported by the failed insert.
std::set<int> idsOf(const Menu& menu) {
    std::set<int> ids;
    for (const MenuItem& item : menu.items)
        if (item.id != 0) {
            EXPECT_TRUE(ids.insert(item.id).second) << item.id;
        }
    return ids;
}

TEST(MenuTables, ContextMenusHoldTheClipAndTrackItems) {
    // Sets compare by content, so the position of 2013 at the end of the list says nothing about
    // where the item sits in the menu.
    EXPECT_EQ(idsOf(timelineContextMenu()), (std::set<int>{2004, 2005, 2006, 2007, 2008, 2009, 2010, 2011, 2012, 2014,
                                                           2016, 2017, 3001, 3002, 3008, 3009, 3010, 3011, 2013}));
    EXPECT_EQ(idsOf(clipContextMenu()), (std::set<int>{2004, 2005, 2006, 2007, 2011, 2014, 2016, 2017}));
    // These captions differ from the menu bar's for the same ids: 2007 is "Loc&k Clip" there and
    // has no ampersand here. The loop would pass without checking anything if an id were absent,
    // which the set comparison above rules out.
    for (const MenuItem& item : timelineContextMenu().items) {
        if (item.id == 2007) {
            EXPECT_STREQ(item.caption, "Lock Clip\tCtrl+K");
        }
        if (item.id == 2013) {
            EXPECT_STREQ(item.caption, "Set Track Recording Device...");
        }
    }
}

TEST(MenuTables, LockCaptionFollowsTheClipAndTheMenu) {
    // The first argument picks between locking and unlocking, the second the wording for the menu.
    // The second matters only while the first is false, since both unlock captions are the same.
    EXPECT_STREQ(lockClipCaption(false, false), "Loc&k Clip\tCtrl+K");
    EXPECT_STREQ(lockClipCaption(true, false), "Unlock Clip\tCtrl+K");
    EXPECT_STREQ(lockClipCaption(false, true), "Lock Clip\tCtrl+K");
    EXPECT_STREQ(lockClipCaption(true, true), "Unlock Clip\tCtrl+K");
}

TEST(MenuTables, ToolBarButtons) {
    struct Row {
        const char* caption;
        const char* tip;
        int command;
    };
    const Row rows[] = {{"Load Clip", "Load clip from file", 2001},
                        {"Rip Clip", "Extract clip from CD", 2002},
                        {"Record Clip", "Record new clip", 2003},
                        {"Save As", "Mix down the file or save project", 1004},
                        {"Options", "", 6001},
                        {"Help", "Display Help Contents (F1)", 9}};
    const auto& buttons = toolButtons();
    // Stops the test before buttons is indexed if the count is off. The six rows are matched by
    // position, so button order matters here; the seventh button is counted but its contents are
    // not compared.
    ASSERT_EQ(buttons.size(), std::size(rows) + 1);  // and the tool launcher
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_STREQ(buttons[i].caption, rows[i].caption);
        EXPECT_STREQ(buttons[i].tip, rows[i].tip);
        EXPECT_EQ(buttons[i].command, rows[i].command);
    }
}

TEST(MenuTables, ButtonsOfTheWindowRunTheirCommands) {
    // Pairs of button id and expected command, where the commands reuse the menu ids: 111 must
    // give 4002, the id of "&Play". A command of 0 means that the button maps to none, as for 103,
    // 131 and 109.
    const std::pair<int, int> rows[] = {{111, 4002}, {113, 4006}, {114, 4007}, {115, 4008}, {116, 4009}, {117, 4010},
                                        {118, 4001}, {119, 3001}, {120, 3002}, {121, 3003}, {122, 3004}, {125, 5002},
                                        {126, 5003}, {127, 5004}, {128, 5005}, {140, 5006}, {141, 5007}, {142, 5008},
                                        {143, 5009}, {103, 0},    {131, 0},    {109, 0}};
    for (const auto& [button, command] : rows) EXPECT_EQ(buttonCommand(button), command) << button;
    // Only a nonzero result is required, so the command's number can change without breaking this
    // test.
    EXPECT_NE(buttonCommand(112), 0);  // Scrub has no menu item but a command
}

}  // namespace
}  // namespace sondel
