/*
 * Turns a track's mute or solo over and keeps a toggle from leaving both on. The project overloads
 * toggle first and then run the solo rule, which has to see the new switches; the returned changes
 * describe the toggle alone.
 */
#include "commands/track_switches.h"

#include "mix/project_mix.h"

namespace sondel {

namespace {

void setMute(Track& track, bool on) {
    track.mute = on;
    track.mutedBySolo = false;
}

}  // namespace

SwitchChanges toggleMute(Track& track) {
    setMute(track, !track.mute);
    // With solo on, a press of mute brings mute on, turns solo off and reports {true, true}.
    if (!(track.mute && track.solo)) return {true, false};
    track.solo = false;
    return {true, true};
}

SwitchChanges toggleSolo(Track& track) {
    track.solo = !track.solo;
    if (!(track.solo && track.mute)) return {false, true};
    setMute(track, false);
    return {true, true};
}

SwitchChanges toggleMute(Project& project, Track& track) {
    const SwitchChanges changes = toggleMute(track);
    applySoloRule(project);
    return changes;
}

SwitchChanges toggleSolo(Project& project, Track& track) {
    const SwitchChanges changes = toggleSolo(track);
    applySoloRule(project);
    return changes;
}

}  // namespace sondel
