// What Sondel knows of the disc in a drive: its tracks' addresses, names and durations, and what a CDDB
// server told of it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sondel {

inline constexpr int kCdMaxTracks = 255;
inline constexpr int kCdSectorBytes = 2352;
inline constexpr int kCdFramesPerSector = 588;
inline constexpr int kCdBlocksPerSecond = 75;
inline constexpr int kCdUsableDrives = 8;

struct CdTrackEntry {
    int number = 0;
    std::string name;
    uint32_t start = 0;  // logical block address
    uint32_t end = 0;    // the next track's start; the lead-out for the last track
    int durationSeconds = 0;
    std::string extended;
};

struct DiscInfo {
    uint8_t drive = 0;
    uint8_t useFreeDb = 0;
    uint8_t trackCount = 0;
    std::array<CdTrackEntry, 256> tracks{};
    std::string title, artist, category, extended;
    int32_t year = 0;
};

// Fills the track entries from the table of contents (count + 1 addresses, the last the lead-out): numbers,
// addresses, the names "Track %.2d" and the durations max(0, end - start) / 75.
void setTracksFromToc(DiscInfo& disc, const std::vector<uint32_t>& addresses);

// "%d:%.2d" minutes:seconds.
std::string formatCdDuration(int seconds);

}  // namespace sondel
