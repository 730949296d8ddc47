// A CD track extracted into the clip store, as Load From CD adds it.
#pragma once

#include "devices/cd/cd_drive.h"
#include "devices/cd/disc_info.h"
#include "project/clip_audio.h"

namespace sondel {

// Extracts the track into a new store file at 44100 Hz stereo, into target. A failed or cancelled
// extraction leaves target without audio.
int ripTrackToClip(CdDrive& drive, const CdTrackEntry& track, ClipAudio& target, Progress& progress);

}  // namespace sondel
