// The one path of every change of the project, whichever menu item, key, control, gesture or dialog
// made it: the snapshot its kind takes before it, then (when it changed something) the modified mark,
// the snapshot after it, a running playback started again over a fresh mix, and the views that show it.
#pragma once

#include <functional>

#include "commands/command_context.h"

namespace sondel {

class TransportCommands;

enum class Change {
    TrackSwitches,  // mute or solo; the solo rule may have turned other tracks over
    TrackLevels,    // volume or pan
    TrackEffects,   // the effect chain
    TrackRecordArm,
    TrackRecordInput,  // record level, recording device and line
    TrackName,
    TrackAdded,
    TrackDeleted,
    ClipLoaded,
    ClipDeleted,
    ClipMoved,
    ClipTrimmed,
    ClipRenamed,
    ClipLocked,
    FadePointAdded,
    FadePointMoved,  // a drag ended, or the point's dialog changed it
    FadePointDeleted,
    PunchMarks,
    MixTime,
    RecordingPlaced,
    HistoryRestored,  // undo, redo
};

enum class Snapshot { None, Before, After };

// What a kind of change asks of the path.
struct ChangeRule {
    Snapshot snapshot = Snapshot::None;
    bool heard = false;        // the mix changes: a running playback goes on over a fresh mix
    bool tracksShown = false;  // every track header, and the shading of the clips, show it
    bool clipsShown = false;   // the clip windows show it
};

ChangeRule changeRule(Change change);

class ProjectChanges {
public:
    explicit ProjectChanges(CommandContext& context) : c_(context) {}

    // The transport whose playback hears the changes; none while the window has no player.
    void attachTransport(TransportCommands* transport) { transport_ = transport; }

    // Runs edit as a change of the kind; edit returns false when it changed nothing after all (a
    // question answered No, a dialog cancelled), and then only a snapshot taken before it remains.
    void apply(Change change, const std::function<bool()>& edit);
    // A change a control has made already (it writes its value into the project at once).
    void changed(Change change) {
        apply(change, [] { return true; });
    }

private:
    void show(const ChangeRule& rule);

    CommandContext& c_;
    TransportCommands* transport_ = nullptr;
};

}  // namespace sondel
