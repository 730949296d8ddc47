#include "project/project_file.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string_view>

#include "devices/sound_devices.h"
#include "project/clip_store.h"
#include "project/parameter_bag.h"
#include "project/project_file_records.h"
#include "project/project_file_replacement.h"
#include "shell/file_handle.h"
#include "shell/progress.h"
#include "shell/prompts.h"
#include "shell/text_limits.h"

namespace sondel {

namespace fs = std::filesystem;

namespace {

constexpr const char* kErrorTitle = "Error";
constexpr const char* kSavingTracks = "Saving Tracks";
constexpr const char* kSavingClips = "Saving Clips";
constexpr const char* kLoadingTracks = "Loading tracks";

std::string inQuotes(const std::string& text) { return "\"" + text + "\""; }

// "The project cannot be saved: OWNER has COUNT NOUN, and a project file holds at most LIMIT[ per UNIT]."
std::string tooMany(const std::string& owner, size_t count, const std::string& noun, int limit,
                    const std::string& per = "") {
    return "The project cannot be saved: " + owner + " has " + std::to_string(count) + " " + noun +
           ", and a project file holds at most " + std::to_string(limit) + (per.empty() ? "" : " per " + per) + ".";
}

std::string trackProblem(const Track& track) {
    const std::string theTrack = "the track " + inQuotes(track.name);
    if (track.effects.size() > kMaxStoredEffects)
        return tooMany(theTrack, track.effects.size(), "effects", kMaxStoredEffects, "track");
    for (const EffectSlot& slot : track.effects)
        if (encodeBag(slot.params).size() > kMaxTextBytes)
            return "The project cannot be saved: an effect of " + theTrack +
                   " has parameters longer than a project file holds.";
    return "";
}

std::string clipProblem(const Clip& clip) {
    const std::string theClip = "the clip " + inQuotes(clip.name);
    if (clip.fadePoints.size() > kMaxStoredFadePoints)
        return tooMany(theClip, clip.fadePoints.size(), "fade points", kMaxStoredFadePoints, "clip");
    if (!isStorableAudioFormat(clip.audio.sampleRate, clip.audio.channels))
        return "The project cannot be saved: the audio of " + theClip + " (" + std::to_string(clip.audio.sampleRate) +
               " Hz, " + std::to_string(clip.audio.channels) + " channels) cannot be stored in a project file.";
    if (!clipTimesFit(clip))
        return "The project cannot be saved: " + theClip + " reaches beyond the times a project file can hold.";
    return "";
}

// Why the format cannot hold the project; empty when it can.
std::string storageProblem(const Project& project) {
    if (project.trackCount() > kMaxStoredTracks)
        return tooMany("it", project.tracks.size(), "tracks", kMaxStoredTracks);
    if (project.clipCount() > kMaxStoredClips) return tooMany("it", project.clips.size(), "clips", kMaxStoredClips);
    for (const auto& track : project.tracks)
        if (std::string problem = trackProblem(*track); !problem.empty()) return problem;
    for (const auto& clip : project.clips)
        if (std::string problem = clipProblem(*clip); !problem.empty()) return problem;
    return "";
}

// Step fraction of a section of count items after done of them.
double fractionOf(size_t done, size_t count) { return static_cast<double>(done) / static_cast<double>(count); }

AudioTransfer writeProject(Project& project, ProjectFileWriter& out, Progress& progress) {
    const size_t items = project.tracks.size() + project.clips.size();
    size_t written = 0;
    out.putU8(kProjectFileVersion);
    progress.setLine(1, kSavingTracks);
    out.putU8(static_cast<uint8_t>(project.tracks.size()));
    for (const auto& track : project.tracks) {
        track->recordDeviceName = recordDeviceName(track->recordInput);
        writeTrackRecord(out, *track);
        progress.setFraction(fractionOf(++written, items));
    }
    progress.setLine(1, kSavingClips);
    out.putU8(static_cast<uint8_t>(project.clips.size()));
    for (const auto& clip : project.clips) {
        writeClipRecord(out, *clip);
        if (writeClipAudioRecord(out, clip->audio, progress) == AudioTransfer::Cancelled)
            return AudioTransfer::Cancelled;
        progress.setFraction(fractionOf(++written, items));
    }
    return AudioTransfer::Done;
}

AudioTransfer readTracks(Project& project, ProjectFileReader& in, Progress& progress, int& leftOutEffects) {
    progress.setLine(1, kLoadingTracks);
    const size_t count = in.u8();
    for (size_t t = 0; t < count; ++t) {
        auto track = std::make_unique<Track>();
        if (!readTrackRecord(in, *track, leftOutEffects)) return AudioTransfer::Corrupt;
        // A track whose device was never named keeps the default device.
        if (!track->recordDeviceName.empty())
            track->recordInput = {findInputDevice(track->recordDeviceName), track->savedInputChannel};
        project.tracks.push_back(std::move(track));
        progress.setFraction(fractionOf(t + 1, count));
    }
    return in.failed() ? AudioTransfer::Corrupt : AudioTransfer::Done;
}

AudioTransfer readClips(Project& project, ProjectFileReader& in, Progress& progress) {
    const size_t count = in.u8();
    progress.setFraction(0);
    for (size_t c = 0; c < count; ++c) {
        auto clip = std::make_unique<Clip>();
        if (!readClipRecord(in, *clip)) return AudioTransfer::Corrupt;
        if (const AudioTransfer read = readClipAudioRecord(in, clip->audio, progress); read != AudioTransfer::Done)
            return read;
        if (!clipTimesFit(*clip)) return AudioTransfer::Corrupt;
        // A clip on a track that does not exist stays there: it mixes at levels 0/0 without effects.
        project.clips.push_back(std::move(clip));
        progress.setFraction(fractionOf(c + 1, count));
    }
    return in.failed() ? AudioTransfer::Corrupt : AudioTransfer::Done;
}

AudioTransfer readProject(Project& project, ProjectFileReader& in, Progress& progress, int& leftOutEffects) {
    if (in.u8() != kProjectFileVersion) return AudioTransfer::Corrupt;
    AudioTransfer read = readTracks(project, in, progress, leftOutEffects);
    if (read == AudioTransfer::Done) read = readClips(project, in, progress);
    return read;  // bytes after the last clip are not the project's
}

void reportLoadFailure(AudioTransfer failure, Prompts& prompts) {
    if (failure == AudioTransfer::Corrupt) prompts.message(kFileCorrupted, kFileErrorTitle, PromptIcon::Error);
    if (failure == AudioTransfer::StoreFailed)
        prompts.message("Cannot write the audio of the project into the folder " + inQuotes(storeFolder()) + ".",
                        kErrorTitle, PromptIcon::Warning);
}

// One message for all the effects the loader left out, so that what opens can be saved again.
void reportLeftOutEffects(int count, Prompts& prompts) {
    if (count == 0) return;
    prompts.message(std::to_string(count) + (count == 1 ? " effect" : " effects") +
                        " of this project had parameters longer than a project file holds and " +
                        (count == 1 ? "was" : "were") + " left out.",
                    kErrorTitle, PromptIcon::Warning);
}

}  // namespace

bool isProjectFile(const std::string& path) {
    constexpr std::string_view kExtension = ".sdpr";
    const std::string name = fs::path(path).filename().string();
    if (name.size() < kExtension.size()) return false;
    const std::string_view tail = std::string_view(name).substr(name.size() - kExtension.size());
    return std::equal(tail.begin(), tail.end(), kExtension.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

JobResult saveProject(Project& project, const std::string& path, Progress& progress, Prompts& prompts) {
    if (const std::string problem = storageProblem(project); !problem.empty()) {
        prompts.message(problem, kErrorTitle, PromptIcon::Warning);
        return kJobFailed;
    }
    ReplacementFile file(path);
    if (!file.open()) {
        prompts.message("Cannot open the file " + inQuotes(path) + " for writing.", kErrorTitle, PromptIcon::Warning);
        return kJobFailed;
    }
    ProjectFileWriter out(file.handle());
    if (writeProject(project, out, progress) == AudioTransfer::Cancelled) return kJobFailed;
    if (!out.flush() || !file.commit()) {
        prompts.message("Cannot save the file " + inQuotes(path) + ". Please try again.", kErrorTitle,
                        PromptIcon::Warning);
        return kJobFailed;
    }
    return kJobDone;
}

JobResult loadProject(Project& project, const std::string& path, Progress& progress, Prompts& prompts) {
    std::error_code ec;
    FilePtr file(fs::is_regular_file(path, ec) ? std::fopen(path.c_str(), "rb") : nullptr);
    const uintmax_t size = fs::file_size(path, ec);
    // The project reader buffers small fields itself and reads audio in large blocks straight from the file.
    if (file) std::setvbuf(file.get(), nullptr, _IONBF, 0);
    if (!file || ec) {
        prompts.message("Cannot open the file " + inQuotes(path) + " for reading.", kErrorTitle, PromptIcon::Warning);
        return kJobFailed;
    }
    ProjectFileReader in(file.get(), size);
    Project loaded;
    int leftOutEffects = 0;
    const AudioTransfer read = readProject(loaded, in, progress, leftOutEffects);
    if (read != AudioTransfer::Done) {
        reportLoadFailure(read, prompts);
        return kJobFailed;
    }
    reportLeftOutEffects(leftOutEffects, prompts);
    loaded.sortClips();
    for (auto& track : loaded.tracks) project.tracks.push_back(std::move(track));
    for (auto& clip : loaded.clips) project.clips.push_back(std::move(clip));
    return kJobDone;
}

}  // namespace sondel
