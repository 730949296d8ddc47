#include "commands/edit_commands.h"

#include <algorithm>

#include "commands/new_track.h"
#include "commands/track_switches.h"
#include "project/project_file.h"
#include "shell/product.h"
#include "shell/settings_store.h"
#include "shell/text_limits.h"

namespace sondel {

template <typename Step>
void EditCommands::restoreWith(Step step) {
    const int before = c_.history.current();
    c_.timeline.selectClip(nullptr, false);
    step();
    if (c_.history.current() == before) return;
    c_.markModified();
    c_.timeline.relayout(false);
    c_.refresh();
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
    c_.markModified();
    addTrackWithPreferredDevice(c_.project);
    c_.refresh();
}

bool EditCommands::confirm(const char* setting, const char* text) {
    if (!SettingsStore::getBool(settings::kSection, setting, true)) return true;
    bool doNotShow = false;
    const bool yes = c_.prompts.askWithCheck(text, kConfirmDeleteTitle, kDoNotShowAgain, doNotShow);
    SettingsStore::setBool(settings::kSection, setting, !doNotShow);
    return yes;
}

void EditCommands::deleteTrack() {
    const int track = c_.timeline.selectedTrack();
    if (!c_.project.trackAt(track)) return;
    c_.takeSnapshot();
    const bool holdsClips = std::any_of(c_.project.clips.begin(), c_.project.clips.end(),
                                        [&](const auto& clip) { return clip->trackNumber == track; });
    if (holdsClips && !confirm(settings::kWarnTrackDelete, kConfirmTrackDelete)) return;
    if (c_.project.trackCount() <= 1) {
        c_.prompts.message(kLastTrackError, kLastTrackErrorTitle, PromptIcon::Error);
        return;
    }
    c_.markModified();
    if (const Clip* selected = c_.timeline.selectedClip(); selected && selected->trackNumber == track)
        c_.timeline.selectClip(nullptr, false);
    c_.project.removeTrack(track);
    if (c_.timeline.selectedTrack() >= c_.project.trackCount()) c_.timeline.selectTrack(c_.project.trackCount() - 1);
    c_.refresh();
}

void EditCommands::showSwitches() {
    for (int i = 0; i < c_.project.trackCount(); ++i) c_.timeline.refreshTrack(i);
}

void EditCommands::toggleSwitch(SwitchChanges (*toggle)(Project&, Track&)) {
    Track* track = c_.project.trackAt(c_.timeline.selectedTrack());
    if (!track) return;
    const SwitchChanges changes = toggle(c_.project, *track);
    showSwitches();  // the solo rule may have changed any track
    if (changes.mute) trackMuteChanged();
    if (changes.solo) trackSoloChanged();
}

void EditCommands::toggleMute() { toggleSwitch(sondel::toggleMute); }

void EditCommands::toggleSolo() { toggleSwitch(sondel::toggleSolo); }

void EditCommands::toggleRecordMode() {
    const int index = c_.timeline.selectedTrack();
    Track* track = c_.project.trackAt(index);
    if (!track) return;
    track->recordArmed = !track->recordArmed;
    c_.timeline.refreshTrack(index);
}

void EditCommands::trackMuteChanged() {
    c_.markModified();
    c_.timeline.repaintClips();
}

void EditCommands::trackSoloChanged() { c_.markModified(); }

void EditCommands::increaseMixTime() {
    c_.markModified();
    c_.timeline.setMixLength(c_.timeline.mixLength() + kMixTimeStep);
    c_.refresh();
}

void EditCommands::decreaseMixTime() {
    const int32_t shorter = c_.timeline.mixLength() - kMixTimeStep;
    if (shorter < 1 || c_.project.mixLengthMs() >= shorter) return;
    c_.markModified();
    c_.timeline.setMixLength(shorter);
    c_.refresh();
}

void EditCommands::renameClip() {
    Clip* clip = c_.timeline.selectedClip();
    if (!clip) return;
    std::string name = clip->name;
    if (!c_.host.editText(kClipNamePrompt, name)) return;
    clip->name = cutUtf8(name);
    c_.markModified();
    c_.timeline.repaintClips();
}

void EditCommands::deleteClip(const Clip& clip) {
    c_.takeSnapshot();
    if (!confirm(settings::kWarnClipDelete, kConfirmClipDelete)) return;
    c_.markModified();
    if (c_.timeline.selectedClip() == &clip) c_.timeline.selectClip(nullptr, false);
    c_.project.removeClip(clip);
    c_.refresh();
}

void EditCommands::deleteSelectedClip() {
    if (const Clip* clip = c_.timeline.selectedClip()) deleteClip(*clip);
}

void EditCommands::toggleLock() {
    Clip* clip = c_.timeline.selectedClip();
    if (!clip) return;
    clip->locked = !clip->locked;
    c_.markModified();
    c_.timeline.repaintClips();
}

template <typename Mark>
void EditCommands::markPunch(Mark mark) {
    if (Clip* selected = c_.timeline.selectedClip())
        mark(*selected);
    else
        for (const auto& clip : c_.project.clips) mark(*clip);
    c_.markModified();
    c_.timeline.repaintClips();
    c_.takeSnapshot();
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

void EditCommands::fadePointChanged(bool changed) {
    if (!changed) return;
    c_.markModified();
    c_.takeSnapshot();
}

void EditCommands::addFadePoint() {
    if (c_.timeline.selectedClip()) fadePointChanged(c_.timeline.addFadePointAtContextPoint());
}

void EditCommands::deleteFadePoint() {
    if (c_.timeline.selectedClip()) fadePointChanged(c_.timeline.deleteHoveredFadePoint());
}

void EditCommands::editFadePoint() {
    if (c_.timeline.selectedClip()) fadePointChanged(c_.timeline.editHoveredFadePoint());
}

}  // namespace sondel
