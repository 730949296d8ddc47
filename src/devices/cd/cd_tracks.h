// Loading a disc's tracks, as the Load CD dialog and sondelctl do: table of contents, default names,
// durations and CDDB names.
#pragma once

#include "devices/cd/cd_drive.h"
#include "devices/cd/cddb_client.h"
#include "devices/cd/disc_info.h"

namespace sondel {

// Reads the table of contents into disc, names the tracks "Track %.2d" and, when disc.useFreeDb is set,
// asks the server for their names. On failure the disc holds no tracks.
int loadDiscTracks(CdDrive& drive, DiscInfo& disc, const CddbServer& server, Progress& progress, Prompts& prompts);

}  // namespace sondel
