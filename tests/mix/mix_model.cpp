#include "mix/mix_model.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

#include "audio/convert_stream.h"
#include "mix/effect_transform.h"
#include "project/clip_store.h"

namespace sondel::model {

namespace {
constexpr size_t kNone = static_cast<size_t>(-1);

int64_t tableGain(int level) {
    level = std::clamp(level, -127, 127);
    if (level == -127) return 0;
    return std::min<int64_t>(static_cast<int64_t>(std::floor(std::pow(10.0, level / 20.0) * 16777216.0 + 0.5)),
                             INT32_MAX);
}

int32_t q24(int32_t a, int64_t g) {
    const int64_t ah = a >> 12, al = a & 0xFFF, gh = g >> 12, gl = g & 0xFFF;
    return static_cast<int32_t>(static_cast<uint32_t>(ah * gh + ((al * gh) >> 12) + ((gl * ah) >> 12)));
}
}  // namespace

Envelope::Envelope(AudioSourcePtr input, int32_t offsetMs, std::vector<FadePoint> points, int trackLeft, int trackRight)
    : AudioSource(input->sampleRate, input->channels, kMixPeakBound),
      input_(std::move(input)),
      trackLeft_(trackLeft),
      trackRight_(trackRight),
      offset_(static_cast<int>(static_cast<int64_t>(offsetMs) * sampleRate / 1000)),
      points_(std::move(points)) {
    seek(0);
}

int64_t Envelope::gainFor(size_t i, int channel) const {
    const int l = i == kNone ? 0 : points_[i].levelLeft, r = i == kNone ? 0 : points_[i].levelRight;
    const int64_t gl = tableGain(l + trackLeft_), gr = tableGain(r + trackRight_);
    if (channels == 1) return (gl + gr) >> 1;
    return channel == 0 ? gl : gr;
}

void Envelope::seek(int f) {
    input_->seek(offset_ + f);
    for (int c = 0; c < channels; ++c) current_[c] = target_[c] = gainFor(kNone, c);
    int64_t prev = 0;
    remaining_ = 0;
    cursor_ = 0;
    while (cursor_ < points_.size()) {
        remaining_ = static_cast<int64_t>(points_[cursor_].time) * sampleRate / 1000;
        for (int c = 0; c < channels; ++c) target_[c] = gainFor(cursor_, c);
        if (remaining_ > f) break;
        for (int c = 0; c < channels; ++c) current_[c] = target_[c];
        prev = remaining_;
        remaining_ = 0;
        ++cursor_;
    }
    if (cursor_ < points_.size()) {
        if (remaining_ != prev)
            for (int c = 0; c < channels; ++c)
                current_[c] +=
                    static_cast<int32_t>(static_cast<double>(f - prev) / static_cast<double>(remaining_ - prev) *
                                         static_cast<double>(target_[c] - current_[c]));
        remaining_ -= f;
    }
}

void Envelope::read(int32_t* buffer, int frames) {
    int64_t p = position();
    input_->read(buffer, frames);
    int passLeft = 0;
    bool constant = false;
    int64_t step[2]{};
    for (int i = 0; i < frames; ++i, ++p) {
        if (!constant && passLeft == 0) {
            while (remaining_ <= 0 && cursor_ < points_.size()) {
                ++cursor_;
                if (cursor_ < points_.size()) {
                    for (int c = 0; c < channels; ++c) target_[c] = gainFor(cursor_, c);
                    remaining_ = static_cast<int64_t>(points_[cursor_].time) * sampleRate / 1000 - p;
                }
            }
            if (remaining_ <= 0) {
                constant = true;
            } else {
                passLeft = static_cast<int>(std::min<int64_t>({frames - i, remaining_, 2048}));
                for (int c = 0; c < channels; ++c) {
                    const int64_t diff = target_[c] - current_[c];
                    step[c] = diff / remaining_;
                    current_[c] += (diff - step[c] * remaining_) * passLeft / remaining_;
                }
            }
        }
        for (int c = 0; c < channels; ++c) {
            int32_t& s = buffer[i * channels + c];
            if (constant) {
                s = static_cast<int32_t>((static_cast<int64_t>(s) * (target_[c] >> 15)) >> 9);
            } else {
                s = q24(s, current_[c]);
                current_[c] += step[c];
            }
        }
        if (!constant) {
            --passLeft;
            --remaining_;
        }
    }
}

namespace {

AudioSourcePtr modelClipStream(Clip clip, int left, int right, const std::vector<EffectSlot>& effects, int32_t mixRate,
                               int mixChannels) {
    std::stable_sort(clip.fadePoints.begin(), clip.fadePoints.end(),
                     [](const FadePoint& a, const FadePoint& b) { return a.time < b.time; });
    const int32_t rate = std::min(clip.audio.sampleRate, mixRate);
    bool panned = clip.audio.channels > 1 || left != right;
    for (const FadePoint& p : clip.fadePoints) panned = panned || p.levelLeft != p.levelRight;
    const int channels = std::min(mixChannels, panned ? 2 : 1);
    AudioSourcePtr audio = openClipAudioReader(clip.audio);
    convertStream(audio, rate, channels);
    AudioSourcePtr s = makeSource<Envelope>(audio, clip.offset, clip.fadePoints, left, right);
    // The effect filters have their own model tests; here they are the trusted building blocks.
    for (const EffectSlot& slot : effects)
        if (slot.enabled) s = EffectTransform(slot.params).apply(s);
    convertStream(s, mixRate, mixChannels);
    return s;
}

}  // namespace

std::vector<int32_t> renderProject(Project& project, int from, int frames, int block) {
    const int32_t rate = project.mixRate();
    const int channels = project.channelNeed();
    bool solo = false;
    for (const auto& t : project.tracks) solo = solo || t->solo;
    std::vector<Clip> clips;
    for (const auto& c : project.clips) clips.push_back(*c);
    std::stable_sort(clips.begin(), clips.end(), [](const Clip& a, const Clip& b) { return a.start < b.start; });

    // Every clip start splits the mix's passes, whether the clip sounds or not.
    std::vector<int64_t> starts;
    struct Scheduled {
        int64_t startFrame;
        AudioSourcePtr stream;
        bool started = false;
        bool finished = false;
    };
    std::vector<Scheduled> schedule;
    for (Clip& clip : clips) {
        const int64_t start = static_cast<int64_t>(clip.start) * rate / 1000;
        starts.push_back(start);
        int left = 0, right = 0;
        static const std::vector<EffectSlot> kNoEffects;
        const std::vector<EffectSlot>* effects = &kNoEffects;  // a clip on no track has none
        if (clip.trackNumber < project.tracks.size()) {
            const Track& t = *project.tracks[clip.trackNumber];
            const bool muted = t.mute || (solo && !t.solo);
            if (muted || (t.levelLeft == -127 && t.levelRight == -127)) continue;
            left = t.levelLeft;
            right = t.levelRight;
            effects = &t.effects;
        }
        const int64_t lengthFrames = static_cast<int64_t>(clipLength(clip)) * rate / 1000;
        if (start < from && lengthFrames <= from - start) continue;  // over before the seek point
        schedule.push_back({start, modelClipStream(clip, left, right, *effects, rate, channels)});
        if (start < from) {
            schedule.back().stream->seek(static_cast<int>(from - start));
            schedule.back().started = true;
        }
    }
    std::vector<int32_t> out(static_cast<size_t>(frames) * channels, 0);
    std::vector<int32_t> piece(static_cast<size_t>(8192) * channels);
    int64_t pos = from;
    for (int done = 0; done < frames;) {
        int n = std::min(block, frames - done);
        while (n > 0) {
            int64_t nextStart = INT64_MAX;
            for (int64_t st : starts)
                if (st > pos) nextStart = std::min(nextStart, st);
            for (auto& s : schedule)
                if (s.startFrame <= pos) s.started = true;
            const int m = static_cast<int>(std::min<int64_t>(n, nextStart - pos));
            for (auto& s : schedule) {
                if (!s.started || s.finished) continue;
                s.stream->read(piece.data(), m);
                for (int i = 0; i < m * channels; ++i) {
                    int32_t& o = out[static_cast<size_t>(done * channels + i)];
                    o = static_cast<int32_t>(static_cast<uint32_t>(o) +
                                             static_cast<uint32_t>(piece[static_cast<size_t>(i)]));
                }
                s.finished = s.stream->position() >= s.stream->length();
            }
            n -= m;
            done += m;
            pos += m;
        }
    }
    return out;
}

}  // namespace sondel::model
