#include "import/cd_track_file.h"

#include <algorithm>
#include <filesystem>

#include "devices/cd/cd_rip.h"
#include "devices/cd/cd_toc.h"
#include "devices/cd/disc_info.h"
#include "formats/wav_writer.h"
#include "import/file_names.h"
#include "shell/settings_store.h"

namespace sondel {

namespace {

constexpr size_t kTrackNumberAt = 5;  // "Track" takes the first five characters
constexpr int kBeyondAnyDisc = kCdMaxTracks + 1;
constexpr int32_t kCdRate = 44100;
constexpr int kCdChannels = 2;
constexpr int kCdBits = 16;

JobResult ripIntoWav(CdDrive& drive, const CdTrackEntry& track, const std::string& temp, Progress& progress) {
    AudioSinkPtr sink = createPcmWavWriter(temp, kCdRate, kCdChannels, kCdBits);
    if (sink->status != kSinkOk) return kJobFailed;
    const auto result = static_cast<JobResult>(ripTrack(drive, track.start, track.end, *sink, progress));
    // The header is finished when the writer is released; one it cannot finish leaves the file unreadable.
    return result == kJobDone && sink->status != kSinkOk ? kJobFailed : result;
}

JobResult extractTrack(Progress& progress, int index, const std::string& temp) {
    const int driveIndex = cdTrackFileDrive();
    if (driveIndex < 0) return kJobFailed;
    std::unique_ptr<CdDrive> drive = openCdDrive(driveIndex);
    if (!drive) return kJobFailed;
    std::vector<uint32_t> addresses;
    if (const int read = readToc(*drive, progress, addresses); read != kJobDone) return static_cast<JobResult>(read);
    DiscInfo disc;
    setTracksFromToc(disc, addresses);
    if (index >= disc.trackCount) return kJobFailed;
    return ripIntoWav(*drive, disc.tracks[static_cast<size_t>(index)], temp, progress);
}

}  // namespace

int cdTrackIndexOf(const std::string& fileName) {
    size_t at = kTrackNumberAt;
    if (at >= fileName.size() || fileName[at] < '0' || fileName[at] > '9') return -1;
    int number = 0;
    for (; at < fileName.size() && fileName[at] >= '0' && fileName[at] <= '9'; ++at)
        number = std::min(number * 10 + (fileName[at] - '0'), kBeyondAnyDisc);
    return number > 0 ? number - 1 : 0;
}

int cdTrackFileDrive() {
    const int listed = static_cast<int>(listCdDrives().size());
    if (listed == 0) return -1;
    const int chosen = SettingsStore::getSharedInt(settings::kSection, "Drive", 0);
    return chosen >= 0 && chosen < listed ? chosen : 0;
}

JobResult loadCdTrackFile(Progress& progress, const std::string& path, const std::string& temp) {
    const int index = cdTrackIndexOf(fileNameOf(path));
    if (index < 0) return kJobFailed;
    progress.setLine(0, "Loading CD Track " + std::to_string(index + 1));
    progress.setLine(1, "Getting Track Information...");
    const JobResult result = extractTrack(progress, index, temp);
    if (result != kJobDone) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
    }
    return result;
}

}  // namespace sondel
