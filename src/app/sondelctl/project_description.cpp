#include "app/sondelctl/project_description.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "app/sondelctl/sha256.h"
#include "commands/load_clip_from_file.h"
#include "commands/new_track.h"
#include "import/import_dispatch.h"
#include "mix/effect_chain.h"
#include "project/clip_store.h"
#include "project/parameter_bag.h"
#include "project/project_file.h"
#include "project/project_file_records.h"
#include "shell/progress.h"
#include "shell/text_limits.h"

namespace sondel::ctl {

namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

constexpr int kMaxLevel = 127;

// Thrown inside the builder only; buildProjectFromDescription turns it into its error text.
class DescriptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw DescriptionError(where + ": " + what);
}

std::string field(std::string_view key) { return "\"" + std::string(key) + "\""; }

void checkKeys(const json& object, std::initializer_list<std::string_view> known, const std::string& where) {
    if (!object.is_object()) fail(where, "must be an object");
    for (const auto& item : object.items())
        if (std::find(known.begin(), known.end(), item.key()) == known.end())
            fail(where, "unknown field " + field(item.key()));
}

int32_t integer(const json& object, const char* key, int32_t fallback, int64_t low, int64_t high,
                const std::string& where) {
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    const bool inRange = it->is_number_integer() && !(it->is_number_unsigned() && it->get<uint64_t>() > INT64_MAX) &&
                         it->get<int64_t>() >= low && it->get<int64_t>() <= high;
    if (!inRange)
        fail(where, field(key) + " must be an integer from " + std::to_string(low) + " to " + std::to_string(high));
    return static_cast<int32_t>(it->get<int64_t>());
}

bool flag(const json& object, const char* key, bool fallback, const std::string& where) {
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_boolean()) fail(where, field(key) + " must be true or false");
    return it->get<bool>();
}

std::string text(const json& object, const char* key, const std::string& fallback, const std::string& where) {
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_string()) fail(where, field(key) + " must be a string");
    return it->get<std::string>();
}

// A name of the model, which holds at most 259 bytes.
std::string name(const json& object, const char* key, const std::string& fallback, const std::string& where) {
    std::string value = text(object, key, fallback, where);
    if (value.size() > kMaxTextBytes)
        fail(where, field(key) + " is longer than " + std::to_string(kMaxTextBytes) + " bytes");
    return value;
}

const json& list(const json& object, const char* key, const std::string& where) {
    static const json none = json::array();
    const auto it = object.find(key);
    if (it == object.end()) return none;
    if (!it->is_array()) fail(where, field(key) + " must be an array");
    return *it;
}

std::string item(const std::string& where, const char* key, size_t index) {
    return where + "." + key + "[" + std::to_string(index) + "]";
}

Level level(const json& object, const char* key, const std::string& where) {
    return static_cast<Level>(integer(object, key, 0, -kMaxLevel, kMaxLevel, where));
}

class DescriptionBuilder {
public:
    DescriptionBuilder(const std::string& baseFolder, Project& project, Progress& progress, Prompts& prompts)
        : baseFolder_(baseFolder), project_(project), progress_(progress), prompts_(prompts) {}

