// A track's mute and solo switches: turning one over, the other never on at the same time, and the
// solo rule of the mix applied at once so that the next play hears what the switches show.
#pragma once

#include "project/project.h"

namespace sondel {

// Which of the two switches a toggle turned over.
struct SwitchChanges {
    bool mute = false;
    bool solo = false;
    bool operator==(const SwitchChanges&) const = default;
};

// Turns mute over; it is then the user's own, not the solo rule's. A mute that comes on turns solo off.
SwitchChanges toggleMute(Track& track);
// Turns solo over; a solo that comes on turns mute off.
SwitchChanges toggleSolo(Track& track);
// The toggle, then the solo rule over every track of the project.
SwitchChanges toggleMute(Project& project, Track& track);
SwitchChanges toggleSolo(Project& project, Track& track);

}  // namespace sondel
