/*
 * Checks which command ids are enabled and which are shown as checked in a set of window states.
 * Each named context starts from the defaults and changes a few fields; a table row points to one
 * and lists ids that stateAllows must accept or refuse for it. The parameterized test runs once
 * per row, and a plain test covers itemChecked.
 */
#include "commands/menu_state.h"

#include <gtest/gtest.h>

namespace sondel {
namespace {

// Takes a plain function pointer, so the lambdas passed in must capture nothing. Fields a lambda
// leaves alone keep the defaults of MenuContext.
MenuContext with(void (*change)(MenuContext&)) {
    MenuContext context;
    change(context);
    return context;
}

const MenuContext kNewProject{};
const MenuContext kModified = with([](MenuContext& c) { c.modified = true; });
const MenuContext kClips = with([](MenuContext& c) { c.haveClips = true; });
const MenuContext kSelected = with([](MenuContext& c) { c.haveClips = c.clipSelected = true; });
const MenuContext kEditedExternally =
    with([](MenuContext& c) { c.haveClips = c.clipSelected = c.clipEditedExternally = true; });
const MenuContext kFull = with([](MenuContext& c) { c.trackRoom = c.clipRoom = false; });
const MenuContext kHistory = with([](MenuContext& c) { c.canUndoRedo = true; });
const MenuContext kTimelineMenu = with([](MenuContext& c) {
    c.menu = MenuKind::Timeline;
    c.haveClips = c.clipSelected = true;
});
// Differs from the context above only in pointHovered: in the timeline menu 2009 and 2010 are
// refused without it and allowed with it, while kSelected allows both with that field at its
// default.
const MenuContext kTimelineMenuOnPoint = with([](MenuContext& c) {
    c.menu = MenuKind::Timeline;
    c.haveClips = c.clipSelected = c.pointHovered = true;
});
const MenuContext kClipListNoRow = with([](MenuContext& c) {
    c.menu = MenuKind::ClipList;
    c.haveClips = true;
});

// An id in neither list is not tested for that state, so a row can name just what matters:
// "modified" only asks that 1003, refused for a new project, is allowed.
struct StateRow {
    const char* state;
    const MenuContext* context;
    std::vector<int> enabled;
    std::vector<int> disabled;
};

const StateRow kRows[] = {
    {"new project",
     &kNewProject,
     {1002, 1004, 1005, 3001, 3002, 3003, 3004, 2001, 2020, 5002, 5009},
     {1003, 7001, 7002, 2004, 2005, 2006, 2007, 2008, 2009, 2010, 2011, 2012, 2014, 2016, 2017}},
    {"modified", &kModified, {1003}, {}},
    {"clips, none selected", &kClips, {2012, 2014, 2016, 2017}, {2004, 2005, 2006, 2007, 2008, 2009, 2010, 2011}},
    {"clip selected", &kSelected, {2004, 2005, 2007, 2008, 2009, 2010, 2011, 2012}, {2006, 1003}},
    {"edited externally", &kEditedExternally, {2006}, {}},
    {"history", &kHistory, {7001, 7002}, {}},
    {"project file full", &kFull, {1002, 3002, 2003}, {3001, 2001, 2002}},
    {"timeline menu", &kTimelineMenu, {2004, 2005, 2007, 2008, 2011, 2014}, {2009, 2010, 2006}},
    {"timeline menu on a point", &kTimelineMenuOnPoint, {2009, 2010}, {}},
    {"clip list without row", &kClipListNoRow, {}, {2004, 2005, 2006, 2007, 2011, 2014, 2016, 2017}},
};

class MenuState : public ::testing::TestWithParam<StateRow> {};

TEST_P(MenuState, EnablesItemsByTheWindowsState) {
    const StateRow& row = GetParam();
    for (const int id : row.enabled) EXPECT_TRUE(stateAllows(id, *row.context)) << row.state << " " << id;
    for (const int id : row.disabled) EXPECT_FALSE(stateAllows(id, *row.context)) << row.state << " " << id;
}

INSTANTIATE_TEST_SUITE_P(Rows, MenuState, ::testing::ValuesIn(kRows));

TEST(MenuState, ToolBarAndClipManagerAreCheckedByTheirSettings) {
    // The two flags hold opposite values and are then swapped, so reading the wrong flag for 5001
    // or 5010 would fail.
    MenuContext context;
    context.toolBarShown = false;
    context.clipManagerShown = true;
    EXPECT_FALSE(itemChecked(5001, context));
    EXPECT_TRUE(itemChecked(5010, context));
    context.toolBarShown = true;
    context.clipManagerShown = false;
    EXPECT_TRUE(itemChecked(5001, context));
    EXPECT_FALSE(itemChecked(5010, context));
    EXPECT_FALSE(itemChecked(1003, context));
}

}  // namespace
}  // namespace sondel