    // kJobDone, or kJobCancelled when an import was cancelled.
    int build(const json& description) {
        checkKeys(description, {"tracks", "clips"}, "the description");
        const json& tracks = list(description, "tracks", "the description");
        // A clip's track number is one byte, as in a project file.
        if (tracks.size() > kMaxStoredTracks)
            fail("the description", std::to_string(tracks.size()) + " tracks, and a project holds at most " +
                                        std::to_string(kMaxStoredTracks));
        for (size_t t = 0; t < tracks.size(); ++t) addTrack(tracks[t], "tracks[" + std::to_string(t) + "]");
        const json& clips = list(description, "clips", "the description");
        for (size_t c = 0; c < clips.size(); ++c)
            if (addClip(clips[c], "clips[" + std::to_string(c) + "]") == kJobCancelled) return kJobCancelled;
        return kJobDone;
    }

private:
    void addTrack(const json& t, const std::string& where) {
        checkKeys(t, {"name", "levelLeft", "levelRight", "mute", "solo", "recordLevel", "effects"}, where);
        Track& track = addTrackWithPreferredDevice(project_);
        track.name = name(t, "name", kUntitledTrack, where);
        track.levelLeft = level(t, "levelLeft", where);
        track.levelRight = level(t, "levelRight", where);
        track.mute = flag(t, "mute", false, where);
        track.solo = flag(t, "solo", false, where);
        track.recordLevel = level(t, "recordLevel", where);
        const json& effects = list(t, "effects", where);
        for (size_t e = 0; e < effects.size(); ++e) {
            const std::string at = item(where, "effects", e);
            checkKeys(effects[e], {"params", "enabled"}, at);
            EffectSlot slot;
            slot.params = decodeBag(text(effects[e], "params", "", at));
            slot.enabled = flag(effects[e], "enabled", true, at);
            slot.slotId = nextSlotId();
            appendEffect(track.effects, std::move(slot));
        }
    }

    int addClip(const json& c, const std::string& where) {
        checkKeys(c, {"file", "name", "track", "start", "offset", "locked", "fadePoints", "deleteRanges"}, where);
        auto clip = std::make_unique<Clip>();
        const std::string file = text(c, "file", "", where);
        if (!file.empty() && importFile(file, clip->audio, where) == kJobCancelled) return kJobCancelled;
        clip->name = name(c, "name", file.empty() ? "" : clipNameFromPath(file), where);
        const int track = integer(c, "track", 0, 0, INT32_MAX, where);
        if (track >= project_.trackCount())
            fail(where, "track " + std::to_string(track) + " does not exist (there are " +
                            std::to_string(project_.trackCount()) + " tracks)");
        clip->start = integer(c, "start", 0, 0, INT32_MAX, where);
        clip->offset = integer(c, "offset", 0, 0, INT32_MAX, where);
        clip->locked = flag(c, "locked", false, where);
        addFadePoints(*clip, list(c, "fadePoints", where), where);
        deleteRanges(clip->audio, list(c, "deleteRanges", where), where);
        if (clip->offset > framesToMs(clip->audio.totalFrames(), clip->audio.sampleRate))
            fail(where, field("offset") + " lies beyond the end of the clip's audio");
        if (!clipTimesFit(*clip)) fail(where, "the clip ends beyond the last time a project can hold");
        project_.insertClip(std::move(clip), track);
        return kJobDone;
    }

    static void addFadePoints(Clip& clip, const json& points, const std::string& where) {
        for (size_t p = 0; p < points.size(); ++p) {
            const std::string at = item(where, "fadePoints", p);
            checkKeys(points[p], {"time", "levelLeft", "levelRight", "kind"}, at);
            FadePoint point;
            point.time = integer(points[p], "time", 0, 0, INT32_MAX, at);
            point.levelLeft = level(points[p], "levelLeft", at);
            point.levelRight = level(points[p], "levelRight", at);
            point.kind = integer(points[p], "kind", FadePoint::kVolume, FadePoint::kVolume, FadePoint::kPan, at);
            insertFadePoint(clip.fadePoints, point);
        }
    }

    static void deleteRanges(ClipAudio& audio, const json& ranges, const std::string& where) {
        for (size_t r = 0; r < ranges.size(); ++r) {
            const json& range = ranges[r];
            const bool wellFormed = range.is_array() && range.size() == 2 && range[0].is_number_integer() &&
                                    range[1].is_number_integer() && range[0].get<int64_t>() >= 0 &&
                                    range[0].get<int64_t>() <= range[1].get<int64_t>() &&
                                    range[1].get<int64_t>() <= INT32_MAX;
            if (!wellFormed) fail(item(where, "deleteRanges", r), "must be [a, b] with frames 0 <= a <= b");
            deleteRange(audio, range[0].get<int32_t>(), range[1].get<int32_t>());
        }
    }

