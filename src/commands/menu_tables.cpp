/*
 * Holds the menus, tool buttons and window buttons as data, each entry tying a text or a control
 * id to a command id. Items that read the same in several menus are defined once and copied into
 * the tables, which are not changed after they are built. Whether an item is enabled or checked is
 * decided elsewhere from its id; only the lock item has alternative texts here, and
 * lockClipCaption() picks among them.
 */
#include "commands/menu_tables.h"

#include <array>
#include <initializer_list>
#include <utility>

#include "commands/command_ids.h"

namespace sondel {

namespace {

using namespace command;

// Command 0 with a null text marks a divider, so code that walks a menu must test for it before
// using the text.
constexpr MenuItem kSeparator{0, nullptr};

// In these texts & marks the letter that picks the item, and the part after the tab is shown as
// its shortcut. That part is display text only; the keys themselves are matched in the key table.
constexpr const char* kLockCaption = "Loc&k Clip\tCtrl+K";
// Differs from the menu bar's text only in having no & letter.
constexpr const char* kContextLockCaption = "Lock Clip\tCtrl+K";
constexpr const char* kUnlockCaption = "Unlock Clip\tCtrl+K";

// Clip items shared by the Clip menu and the context menus.
constexpr MenuItem kEditClipItem{kEditClip, "&Edit Clip...\tCtrl+E"};
// Copied into the Clip menu and, through contextClipItems(), into both context menus, so an edit
// here shows in all three.
constexpr MenuItem kRefreshClipItem{kRefreshClip, "&Refresh Clip"};
constexpr MenuItem kRenameClipItem{kRenameClip, "Re&name Clip...\tF2"};
constexpr MenuItem kDeleteClipItem{kDeleteClip, "De&lete Clip...\tCtrl+Del"};
// The fade point items go into the Clip menu and the timeline's menu; the clip list's menu has
// none of them.
constexpr MenuItem kAddFadePointItem{kAddFadePoint, "Add Fa&de Point"};
constexpr MenuItem kDeleteFadePointItem{kDeleteFadePoint, "Delete Fade &Point"};
constexpr MenuItem kEditFadePointItem{kEditFadePoint, "&Edit Fade Point Volume/Pan"};
constexpr MenuItem kSelectAllOfTrackItem{kSelectAllOfTrack, "Select All Clip(s) of Selected Track\tShift+A"};
constexpr MenuItem kSetPunchInItem{kSetPunchIn, "Set Punch In\tShift+P"};
constexpr MenuItem kSetPunchOutItem{kSetPunchOut, "Set Punch Out\tShift+0"};
constexpr MenuItem kClearPunchMarksItem{kClearPunchMarks, "Clear Punch Marks"};
// Track items shared by the Track menu and the timeline's context menu.
constexpr MenuItem kAddTrackItem{kAddTrack, "&Add Track\tCtrl+T"};
constexpr MenuItem kDeleteTrackItem{kDeleteTrack, "&Delete Selected Track...\tShift+Del"};
constexpr MenuItem kMuteTrackItem{kMuteTrack, "&Mute Selected Track\tCtrl+M"};
constexpr MenuItem kSoloTrackItem{kSoloTrack, "&Solo Selected Track\tCtrl+L"};
constexpr MenuItem kTrackEffectsItem{kTrackEffects, "Apply Live Effects to Clips in Selected Track..."};
constexpr MenuItem kRecordModeItem{kRecordMode, "Enable Record Mode of Selected Track"};
// Placed in both the File and the Tools menu, which therefore carry the same text and command.
constexpr MenuItem kOptionsItem{kOptions, "&Options..."};

// The lock item starts with its unlocked text; MainCommands::itemState() supplies the other one
// when a locked clip is selected. The Clip menu's kRecordClip and the Transport menu's kRecord are
// separate ids that run the same transport method.
const std::vector<Menu> kMainMenus{
    {"&File",
     {{kOpen, "&Open...\tCtrl+O"},
      {kClose, "&Close"},
      {kSave, "&Save"},
      {kSaveAs, "Save &As...\tCtrl+S"},
      {kSaveAsAndBurn, "Save &As and Burn To CD..."},
      kSeparator,
      kOptionsItem,
      kSeparator,
      {kExit, "Exit\tAlt+F4"}}},
    {"&Edit",
     {{kUndo, "&Undo \tCtrl+Z"},
      {kRedo, "&Redo \tCtrl+Y"},
      kSeparator,
      {kSelectAll, "Select All Clip(s)\tCtrl+A"},
      kSelectAllOfTrackItem}},
    {"&Track",
     {kAddTrackItem,
      kDeleteTrackItem,
      kSeparator,
      kMuteTrackItem,
      kSoloTrackItem,
      kRecordModeItem,
      {kSetRecordingDevice, "Set Reco&rding Device of Selected Track..."},
      kTrackEffectsItem,
      kSeparator,
      {kIncreaseMixTime, "&Increase mix time\tCtrl+I"},
      {kDecreaseMixTime, "&Decrease mix time\tCtrl+D"}}},
    {"&Clip",
     {{kLoadClips, "Load Clip From &File...\tCtrl+O"},
      {kLoadFromCd, "Load Clip From C&D..."},
      {kRecordClip, "&Record Clip...\tF5"},
      kSeparator,
      kEditClipItem,
      kRefreshClipItem,
      kRenameClipItem,
      kDeleteClipItem,
      {kLockClip, kLockCaption},
      kSeparator,
      kAddFadePointItem,
      kDeleteFadePointItem,
      kEditFadePointItem,
      kSeparator,
      kSetPunchInItem,
      kSetPunchOutItem,
      kClearPunchMarksItem}},
    {"T&ransport",
     {{kRecord, "&Record\tF5"},
      {kPlay, "&Play\tF9"},
      {kStop, "&Stop\tEsc"},
      kSeparator,
      {kGoToStart, "&Go To Start\tHome"},
      {kRewind, "Re&wind\tF7"},
      {kFastForward, "&Fast Forward\tF8"},
      {kGoToEnd, "Go To &End\tEnd"}}},
    {"&View",
     {{kToolBar, "Tool&Bar"},
      {kClipManager, "Clip &Manager"},
      kSeparator,
      {kZoomInHorizontally, "Zoom &In Horizontally\tCtrl+Plus"},
      {kZoomOutHorizontally, "Zoom &Out Horizontally\tCtrl+Minus"},
      {kZoomToSelection, "Zoom To &Selection Horizontally\tCtrl+Shift+S"},
      {kZoomFullHorizontally, "Zoom &Full Horizontally\tCtrl+Shift+F"},
      kSeparator,
      {kZoomInVertically, "Zoom In &Vertically\tShift+Plus"},
      {kZoomOutVertically, "Zoom Out V&ertically\tShift+Minus"},
      {kZoomFullVertically, "Zoom To Full Ver&tically\tShift+F"},
      kSeparator,
      {kZoomOutFullBothAxes, "Zoom Out Full Both A&xes\tCtrl+F"}}},
    {"T&ools", {kOptionsItem}},
    {"&Help",
     {{kHelpContents, "&Help Contents \tF1"},
      kSeparator,
      {kHomePage, "Sondel Home Page"},
      {kTroubleshootingPage, "Online Troubleshooting Problems Page"},
      {kFeedbackPage, "Send Improvement Suggestion or Feedback"},
      {kBugReportPage, "Send Bug Report"},
      {kVendorHomePage, "Veltmark Home Page"},
      kSeparator,
      {kInstallRelatedTools, "&Install Related Tools..."},
      {kCheckForUpdate, "&Check for Updated Version..."},
      kSeparator,
      {kAbout, "&About Sondel..."}}},
};

// The context menus' items on one clip, each menu then goes on with its own.
std::vector<MenuItem> contextClipItems(std::initializer_list<MenuItem> more) {
    // Four clip items, the lock item and a separator make six fixed entries. The caller's items
    // follow in the given order and should not begin with a separator, or two would meet.
    std::vector<MenuItem> items{
        kEditClipItem, kRefreshClipItem, kRenameClipItem, kDeleteClipItem, {kLockClip, kContextLockCaption},
        kSeparator};
    items.insert(items.end(), more);
    return items;
}

// The recording device item is written out here because its text differs from the Track menu's;
// the command id is the same, so both follow the same enabling rule.
const Menu kTimelineContextMenu{"", contextClipItems({kAddFadePointItem,
                                                      kDeleteFadePointItem,
                                                      kEditFadePointItem,
                                                      kSeparator,
                                                      kSelectAllOfTrackItem,
                                                      kSetPunchInItem,
                                                      kSetPunchOutItem,
                                                      kClearPunchMarksItem,
                                                      kSeparator,
                                                      kAddTrackItem,
                                                      kDeleteTrackItem,
                                                      kMuteTrackItem,
                                                      kSoloTrackItem,
                                                      kRecordModeItem,
                                                      {kSetRecordingDevice, "Set Track Recording Device..."},
                                                      kTrackEffectsItem})};

// Three punch items after the six shared ones give nine entries, with no track items among them.
const Menu kClipContextMenu{"", contextClipItems({kSetPunchInItem, kSetPunchOutItem, kClearPunchMarksItem})};

// All but the last button use command ids that the menus also contain, so one handler serves both.
const std::vector<ToolButton> kToolButtons{
    {"Load Clip", "Load clip from file", kLoadClips},
    {"Rip Clip", "Extract clip from CD", kLoadFromCd},
    {"Record Clip", "Record new clip", kRecordClip},
    {"Save As", "Mix down the file or save project", kSaveAs},
    {"Options", "", kOptions},
    {"Help", "Display Help Contents (F1)", kHelpContents},
    {"Tools", "", kToolLauncher},
};

// The rows need no order, because buttonCommand() walks them from the top and takes the first
// match. The stated size must equal the number of rows: a larger one would add rows of zeros, a
// smaller one does not compile.
constexpr std::array<std::pair<int, int>, 20> kButtonCommands{{
    {control::kPlayButton, kPlay},
    {control::kScrubButton, kScrub},
    {control::kStopButton, kStop},
    {114, kGoToStart},
    {115, kRewind},
    {116, kFastForward},
    {117, kGoToEnd},
    {118, kRecord},
    {119, kAddTrack},
    {120, kDeleteTrack},
    {121, kIncreaseMixTime},
    {122, kDecreaseMixTime},
    {125, kZoomInHorizontally},
    {126, kZoomOutHorizontally},
    {127, kZoomToSelection},
    {128, kZoomFullHorizontally},
    {140, kZoomInVertically},
    {141, kZoomOutVertically},
    {142, kZoomFullVertically},
    {143, kZoomOutFullBothAxes},
}};

}  // namespace

// These accessors return references to objects that live until the program ends, so callers may
// keep them. The tables are filled during static initialisation and should be read from main()
// onwards.
const std::vector<Menu>& mainMenus() { return kMainMenus; }
const Menu& timelineContextMenu() { return kTimelineContextMenu; }
const Menu& clipContextMenu() { return kClipContextMenu; }
const std::vector<ToolButton>& toolButtons() { return kToolButtons; }

int buttonCommand(int controlId) {
    for (const auto& [button, commandId] : kButtonCommands)
        if (button == controlId) return commandId;
    // The same value a separator carries, so 0 must stay free as a command id.
    return 0;
}

const char* lockClipCaption(bool locked, bool contextMenu) {
    // The lock state is tested before the kind of menu: a locked clip gets the same text
    // everywhere, and only an unlocked one has a separate text for context menus.
    if (locked) return kUnlockCaption;
    return contextMenu ? kContextLockCaption : kLockCaption;
}

}  // namespace sondel
