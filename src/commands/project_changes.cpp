/*
 * Runs an edit of the project together with the work its kind calls for. A table gives the rule
 * for each kind, and apply follows it in a fixed order: early snapshot, edit, modified mark, late
 * snapshot, playback, views. The edit's return value decides whether anything after it happens.
 */
#include "commands/project_changes.h"

#include "commands/transport_commands.h"

namespace sondel {

// The values of a row are snapshot, heard, tracksShown and clipsShown. ClipMoved, {After, true,
// false, false}, thus takes its snapshot once the clip has moved and lets playback hear it, but
// asks for no track refresh or clip repaint.
ChangeRule changeRule(Change change) {
    using enum Snapshot;
    switch (change) {
        case Change::TrackSwitches: return {None, true, true, false};
        case Change::TrackLevels: return {None, true, false, false};
        case Change::TrackEffects: return {None, true, true, false};
        case Change::TrackRecordArm: return {None, false, true, false};
        case Change::TrackRecordInput: return {None, false, false, false};
        case Change::TrackName: return {None, false, false, false};
        case Change::TrackAdded: return {None, false, false, false};
        case Change::TrackDeleted: return {Before, true, true, false};
        case Change::ClipLoaded: return {After, true, false, false};
        case Change::ClipDeleted: return {Before, true, false, false};
        case Change::ClipMoved: return {After, true, false, false};
        case Change::ClipTrimmed: return {After, true, false, false};
        case Change::ClipRenamed: return {None, false, false, true};
        case Change::ClipLocked: return {None, false, false, true};
        case Change::FadePointAdded: return {After, true, false, true};
        case Change::FadePointMoved: return {After, true, false, true};
        case Change::FadePointDeleted: return {After, true, false, true};
        case Change::PunchMarks: return {After, false, false, true};
        case Change::MixTime: return {None, false, false, false};
        case Change::RecordingPlaced: return {Before, true, true, false};
        // Takes no snapshot, because undo and redo step through the history and must not add to
        // it.
        case Change::HistoryRestored: return {None, true, true, false};
    }
    // A kind without a case gets the default rule: its edit still marks the project modified and
    // refreshes the window, but cannot be undone by itself.
    return {};
}

void ProjectChanges::apply(Change change, const std::function<bool()>& edit) {
    const ChangeRule rule = changeRule(change);
    // Must come before the edit runs, when it is not yet known whether anything will change.
    if (rule.snapshot == Snapshot::Before) c_.history.takeSnapshot();
    if (!edit()) return;
    c_.project.modified = true;
    if (rule.snapshot == Snapshot::After) c_.history.takeSnapshot();
    if (rule.heard && transport_) transport_->hearChange();
    show(rule);
}

void ProjectChanges::show(const ChangeRule& rule) {
    if (rule.tracksShown)
        for (int i = 0; i < c_.project.trackCount(); ++i) c_.timeline.refreshTrack(i);
    if (rule.clipsShown) c_.timeline.repaintClips();
    c_.refresh();
}

}  // namespace sondel