    int importFile(const std::string& file, ClipAudio& audio, const std::string& where) {
        const fs::path path = fs::path(file).is_absolute() ? fs::path(file) : fs::path(baseFolder_) / file;
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) fail(where, "the file \"" + path.string() + "\" does not exist");
        ImportRequest request{path.string(), &audio, false, {}};
        const int result = importAudioFile(request, progress_, prompts_);
        if (result == kJobFailed) fail(where, "the file \"" + path.string() + "\" cannot be imported");
        return result;
    }

    const std::string& baseFolder_;
    Project& project_;
    Progress& progress_;
    Prompts& prompts_;
};

ordered_json describeAudio(const ClipAudio& audio) {
    AudioSourcePtr reader = openClipAudioReader(audio);
    const int32_t frames = reader->length();
    std::vector<int32_t> block(static_cast<size_t>(kBlockFrames) * audio.channels);
    Sha256 hash;
    for (int32_t done = 0; done < frames;) {
        const int n = std::min(kBlockFrames, frames - done);
        reader->read(block.data(), n);
        hash.update(block.data(), sizeof(int32_t) * static_cast<size_t>(n) * audio.channels);
        done += n;
    }
    return {{"sampleRate", audio.sampleRate},
            {"channels", audio.channels},
            {"frames", frames},
            {"sha256", hash.hexDigest()}};
}

ordered_json describeTrack(const Track& track) {
    ordered_json effects = ordered_json::array();
    for (const EffectSlot& slot : track.effects)
        effects.push_back({{"params", encodeBag(slot.params)}, {"enabled", slot.enabled}});
    return {{"name", track.name}, {"levelLeft", track.levelLeft}, {"levelRight", track.levelRight},
            {"mute", track.mute}, {"solo", track.solo},           {"recordLevel", track.recordLevel},
            {"effects", effects}};
}

ordered_json describeClip(const Clip& clip) {
    ordered_json points = ordered_json::array();
    for (const FadePoint& p : clip.fadePoints)
        points.push_back(
            {{"time", p.time}, {"levelLeft", p.levelLeft}, {"levelRight", p.levelRight}, {"kind", p.kind}});
    return {{"name", clip.name},
            {"track", clip.trackNumber},
            {"start", clip.start},
            {"offset", clip.offset},
            {"locked", clip.locked},
            {"fadePoints", points},
            {"audio", describeAudio(clip.audio)}};
}

}  // namespace

int buildProjectFromDescription(const json& description, const std::string& baseFolder, Project& project,
                                Progress& progress, Prompts& prompts, std::string& error) {
    int result = kJobFailed;
    try {
        result = DescriptionBuilder(baseFolder, project, progress, prompts).build(description);
    } catch (const DescriptionError& e) {
        error = e.what();
    }
    if (result != kJobDone) project.clear();
    return result;
}

int buildProjectFromDescriptionFile(const std::string& path, Project& project, Progress& progress, Prompts& prompts,
                                    std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read \"" + path + "\"";
        return kJobFailed;
    }
    const json description = json::parse(in, nullptr, false);
    if (description.is_discarded()) {
        error = "\"" + path + "\" is not valid JSON";
        return kJobFailed;
    }
    return buildProjectFromDescription(description, fs::path(path).parent_path().string(), project, progress, prompts,
                                       error);
}

ordered_json describeProject(const Project& project) {
    ordered_json tracks = ordered_json::array();
    for (const auto& track : project.tracks) tracks.push_back(describeTrack(*track));
    ordered_json clips = ordered_json::array();
    for (const auto& clip : project.clips) clips.push_back(describeClip(*clip));
    return {{"tracks", tracks}, {"clips", clips}};
}

}  // namespace sondel::ctl
