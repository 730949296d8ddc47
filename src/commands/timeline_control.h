// What the commands of the main window ask of the timeline: its editing state and its view operations.
// The timeline widget implements it; controller tests implement it with a plain fake.
#pragma once

#include <cstdint>
#include <vector>

#include "project/project.h"

namespace sondel {

// The View menu's zoom commands and the zoom buttons.
enum class ZoomCommand {
    InHorizontally,
    OutHorizontally,
    ToSelection,
    FullHorizontally,
    InVertically,
    OutVertically,
    FullVertically,
    OutFullBothAxes,
};

class TimelineControl {
public:
    virtual ~TimelineControl() = default;

    virtual int32_t cursor() const = 0;
    virtual void setCursor(int32_t ms) = 0;
    virtual int32_t selectionStart() const = 0;
    virtual int32_t selectionEnd() const = 0;
    virtual void setSelection(int32_t start, int32_t end) = 0;
    // The length of the timeline ("mix time"); 5000 ms for a new project.
    virtual int32_t mixLength() const = 0;
    virtual void setMixLength(int32_t ms) = 0;

    virtual int selectedTrack() const = 0;
    virtual void selectTrack(int index) = 0;
    // The selected clip, or null.
    virtual Clip* selectedClip() const = 0;
    virtual void selectClip(Clip* clip, bool notify) = 0;
    // Marks every clip (2020), or every clip of one track (2012), as part of the moved group.
    virtual void selectAllClips() = 0;
    virtual void selectAllClipsOfTrack(int index) = 0;
    // The index of the fade point under the mouse in the selected clip, or -1.
    virtual int hoverPointIndex() const = 0;

    virtual void zoom(ZoomCommand command) = 0;
    // Destroys every header and clip window and creates them again from the project.
    virtual void rebuildWindows(Project& project) = 0;
    // Places headers and clip windows again; fit re-fits the row height to the window.
    virtual void relayout(bool fit) = 0;
    // Repaints every clip (after a punch mark, lock or envelope mode change).
    virtual void repaintClips() = 0;
    // Scrolls the track area to its end (after Add Track from a drop beyond the last track).
    virtual void scrollToLastTrack() = 0;
    // Shows or hides a clip's reload button (the clip is being edited externally).
    virtual void setSourceModified(Clip& clip, bool flag) = 0;
    virtual bool sourceModified(const Clip& clip) const = 0;
    // Shows a track's switches again in its header and the grey shading of its clips (after the menu
    // turned mute, solo or record arm over); nothing for a missing track.
    virtual void refreshTrack(int index) = 0;
    // Opens the effect chain dialog of a track, or brings it to the front when it is open.
    virtual void openEffectChain(int index) = 0;

    // The fade point commands on the selected clip, each true when the clip's points changed: a point
    // where the clip was last right-clicked, deleting the point under the mouse, and editing it in its
    // dialog.
    virtual bool addFadePointAtContextPoint() { return false; }
    virtual bool deleteHoveredFadePoint() { return false; }
    virtual bool editHoveredFadePoint() { return false; }
};

}  // namespace sondel
