/*
 * Empties the disc before the drive is asked, so a failed read leaves no old tracks or names
 * behind. The lookup comes last because it needs the track addresses and replaces the default
 * names.
 */
#include "devices/cd/cd_tracks.h"

#include "devices/cd/cd_toc.h"

namespace sondel {

int loadDiscTracks(CdDrive& drive, DiscInfo& disc, const CddbServer& server, Progress& progress, Prompts& prompts) {
    disc.trackCount = 0;
    disc.title.clear();
    disc.artist.clear();
    disc.category.clear();
    disc.extended.clear();
    disc.year = 0;
    std::vector<uint32_t> addresses;
    if (const int read = readToc(drive, progress, addresses); read != kJobDone) return read;
    setTracksFromToc(disc, addresses);
    CddbClient client(server, progress, prompts);
    return client.cddbLookup(disc);
}

}  // namespace sondel
