/*
 * Looks a command id up in one handler table, checks it against the window's state and runs it, so
 * menus and keys share the same rules. execute() goes through isEnabled(), itemState() and
 * handles() before it calls a handler; zoom ids have no handler and go to the timeline instead.
 * Held keys bypass execute(): keyDown() and keyUp() drive a cue on the transport and remember the
 * key in heldKey_. The transport arrives through attachTransport(), and until then its commands
 * count as disabled.
 */
#include "commands/main_commands.h"

#include <algorithm>
#include <optional>

#include "commands/command_ids.h"
#include "commands/key_codes.h"
#include "commands/key_table.h"
#include "commands/menu_tables.h"
#include "commands/options_settings.h"
#include "devices/sound_devices.h"
#include "import/vendor_addresses.h"
#include "project/project_file.h"
#include "shell/product.h"
#include "shell/settings_store.h"

namespace sondel {

using namespace command;

namespace {

constexpr const char* kHelpContentsTopic = "index";

std::string reportQuery() { return std::string("?software=") + kProductName + "&version=" + kProductVersion; }

// The View menu's zoom items, each the timeline's zoom of that name.
std::optional<ZoomCommand> zoomOf(int id) {
    // An empty result also tells handles() that the id is not a zoom.
    switch (id) {
        case kZoomInHorizontally: return ZoomCommand::InHorizontally;
        case kZoomOutHorizontally: return ZoomCommand::OutHorizontally;
        case kZoomToSelection: return ZoomCommand::ToSelection;
        case kZoomFullHorizontally: return ZoomCommand::FullHorizontally;
        case kZoomInVertically: return ZoomCommand::InVertically;
        case kZoomOutVertically: return ZoomCommand::OutVertically;
        case kZoomFullVertically: return ZoomCommand::FullVertically;
        case kZoomOutFullBothAxes: return ZoomCommand::OutFullBothAxes;
        default: return std::nullopt;
    }
}

}  // namespace

std::string helpPageAddress(int id) {
    const std::string site = kVendorWebSite;
    // Two of the pages carry the product name and version as a query. An id without a case,
    // kVendorHomePage among them, gives the bare site address.
    switch (id) {
        case kHomePage: return site + "sondel/index.html";
        case kTroubleshootingPage: return site + "kb/index.html";
        case kFeedbackPage: return site + "suggestions/index.html" + reportQuery();
        case kBugReportPage: return site + "software/bug.html" + reportQuery();
        default: return site;
    }
}

MainCommands::MainCommands(Project& project, UndoHistory& history, TimelineControl& timeline, CommandHost& host,
                           Prompts& prompts)
    : context_{project, history, timeline, host, prompts},
      changes_(context_),
      files_(context_, changes_),
      edits_(context_, changes_) {}

// The project is closed before the new state is built, and the snapshot comes last so that it is
// taken of the new project.
void MainCommands::startUp() {
    files_.closeProject();
    files_.newProjectState();
    context_.history.takeSnapshot();
}

// Both this object and changes_ are given the pointer, so they work with the same transport.
// Passing null disables the transport commands again.
void MainCommands::attachTransport(TransportCommands* transport) {
    transport_ = transport;
    changes_.attachTransport(transport);
}

// Built on the first call and not changed afterwards, so the pointers find() returns into it stay
// valid. The rows marked true rely on handles() refusing them while no transport is attached, as
// most of them call through transport_ without a null check. A new command needs a row here, or a
// case in zoomOf(), to be enabled.
const std::vector<MainCommands::Handler>& MainCommands::handlers() {
    static const std::vector<Handler> table{
        {kOpen, [](MainCommands& m) { m.files_.open(); }},
        {kClose, [](MainCommands& m) { m.files_.close(); }},
        {kSave, [](MainCommands& m) { m.files_.save(); }},
        {kSaveAs, [](MainCommands& m) { m.files_.saveAs(); }},
        {kExit, [](MainCommands& m) { m.files_.exit(); }},
        {kUndo, [](MainCommands& m) { m.edits_.undo(); }},
        {kRedo, [](MainCommands& m) { m.edits_.redo(); }},
        {kSelectAll, [](MainCommands& m) { m.context_.timeline.selectAllClips(); }},
        {kSelectAllOfTrack,
         [](MainCommands& m) { m.context_.timeline.selectAllClipsOfTrack(m.context_.timeline.selectedTrack()); }},
        {kAddTrack, [](MainCommands& m) { m.edits_.addTrack(); }},
        {kDeleteTrack, [](MainCommands& m) { m.edits_.deleteTrack(); }},
        {kMuteTrack, [](MainCommands& m) { m.edits_.toggleMute(); }},
        {kSoloTrack, [](MainCommands& m) { m.edits_.toggleSolo(); }},
        {kRecordMode, [](MainCommands& m) { m.edits_.toggleRecordMode(); }},
        {kTrackEffects,
         [](MainCommands& m) { m.context_.timeline.openEffectChain(m.context_.timeline.selectedTrack()); }},
        {kIncreaseMixTime, [](MainCommands& m) { m.edits_.increaseMixTime(); }},
        {kDecreaseMixTime, [](MainCommands& m) { m.edits_.decreaseMixTime(); }},
        {kLoadClips, [](MainCommands& m) { m.files_.loadClips(); }},
        {kLoadFromCd, [](MainCommands& m) { m.files_.loadFromCd(); }},
        {kRenameClip, [](MainCommands& m) { m.edits_.renameClip(); }},
        {kDeleteClip, [](MainCommands& m) { m.edits_.deleteSelectedClip(); }},
        {kLockClip, [](MainCommands& m) { m.edits_.toggleLock(); }},
        {kAddFadePoint, [](MainCommands& m) { m.edits_.addFadePoint(); }},
        {kDeleteFadePoint, [](MainCommands& m) { m.edits_.deleteFadePoint(); }},
        {kEditFadePoint, [](MainCommands& m) { m.edits_.editFadePoint(); }},
        {kSetPunchIn, [](MainCommands& m) { m.edits_.setPunchIn(); }},
        {kSetPunchOut, [](MainCommands& m) { m.edits_.setPunchOut(); }},
        {kClearPunchMarks, [](MainCommands& m) { m.edits_.clearPunchMarks(); }},
        {kToolBar, [](MainCommands& m) { m.toggleToolBar(); }},
        {kClipManager, [](MainCommands& m) { m.toggleClipManager(); }},
        {kOptions, [](MainCommands& m) { m.options(); }},
        {kHelpContents, [](MainCommands& m) { m.context_.host.openHelp(kHelpContentsTopic); }},
        {kHomePage, [](MainCommands& m) { m.openPage(kHomePage); }},
        {kTroubleshootingPage, [](MainCommands& m) { m.openPage(kTroubleshootingPage); }},
        {kFeedbackPage, [](MainCommands& m) { m.openPage(kFeedbackPage); }},
        {kBugReportPage, [](MainCommands& m) { m.openPage(kBugReportPage); }},
        {kVendorHomePage, [](MainCommands& m) { m.openPage(kVendorHomePage); }},
        {kSetRecordingDevice, [](MainCommands& m) { m.setRecordingDevice(); }},
        {kPlay, [](MainCommands& m) { m.transport_->play(); }, true},
        {kScrub, [](MainCommands& m) { m.transport_->scrub(); }, true},
        {kStop, [](MainCommands& m) { m.transport_->stop(); }, true},
        {kRecord, [](MainCommands& m) { m.transport_->record(); }, true},
        {kRecordClip, [](MainCommands& m) { m.transport_->record(); }, true},
        {kGoToStart, [](MainCommands& m) { m.transport_->goToStart(); }, true},
        {kGoToEnd, [](MainCommands& m) { m.transport_->goToEnd(); }, true},
        {kRewind, [](MainCommands& m) { m.cueStep(kRewind); }, true},
        {kFastForward, [](MainCommands& m) { m.cueStep(kFastForward); }, true},
    };
    return table;
}

const MainCommands::Handler* MainCommands::find(int id) {
    const auto& table = handlers();
    const auto at = std::find_if(table.begin(), table.end(), [&](const Handler& h) { return h.command == id; });
    return at == table.end() ? nullptr : &*at;
}

bool MainCommands::handles(int id) const {
    if (const Handler* handler = find(id)) return !handler->needsTransport || transport_;
    return zoomOf(id).has_value();
}

bool MainCommands::execute(int id) {
    // An id that passes has either a handler or a zoom, so zoomOf() cannot be empty in the else
    // branch below.
    if (!isEnabled(id)) return false;
    if (const Handler* handler = find(id)) {
        handler->run(*this);
    } else {
        context_.timeline.zoom(*zoomOf(id));
        context_.refresh();
    }
    return true;
}

// Gathers the state afresh on each call, settings included, so there is no cached state to bring
// up to date after a change.
MenuContext MainCommands::menuContext(MenuKind menu) const {
    const TimelineControl& timeline = context_.timeline;
    const Clip* clip = timeline.selectedClip();
    MenuContext state;
    state.menu = menu;
    state.modified = context_.project.modified;
    // The clip manager's menu needs a selected row as well as a selected clip: with a clip but no
    // row, ClipList gives false while the other two menus give true.
    state.clipSelected = clip != nullptr && (menu != MenuKind::ClipList || clipListRowSelected_);
    state.clipEditedExternally = clip && timeline.sourceModified(*clip);
    state.haveClips = context_.project.clipCount() > 0;
    state.canUndoRedo = context_.history.canUndoRedo();
    state.toolBarShown = SettingsStore::getBool(settings::kSection, settings::kShowMainToolbar, true);
    state.clipManagerShown = SettingsStore::getBool(kClipManagerSection, kClipManagerVisible, true);
    // Index 0 is a real point, so only a negative index means that none is hovered.
    state.pointHovered = clip && timeline.hoverPointIndex() >= 0;
    state.trackRoom = fileHoldsAnotherTrack(context_.project);
    state.clipRoom = fileHoldsAnotherClip(context_.project);
    return state;
}

ItemState MainCommands::itemState(int id, const MenuContext& context) const {
    ItemState state{handles(id) && stateAllows(id, context), itemChecked(id, context), nullptr};
    // Only the lock item changes its text, and only with a clip selected; otherwise the null
    // caption leaves the table's text in place.
    if (const Clip* clip = context_.timeline.selectedClip(); id == kLockClip && clip)
        state.caption = lockClipCaption(clip->locked, context.menu != MenuKind::MenuBar);
    return state;
}

bool MainCommands::keyDown(int key, bool autoRepeat, bool editBoxTakesKey) {
    const bool scrubbing = transport_ && transport_->player().isScrubbing();
    const KeyCommand pressed = keyDownCommand(key, autoRepeat, {editBoxTakesKey, scrubbing});
    if (pressed.action == KeyAction::None) return false;
    // A repeat is taken on the same condition as the first press, so the keys of a disabled cue go
    // on to the focused control instead of being swallowed.
    if (pressed.action == KeyAction::Swallow) return isEnabled(pressed.command);
    if (pressed.action == KeyAction::Press) {
        if (!isEnabled(pressed.command)) return false;
        // The modifiers are stripped because they may differ at the release: Shift+Left going down
        // and plain Left coming up both compare as 0x25.
        heldKey_ = keys::virtualKey(key);
        holdCue(pressed.command, true);
        return true;
    }
    return execute(pressed.command);
}

// The key that holds a cue ends it when it comes up, whatever modifiers are down then and wherever
// the focus has gone meanwhile.
bool MainCommands::keyUp(int key) {
    const KeyCommand released = keyUpCommand(key);
    // A release counts only for the key whose press is remembered: after F7 (0x76) went down,
    // letting go of Left does nothing, although both mean Rewind. This also ignores a key whose
    // press was left to an edit box.
    if (released.action != KeyAction::Release || keys::virtualKey(key) != heldKey_) return false;
    heldKey_ = 0;
    holdCue(released.command, false);
    return true;
}

// Any id other than kFastForward passes false to cuePress(), and a release ignores the id.
void MainCommands::holdCue(int id, bool down) {
    if (!transport_) return;
    if (down)
        transport_->cuePress(id == kFastForward);
    else
        transport_->cueRelease();
}

void MainCommands::cueStep(int id) {
    holdCue(id, true);
    holdCue(id, false);
}

void MainCommands::setEnvelopeMode(int mode) {
    // repaintClips() is not given the mode, so the setting has to be stored before the repaint.
    SettingsStore::setInt(settings::kSection, settings::kEnvelope, mode);
    context_.timeline.repaintClips();
}

void MainCommands::toggleToolBar() {
    const bool shown = !SettingsStore::getBool(settings::kSection, settings::kShowMainToolbar, true);
    // The choice is stored as well as shown, because menuContext() takes the check mark from the
    // setting.
    SettingsStore::setBool(settings::kSection, settings::kShowMainToolbar, shown);
    context_.host.showToolBar(shown);
}

// Asks the host for the opposite of the stored state and writes no setting itself, unlike
// toggleToolBar().
void MainCommands::toggleClipManager() {
    context_.host.showClipManager(!SettingsStore::getBool(kClipManagerSection, kClipManagerVisible, true));
}

void MainCommands::options() {
    // Read before the sheet opens, since afterwards there would be nothing left to compare the new
    // choice with.
    const WorkingFolderChoice before = readWorkingFolderChoice();
    if (!context_.host.showOptions()) return;
    if (!workingFolderChanged(before, readWorkingFolderChoice())) return;
    context_.prompts.message(kShutDownText, kShutDownTitle, PromptIcon::Information);
    files_.exit();
}

void MainCommands::openPage(int id) { context_.host.openWebPage(helpPageAddress(id)); }

void MainCommands::setRecordingDevice() {
    Track* track = context_.project.trackAt(context_.timeline.selectedTrack());
    if (!track) return;
    // The choice is made on a copy, so a cancelled dialog returns false with the track's input,
    // device name and line untouched.
    changes_.apply(Change::TrackRecordInput, [&] {
        RecordInput input = track->recordInput;
        if (!context_.host.chooseRecordInput(input)) return false;
        // Each recording opens its device from here; a recording already running keeps its device.
        track->recordInput = input;
        // The name and line go into the project file and survive a refresh of the header.
        track->recordDeviceName = inputDeviceName(input.deviceNumber);
        track->savedInputChannel = input.inputChannel;
        return true;
    });
}

void MainCommands::cursorMoved() {
    // While playing, this leaves at once and the refresh below is skipped.
    if (transport_ && transport_->playing()) return transport_->play();
    context_.refresh();
}

void MainCommands::addTrackRequested() {
    edits_.addTrack();
    // Follows the adding, so that a new track already counts as the last one.
    context_.timeline.scrollToLastTrack();
}

}  // namespace sondel
