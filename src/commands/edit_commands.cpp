#include "commands/edit_commands.h"

#include <algorithm>

#include "commands/new_track.h"
#include "commands/track_switches.h"
#include "project/project_file.h"
#include "shell/product.h"
#include "shell/settings_store.h"
#include "shell/text_limits.h"
#include "shell/warning_question.h"

namespace sondel {

template <typename Step>
void EditCommands::restoreWith(Step step) {
    changes_.apply(Change::HistoryRestored, [&] {
        const int before = c_.history.current();
        c_.timeline.selectClip(nullptr, false);
        step();
        if (c_.history.current() == before) return false;
        c_.timeline.relayout(false);
        return true;
    });
}

void EditCommands::undo() {
    restoreWith([&] { c_.history.undo(); });
}

void EditCommands::redo() {
    restoreWith([&] { c_.history.redo(); });
}

void EditCommands::addTrack() {
    if (!fileHoldsAnotherTrack(c_.project)) {
        c_.prompts.message(trackLimitText(), kProductName, PromptIcon::Warning);
        return;
    }
    changes_.apply(Change::TrackAdded, [&] {
        addTrackWithPreferredDevice(c_.project);
        return true;
    });
}

bool EditCommands::confirm(const char* setting, const char* text) {
    return confirmWarning(c_.prompts, {setting, text, kConfirmDeleteTitle, kDoNotShowAgain});
}

void EditCommands::deleteTrack() {
    const int track = c_.timeline.selectedTrack();
    if (!c_.project.trackAt(track)) return;
    changes_.apply(Change::TrackDeleted, [&] {
        const bool holdsClips = std::any_of(c_.project.clips.begin(), c_.project.clips.end(),
                                            [&](const auto& clip) { return clip->trackNumber == track; });
        if (holdsClips && !confirm(settings::kWarnTrackDelete, kConfirmTrackDelete)) return false;
        if (c_.project.trackCount() <= 1) {
            c_.prompts.message(kLastTrackError, kLastTrackErrorTitle, PromptIcon::Error);
            return false;
        }
        if (const Clip* selected = c_.timeline.selectedClip(); selected && selected->trackNumber == track)
            c_.timeline.selectClip(nullptr, false);
        c_.project.removeTrack(track);
        if (c_.timeline.selectedTrack() >= c_.project.trackCount())
            c_.timeline.selectTrack(c_.project.trackCount() - 1);
        return true;
    });
}

void EditCommands::toggleSwitch(SwitchChanges (*toggle)(Project&, Track&)) {
    Track* track = c_.project.trackAt(c_.timeline.selectedTrack());
    if (!track) return;
    changes_.apply(Change::TrackSwitches, [&] {
        toggle(c_.project, *track);
        return true;
    });
}

void EditCommands::toggleMute() { toggleSwitch(sondel::toggleMute); }

void EditCommands::toggleSolo() { toggleSwitch(sondel::toggleSolo); }

void EditCommands::toggleRecordMode() {
    Track* track = c_.project.trackAt(c_.timeline.selectedTrack());
    if (!track) return;
    changes_.apply(Change::TrackRecordArm, [&] {
        track->recordArmed = !track->recordArmed;
        return true;
    });
}

void EditCommands::increaseMixTime() {
    changes_.apply(Change::MixTime, [&] {
        c_.timeline.setMixLength(c_.timeline.mixLength() + kMixTimeStep);
        return true;
    });
}

void EditCommands::decreaseMixTime() {
    const int32_t shorter = c_.timeline.mixLength() - kMixTimeStep;
    if (shorter < 1 || c_.project.mixLengthMs() >= shorter) return;
    changes_.apply(Change::MixTime, [&] {
        c_.timeline.setMixLength(shorter);
        return true;
    });
}

void EditCommands::renameClip() {
    Clip* clip = c_.timeline.selectedClip();
    if (!clip) return;
    changes_.apply(Change::ClipRenamed, [&] {
        std::string name = clip->name;
        if (!c_.host.editText(kClipNamePrompt, name)) return false;
        clip->name = cutUtf8(name);
        return true;
    });
}

void EditCommands::deleteClip(const Clip& clip) {
    changes_.apply(Change::ClipDeleted, [&] {
        if (!confirm(settings::kWarnClipDelete, kConfirmClipDelete)) return false;
        if (c_.timeline.selectedClip() == &clip) c_.timeline.selectClip(nullptr, false);
        c_.project.removeClip(clip);
        return true;
    });
}

void EditCommands::deleteSelectedClip() {
    if (const Clip* clip = c_.timeline.selectedClip()) deleteClip(*clip);
}

void EditCommands::toggleLock() {
    Clip* clip = c_.timeline.selectedClip();
    if (!clip) return;
    changes_.apply(Change::ClipLocked, [&] {
        clip->locked = !clip->locked;
        return true;
    });
}

template <typename Mark>
void EditCommands::markPunch(Mark mark) {
    changes_.apply(Change::PunchMarks, [&] {
        if (Clip* selected = c_.timeline.selectedClip())
            mark(*selected);
        else
            for (const auto& clip : c_.project.clips) mark(*clip);
        return true;
    });
}

void EditCommands::setPunchIn() {
    const int32_t cursor = c_.timeline.cursor();
    markPunch([&](Clip& clip) {
        clip.punchIn = cursor;
        clip.punchInSet = true;
    });
}

void EditCommands::setPunchOut() {
    const int32_t cursor = c_.timeline.cursor();
    markPunch([&](Clip& clip) {
        clip.punchOut = cursor;
        clip.punchOutSet = true;
    });
}

void EditCommands::clearPunchMarks() {
    markPunch([](Clip& clip) {
        clip.punchIn = clip.punchOut = 0;
        clip.punchInSet = clip.punchOutSet = false;
    });
}

void EditCommands::fadePointCommand(Change change, bool (TimelineControl::*command)()) {
    if (!c_.timeline.selectedClip()) return;
    changes_.apply(change, [&] { return (c_.timeline.*command)(); });
}

void EditCommands::addFadePoint() {
    fadePointCommand(Change::FadePointAdded, &TimelineControl::addFadePointAtContextPoint);
}

void EditCommands::deleteFadePoint() {
    fadePointCommand(Change::FadePointDeleted, &TimelineControl::deleteHoveredFadePoint);
}

void EditCommands::editFadePoint() { fadePointCommand(Change::FadePointMoved, &TimelineControl::editHoveredFadePoint); }

}  // namespace sondel
