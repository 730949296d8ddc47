// The main window's editing commands on tracks, clips and the undo history.
#pragma once

#include "commands/command_context.h"
#include "commands/project_changes.h"
#include "commands/track_switches.h"

namespace sondel {

inline constexpr const char* kConfirmDeleteTitle = "Confirm Delete";
inline constexpr const char* kDoNotShowAgain = "Please do not show this message in future";
inline constexpr const char* kConfirmClipDelete = "Are you sure you want to delete this clip from the current project?";
inline constexpr const char* kConfirmTrackDelete =
    "Are you sure you want to remove this track from the current project?";
inline constexpr const char* kLastTrackError =
    "Cannot delete this track because you must have at least one track in your project.";
inline constexpr const char* kLastTrackErrorTitle = "Track Delete Error";
inline constexpr const char* kClipNamePrompt = "Please enter the clip name";
inline constexpr int32_t kMixTimeStep = 5000;

class EditCommands {
public:
    EditCommands(CommandContext& context, ProjectChanges& changes) : c_(context), changes_(changes) {}

    void undo();
    void redo();

    void addTrack();
    void deleteTrack();
    void toggleMute();
    void toggleSolo();
    void toggleRecordMode();
    void increaseMixTime();
    void decreaseMixTime();

    void renameClip();
    void deleteClip(const Clip& clip);
    void deleteSelectedClip();
    void toggleLock();
    void setPunchIn();
    void setPunchOut();
    void clearPunchMarks();
    // The fade point commands on the selected clip.
    void addFadePoint();
    void deleteFadePoint();
    void editFadePoint();

private:
    // Runs restore on the history with the timeline's clip windows out of the way.
    template <typename Step>
    void restoreWith(Step step);
    // True when the question is not asked (its setting is off) or answered Yes; the check box's state,
    // inverted, is stored in the setting whatever the answer.
    bool confirm(const char* setting, const char* text);
    // The clips a punch command acts on: the selected one, or every clip when none is selected.
    template <typename Mark>
    void markPunch(Mark mark);
    // Turns a switch of the selected track over; nothing without a track.
    void toggleSwitch(SwitchChanges (*toggle)(Project&, Track&));
    // A fade point command on the selected clip, a change when the timeline reports one.
    void fadePointCommand(Change change, bool (TimelineControl::*command)());

    CommandContext& c_;
    ProjectChanges& changes_;
};

}  // namespace sondel
