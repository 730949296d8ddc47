// The main window's menus, context menus, tool bar and buttons as data; the window builds its widgets
// from these tables. A caption holds its shortcut text after a "\t".
#pragma once

#include <vector>

namespace sondel {

struct MenuItem {
    int id;               // 0 for a separator
    const char* caption;  // null for a separator
};

struct Menu {
    const char* title;
    std::vector<MenuItem> items;
};

struct ToolButton {
    const char* caption;
    const char* tip;  // empty when the button has no tip
    int command;
};

// The menu bar in order: File, Edit, Track, Clip, Transport, View, Tools, Help.
const std::vector<Menu>& mainMenus();
// The timeline's context menu: the clip items, then the track items.
const Menu& timelineContextMenu();
// The clip manager's context menu: the clip commands.
const Menu& clipContextMenu();
const std::vector<ToolButton>& toolButtons();

// The command of a button of the main window (transport, track, mix time and zoom buttons), or 0.
int buttonCommand(int controlId);

// The caption of the lock item: the main menu's own, or the context menus' plain one.
const char* lockClipCaption(bool locked, bool contextMenu);

}  // namespace sondel
