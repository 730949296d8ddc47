/*
 * Decides whether a command is enabled or checked purely from the MenuContext it is given, so the
 * same id can get different answers in different menus.
 */
#include "commands/menu_state.h"

#include "commands/command_ids.h"

namespace sondel {

using namespace command;

bool stateAllows(int id, const MenuContext& context) {
    switch (id) {
        case kSave: return context.modified;
        case kRefreshClip: return context.clipSelected && context.clipEditedExternally;
        case kDeleteFadePoint:
        case kEditFadePoint:
            // With a clip selected but no point hovered, the timeline's menu refuses these two
            // while the menu bar and the clip list allow them.
            return context.clipSelected && (context.menu != MenuKind::Timeline || context.pointHovered);
        case kEditClip:
        case kDeleteClip:
        case kLockClip:
        case kAddFadePoint:
        case kRenameClip: return context.clipSelected;
        case kSetPunchIn:
        case kSetPunchOut:
        // Outside the clip list one clip in the project is enough, because the punch commands act
        // on every clip when none is selected.
        case kClearPunchMarks: return context.menu == MenuKind::ClipList ? context.clipSelected : context.haveClips;
        case kSelectAllOfTrack: return context.haveClips;
        case kAddTrack: return context.trackRoom;
        case kLoadClips:
        case kLoadFromCd: return context.clipRoom;
        case kUndo:
        case kRedo: return context.canUndoRedo;
        default: return true;
    }
}

bool itemChecked(int id, const MenuContext& context) {
    if (id == kToolBar) return context.toolBarShown;
    if (id == kClipManager) return context.clipManagerShown;
    return false;
}

}  // namespace sondel
