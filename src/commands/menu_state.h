// When the main window's menu items are enabled and checked, from the window's state.
#pragma once

namespace sondel {

// Which menu is opened: the menu bar, the timeline's context menu or the clip manager's.
enum class MenuKind { MenuBar, Timeline, ClipList };

struct MenuContext {
    MenuKind menu = MenuKind::MenuBar;
    bool modified = false;
    bool clipSelected = false;          // for the clip manager: and a row of its list is selected
    bool clipEditedExternally = false;  // the selected clip is being edited externally
    bool haveClips = false;             // the project has at least one clip
    bool canUndoRedo = false;
    bool toolBarShown = true;      // "ShowMainToolbar"
    bool clipManagerShown = true;  // the clip manager's "Visible"
    bool pointHovered = false;     // the selected clip has a fade point under the mouse
    bool trackRoom = true;         // a project file can hold one more track
    bool clipRoom = true;          // a project file can hold one more clip
};

// Whether the window's state allows the command; commands without a rule are always allowed.
bool stateAllows(int id, const MenuContext& context);
// Whether the item carries a check mark (Tool Bar, Clip Manager).
bool itemChecked(int id, const MenuContext& context);

}  // namespace sondel
