/*
 * Turns a disc's table of contents into track entries and seconds into display text.
 */
#include "devices/cd/disc_info.h"

#include <algorithm>
#include <cstdio>

namespace sondel {

void setTracksFromToc(DiscInfo& disc, const std::vector<uint32_t>& addresses) {
    // The last address only closes the last track, so 3 addresses make 2 tracks; an empty list
    // makes 0 instead of -1.
    const int count = addresses.empty() ? 0 : std::min<int>(static_cast<int>(addresses.size()) - 1, kCdMaxTracks);
    disc.trackCount = static_cast<uint8_t>(count);
    for (int i = 0; i < count; ++i) {
        CdTrackEntry& track = disc.tracks[i];
        char name[16];
        std::snprintf(name, sizeof name, "Track %.2d", i + 1);
        track.number = i + 1;
        track.name = name;
        track.start = addresses[i];
        track.end = addresses[i + 1];
        // Unsigned subtraction would wrap if an end lay before its start. From 150 to 18150 are
        // 18000 blocks, 240 seconds.
        const int64_t blocks = static_cast<int64_t>(track.end) - static_cast<int64_t>(track.start);
        track.durationSeconds = static_cast<int>(std::max<int64_t>(0, blocks) / kCdBlocksPerSecond);
        track.extended.clear();
    }
}

std::string formatCdDuration(int seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%d:%.2d", seconds / 60, seconds % 60);
    return text;
}

}  // namespace sondel
