#include "commands/new_track.h"

#include "devices/sound_devices.h"

namespace sondel {

Track& addTrackWithPreferredDevice(Project& project) {
    return project.addTrack(RecordInput{findInputDevice(kPreferredRecordDevice), 0});
}

}  // namespace sondel
