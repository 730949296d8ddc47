// What a clip window asks of the timeline it lies on: the marks it draws, the selection, cursor and
// clip selection its gestures set, the move the timeline carries out, the tooltip and messages, and the
// changes it made to its clip.
#pragma once

#include <QPoint>
#include <string>

#include "commands/project_changes.h"
#include "project/project.h"
#include "ui/timeline/time_view.h"

namespace sondel {
class Prompts;
}

namespace sondel::ui {

class ClipWindow;

class ClipHost {
public:
    virtual ~ClipHost() = default;

    virtual const TimeMarks& marks() const = 0;
    // The envelope the clips show and edit: pan when true, else volume.
    virtual bool panEnvelope() const = 0;

    // A press in a clip's wave area starts a selection at ms: cursor and selection stand there, untold.
    virtual void beginSelectionAt(int32_t ms) = 0;
    // The selection a drag made, and the cursor it left; both are told to the main window.
    virtual void setSelectionEverywhere(int32_t start, int32_t end) = 0;
    virtual void setCursorTime(int32_t ms) = 0;

    virtual void selectClipWindow(ClipWindow* window, bool notify) = 0;
    // Shift or Ctrl pressed on a clip: the selected clip joins the group that moves together.
    virtual void groupSelectedClip() = 0;
    // The caption was dragged: the timeline moves the selected clips until the button is released.
    virtual void startClipMove() = 0;
    virtual bool movingClip() const = 0;
    // A right click on the clip window, at local (in the timeline) and global positions.
    virtual void requestClipContextMenu(QPoint local, QPoint global) = 0;

    // The one tooltip of the clip windows: a fade point's value at `at` in the window.
    virtual void showPointTip(const ClipWindow& window, int value, QPoint at) = 0;
    virtual void hideTip() = 0;
    virtual void showMessage(const std::string& text, const std::string& title) = 0;
    // Where questions go; none answers every question yes.
    virtual Prompts* prompts() const = 0;

    // The clip window changed its clip (its lock, fade points, or its length by a trim).
    virtual void clipChanged(Change change) = 0;
    virtual void deleteClip(Clip& clip) = 0;
    virtual void reloadClip(Clip& clip) = 0;
};

}  // namespace sondel::ui
