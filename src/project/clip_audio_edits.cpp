// Edit-list operations on ClipAudio: audio is never copied, only segments are split, dropped and inserted.
#include <algorithm>

#include "project/clip_store.h"

namespace sondel {

namespace {

using Segments = std::vector<AudioSegment>;

// Makes frame a segment boundary (0 <= frame <= total) and returns the index of the segment starting there.
size_t splitAt(Segments& segments, int32_t frame) {
    int32_t start = 0;
    for (size_t i = 0; i < segments.size(); ++i) {
        if (frame == start) return i;
        const int32_t end = start + segments[i].frames;
        if (frame < end) {
            AudioSegment tail = segments[i];
            tail.startFrame += frame - start;
            tail.frames = end - frame;
            segments[i].frames = frame - start;
            segments.insert(segments.begin() + static_cast<ptrdiff_t>(i) + 1, std::move(tail));
            return i + 1;
        }
        start = end;
    }
    return segments.size();
}

void insertSegments(Segments& target, size_t at, const Segments& pieces) {
    target.insert(target.begin() + static_cast<ptrdiff_t>(at), pieces.begin(), pieces.end());
}

}  // namespace

void deleteRange(ClipAudio& audio, int32_t from, int32_t to) {
    if (to < from || to < 0) return;
    from = std::max(from, 0);
    const int32_t total = audio.totalFrames();
    to = std::min(to, total);
    if (from >= to) return;
    const size_t first = splitAt(audio.segments, from);
    const size_t last = splitAt(audio.segments, to);
    audio.segments.erase(audio.segments.begin() + static_cast<ptrdiff_t>(first),
                         audio.segments.begin() + static_cast<ptrdiff_t>(last));
}

void insertSilence(ClipAudio& audio, int32_t count, int32_t at) {
    const int32_t total = audio.totalFrames();
    if (at < 0) {
        if (count <= -at) return;
        count += at;
        at = 0;
    } else if (at > total) {
        count += at - total;
        at = total;
    }
    if (count <= 0) return;
    const size_t index = splitAt(audio.segments, at);
    audio.segments.insert(audio.segments.begin() + static_cast<ptrdiff_t>(index), AudioSegment::silence(count));
}

void insertAudio(ClipAudio& target, int32_t at, const ClipAudio& source) {
    const int32_t total = target.totalFrames();
    Segments pieces = source.segments;
    if (at < 0) {
        pieces.push_back(AudioSegment::silence(-at));
        at = 0;
    } else if (at > total) {
        pieces.insert(pieces.begin(), AudioSegment::silence(at - total));
        at = total;
    }
    insertSegments(target.segments, splitAt(target.segments, at), pieces);
}

std::optional<ClipAudio> copyRange(const ClipAudio& source, int32_t from, int32_t to) {
    if (to < from) return std::nullopt;
    ClipAudio copy{source.sampleRate, source.channels, {}};
    const int32_t total = source.totalFrames();
    const int32_t lead = from < 0 ? std::min(to, 0) - from : 0;
    if (lead > 0) copy.segments.push_back(AudioSegment::silence(lead));
    const int32_t a = std::clamp(from, 0, total), b = std::clamp(to, 0, total);
    if (a < b) {
        Segments middle = source.segments;
        const size_t first = splitAt(middle, a);
        const size_t last = splitAt(middle, b);
        copy.segments.insert(copy.segments.end(),
                             std::make_move_iterator(middle.begin() + static_cast<ptrdiff_t>(first)),
                             std::make_move_iterator(middle.begin() + static_cast<ptrdiff_t>(last)));
    }
    const int32_t trail = to - std::max(from, total);
    if (trail > 0) copy.segments.push_back(AudioSegment::silence(trail));
    return copy;
}

}  // namespace sondel
