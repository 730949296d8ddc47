/*
 * Builds the message for a full project and appends tracks, looking the preferred input device up
 * on each call; callers test the limit themselves.
 */
#include "commands/new_track.h"

#include "devices/sound_devices.h"
#include "project/project_file.h"

namespace sondel {

std::string trackLimitText() {
    return "Sondel cannot add another track: a project holds at most " + std::to_string(kMaxStoredTracks) + " tracks.";
}

Track& addTrackWithPreferredDevice(Project& project) {
    return project.addTrack(RecordInput{findInputDevice(kPreferredRecordDevice), 0});
}

}  // namespace sondel
