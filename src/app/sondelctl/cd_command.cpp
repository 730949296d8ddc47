// sondelctl cd list [--device PATH] [--names] / cd rip N OUT.wav [--device PATH]: the tracks of the disc in
// a drive as one line of JSON, and the digital extraction of track N (from 1) into a 16-bit 44100 Hz
// stereo WAV file. PATH is a /dev/ device or a disc image; without it the first drive of the list.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "app/sondelctl/command.h"
#include "app/sondelctl/console_host.h"
#include "app/sondelctl/failure_reasons.h"
#include "devices/cd/cd_rip.h"
#include "devices/cd/cd_tracks.h"
#include "devices/cd/disc_id.h"
#include "formats/wav_writer.h"
#include "platform/cd_platform.h"

namespace sondel::ctl {

namespace {

constexpr const char* kUsage = "cd list [--device PATH] [--names] | cd rip N OUT.wav [--device PATH]";

struct CdOptions {
    std::string device;  // empty: drive 0 of the list
    bool names = false;
};

bool parseCdOptions(const Args& args, size_t from, bool allowNames, CdOptions& o) {
    for (size_t i = from; i < args.size(); ++i) {
        if (args[i] == "--device" && i + 1 < args.size())
            o.device = args[++i];
        else if (allowNames && args[i] == "--names")
            o.names = true;
        else
            return false;
    }
    return true;
}

std::string driveLabel(const CdOptions& o) {
    if (!o.device.empty()) return o.device;
    const std::vector<std::string> drives = listCdDrives();
    return drives.empty() ? "CD drive" : drives.front();
}

std::unique_ptr<CdDrive> openDrive(const CdOptions& o) {
    return o.device.empty() ? openCdDrive(0) : openCdDevice(o.device);
}

// Opens the drive and loads the disc's tracks, saying why on stderr when that fails.
int loadDisc(const CdOptions& o, std::unique_ptr<CdDrive>& drive, DiscInfo& disc, Progress& progress,
             Prompts& prompts) {
    drive = openDrive(o);
    if (!drive) {
        sayFailure(driveLabel(o),
                   o.device.empty() && listCdDrives().empty() ? "no CD drive was found" : "the drive cannot be opened");
        return kJobFailed;
    }
    disc.useFreeDb = o.names ? 1 : 0;
    progress.setLine(0, "Loading Table of Contents");
    progress.setLine(1, "Please wait...");
    const int loaded = loadDiscTracks(*drive, disc, storedCddbServer(), progress, prompts);
    if (loaded == kJobFailed) sayFailure(driveLabel(o), "the drive could not read the table of contents");
    return loaded;
}

nlohmann::json describeDisc(const DiscInfo& disc) {
    std::vector<uint32_t> addresses;
    nlohmann::json tracks = nlohmann::json::array();
    for (int i = 0; i < disc.trackCount; ++i) {
        const CdTrackEntry& t = disc.tracks[i];
        addresses.push_back(t.start);
        tracks.push_back({{"number", t.number},
                          {"name", t.name},
                          {"start", t.start},
                          {"end", t.end},
                          {"duration", formatCdDuration(t.durationSeconds)}});
    }
    if (disc.trackCount > 0) addresses.push_back(disc.tracks[disc.trackCount - 1].end);
    return {{"discId", discIdText(cdDiscId(addresses, disc.trackCount))},
            {"title", disc.title},
            {"artist", disc.artist},
            {"year", disc.year},
            {"tracks", tracks}};
}

int listDisc(const CdOptions& o) {
    ConsoleProgress progress;
    ConsolePrompts prompts;
    std::unique_ptr<CdDrive> drive;
    DiscInfo disc;
    if (const int loaded = loadDisc(o, drive, disc, progress, prompts); loaded != kJobDone) return loaded;
    std::printf("%s\n", describeDisc(disc).dump().c_str());
    return kJobDone;
}

int ripToWav(const CdOptions& o, const std::string& number, const std::string& outPath) {
    char* end = nullptr;
    const long track = std::strtol(number.c_str(), &end, 10);
    if (number.empty() || *end != '\0' || track < 1 || track > kCdMaxTracks) return usageError(kUsage);
    ConsoleProgress progress;
    ConsolePrompts prompts;
    std::unique_ptr<CdDrive> drive;
    DiscInfo disc;
    if (const int loaded = loadDisc(o, drive, disc, progress, prompts); loaded != kJobDone) return loaded;
    if (track > disc.trackCount) {
        sayFailure(driveLabel(o), "the disc has " + std::to_string(disc.trackCount) + " tracks");
        return kJobFailed;
    }
    const CdTrackEntry& entry = disc.tracks[track - 1];
    progress.setLine(0, "Loading " + entry.name);
    progress.setLine(1, "Ripping Digital Audio...");
    int result = kJobFailed;
    {
        AudioSinkPtr writer = createPcmWavWriter(outPath, 44100, 2, 16);
        if (writer->status == kSinkOk) result = ripTrack(*drive, entry.start, entry.end, *writer, progress);
        if (writer->status != kSinkOk) {
            sayFailure(outPath, unwritableReason(outPath, 0));
            result = kJobFailed;
        } else if (result == kJobFailed) {
            sayFailure(driveLabel(o), "the drive failed to read the track");
        }
    }
    std::error_code ignored;
    if (result != kJobDone) std::filesystem::remove(outPath, ignored);
    return result;
}

int cdCommand(const Args& args) {
    CdOptions o;
    if (!args.empty() && args[0] == "list" && parseCdOptions(args, 1, true, o)) return listDisc(o);
    if (args.size() >= 3 && args[0] == "rip" && parseCdOptions(args, 3, false, o)) return ripToWav(o, args[1], args[2]);
    return usageError(kUsage);
}

const CommandRegistration registration({"cd", kUsage, cdCommand});

}  // namespace

}  // namespace sondel::ctl
