#include "project/project.h"

#include <algorithm>

#include "audio/sample_math.h"

namespace sondel {

int Clip::channelNeed() const {
    for (const FadePoint& p : fadePoints)
        if (p.levelLeft != p.levelRight) return std::max<int>(audio.channels, 2);
    return audio.channels;
}

int32_t clipLength(const Clip& clip) {
    return saturate32(int64_t{framesToMs(clip.audio.totalFrames(), clip.audio.sampleRate)} - clip.offset);
}

Track& Project::addTrack(const RecordInput& recordInput) {
    tracks.push_back(std::make_unique<Track>());
    Track& track = *tracks.back();
    track.name = kUntitledTrack;
    track.recordInput = recordInput;
    if (listener) listener->trackAdded(track);
    return track;
}

void Project::removeTrack(int number) {
    if (number < 0 || number >= trackCount()) return;
    std::vector<const Clip*> doomed;
    for (const auto& clip : clips)
        if (clip->trackNumber == number) doomed.push_back(clip.get());
    for (const Clip* clip : doomed) removeClip(*clip);
    tracks.erase(tracks.begin() + number);
    for (const auto& clip : clips)
        if (clip->trackNumber >= number) --clip->trackNumber;
    // Told last, so the listener finds the tracks and clips as they now are.
    if (listener) listener->trackRemoved(number);
}

// After the last clip starting at or before start; at the head when it starts before the first clip.
std::vector<std::unique_ptr<Clip>>::iterator Project::insertionPoint(int32_t start) {
    if (clips.empty() || start < clips.front()->start) return clips.begin();
    auto last = std::find_if(clips.rbegin(), clips.rend(), [&](const auto& c) { return c->start <= start; });
    return last.base();
}

Clip& Project::insertClip(std::unique_ptr<Clip> clip, int trackNumber) {
    clip->trackNumber = static_cast<uint8_t>(trackNumber);
    Clip& inserted = **clips.insert(insertionPoint(clip->start), std::move(clip));
    const int32_t length = mixLengthMs();
    if (listener && length > 5000) listener->setMixLength(length + 5000);
    Track* track = trackAt(trackNumber);
    if (listener) listener->clipInserted(inserted, track && track->mute);
    return inserted;
}

void Project::removeClip(const Clip& clip) {
    auto at = std::find_if(clips.begin(), clips.end(), [&](const auto& c) { return c.get() == &clip; });
    if (at == clips.end()) return;
    if (listener) listener->clipRemoved(**at);
    clips.erase(at);
}

Clip& Project::addClipFromAudio(const ClipAudio& audio, const std::string& name, int32_t start, int trackNumber) {
    auto clip = std::make_unique<Clip>();
    clip->audio = audio;
    clip->name = name;
    clip->start = start;
    return insertClip(std::move(clip), trackNumber);
}

void Project::clear() {
    clips.clear();
    tracks.clear();
    path.clear();
}

Track* Project::trackAt(int number) const {
    return number >= 0 && number < trackCount() ? tracks[static_cast<size_t>(number)].get() : nullptr;
}

int32_t Project::mixRate() const {
    int32_t rate = 8000;
    for (const auto& clip : clips) rate = std::max(rate, clip->audio.sampleRate);
    return rate;
}

int Project::channelNeed() const {
    int need = 1;
    for (const auto& clip : clips) need = std::max(need, clip->channelNeed());
    for (const auto& track : tracks) need = std::max(need, sondel::channelNeed(track->levelLeft, track->levelRight));
    return need;
}

int32_t Project::latestClipEnd() const {
    int64_t end = INT32_MIN;
    for (const auto& clip : clips) end = std::max<int64_t>(end, static_cast<int64_t>(clip->start) + clipLength(*clip));
    return static_cast<int32_t>(std::min<int64_t>(end, INT32_MAX));
}

int32_t Project::mixLengthMs() const {
    if (clips.empty()) return 0;
    const int32_t rate = mixRate();
    return framesToMs(msToFrames(latestClipEnd(), rate), rate);
}

void Project::sortClips() {
    std::stable_sort(clips.begin(), clips.end(), [](const auto& a, const auto& b) { return a->start < b->start; });
}

void sortFadePoints(std::vector<FadePoint>& points) {
    std::stable_sort(points.begin(), points.end(),
                     [](const FadePoint& a, const FadePoint& b) { return a.time < b.time; });
}

void insertFadePoint(std::vector<FadePoint>& points, const FadePoint& point) {
    auto at = std::find_if(points.begin(), points.end(), [&](const FadePoint& p) { return p.time > point.time; });
    points.insert(at, point);
}

}  // namespace sondel
