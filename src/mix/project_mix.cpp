#include "mix/project_mix.h"

#include <algorithm>
#include <climits>
#include <list>

#include "audio/sample_math.h"
#include "mix/clip_stream.h"

namespace sondel {

namespace {

constexpr int64_t kNoNextClip = INT64_MAX;

// What the mix reads of a track when a clip starts, copied when the mix is made.
struct MixTrack {
    bool silent;  // muted, or both levels at the silent level
    Level levelLeft;
    Level levelRight;
    std::vector<EffectSlot> effects;
};

MixTrack mixTrackOf(const Track& track) {
    const bool silent = track.mute || (track.levelLeft == kSilentLevel && track.levelRight == kSilentLevel);
    return {silent, track.levelLeft, track.levelRight, track.effects};
}

// A clip on no track of the project plays at levels 0 and 0 without effects.
const MixTrack kNoTrack{false, 0, 0, {}};

// Reads only its own copies of the clips and tracks, so the project may change (on any thread) while the
// mix plays.
class ProjectMix final : public AudioSource {
public:
    explicit ProjectMix(const Project& project)
        : AudioSource(project.mixRate(), project.channelNeed(), kMixPeakBound),
          scratch_(static_cast<size_t>(kBlockFrames) * channels) {
        for (const auto& clip : project.clips) clips_.push_back(*clip);
        for (const auto& track : project.tracks) tracks_.push_back(mixTrackOf(*track));
        length_ = clips_.empty() ? 0 : msToFrames(project.latestClipEnd(), sampleRate);
        rewind();
    }

    void read(int32_t* buffer, int frames) override {
        while (frames > 0) {
            startDueClips();
            const int m = static_cast<int>(std::min<int64_t>(frames, framesToNextClip_));
            sumActive(buffer, m);
            frames -= m;
            framesToNextClip_ = framesToNextClip_ == kNoNextClip ? kNoNextClip : framesToNextClip_ - m;
            position_ += m;
            buffer += static_cast<ptrdiff_t>(m) * channels;
        }
    }

    int position() override { return saturate32(position_); }
    int length() override { return length_; }

    void seek(int target) override {
        rewind();
        int64_t frame = target;  // still to go from position_
        while (nextClip_ != clips_.end() && frame > framesToNextClip_) {
            position_ += framesToNextClip_;
            frame -= framesToNextClip_;
            if (msToFrames(clipLength(*nextClip_), sampleRate) > frame) startClip(*nextClip_, static_cast<int>(frame));
            ++nextClip_;
            framesToNextClip_ = framesToClip(nextClip_);
        }
        position_ += frame;
        if (framesToNextClip_ != kNoNextClip) framesToNextClip_ -= frame;
    }

private:
    void rewind() {
        active_.clear();
        position_ = 0;
        nextClip_ = clips_.begin();
        framesToNextClip_ = framesToClip(nextClip_);
    }

    int64_t framesToClip(std::list<Clip>::iterator clip) const {
        return clip == clips_.end() ? kNoNextClip : msToFrames64(clip->start, sampleRate) - position_;
    }

    void startDueClips() {
        while (framesToNextClip_ <= 0) {
            if (nextClip_ != clips_.end()) startClip(*nextClip_++, 0);
            framesToNextClip_ = framesToClip(nextClip_);
        }
    }

    void startClip(Clip& clip, int offsetFrames) {
        const MixTrack& track = clip.trackNumber < tracks_.size() ? tracks_[clip.trackNumber] : kNoTrack;
        if (track.silent) return;
        AudioSourcePtr stream =
            makeClipStream(clip, track.levelLeft, track.levelRight, track.effects, sampleRate, channels);
        if (offsetFrames != 0) stream->seek(offsetFrames);
        active_.push_front(stream);
    }

    // The first stream reads straight into the buffer, the others through the scratch buffer.
    void sumActive(int32_t* buffer, int frames) {
        const size_t samples = static_cast<size_t>(frames) * channels;
        if (active_.empty()) {
            std::fill(buffer, buffer + samples, 0);
            return;
        }
        bool first = true;
        for (auto it = active_.begin(); it != active_.end();) {
            AudioSourcePtr& stream = *it;
            if (first) {
                stream->read(buffer, frames);
            } else {
                stream->read(scratch_.data(), frames);
                addInto(buffer, scratch_.data(), samples);
            }
            first = false;
            it = stream->position() >= stream->length() ? active_.erase(it) : std::next(it);
        }
    }

    // Plain 32-bit addition, wrapping as the integers do.
    static void addInto(int32_t* sum, const int32_t* add, size_t samples) {
        for (size_t i = 0; i < samples; ++i)
            sum[i] = static_cast<int32_t>(static_cast<uint32_t>(sum[i]) + static_cast<uint32_t>(add[i]));
    }

    std::list<Clip> clips_;
    std::vector<MixTrack> tracks_;
    std::vector<int32_t> scratch_;
    std::list<AudioSourcePtr> active_;
    std::list<Clip>::iterator nextClip_;
    // Frames in 64 bits, so that clips far before or after the play position never overflow them.
    int64_t framesToNextClip_ = kNoNextClip;
    int64_t position_ = 0;
    int32_t length_ = 0;
};

}  // namespace

bool mixLengthFits(const Project& project) {
    return project.clips.empty() || msToFrames64(project.latestClipEnd(), project.mixRate()) <= INT32_MAX;
}

void applySoloRule(Project& project) {
    const bool anySolo = std::any_of(project.tracks.begin(), project.tracks.end(), [](const auto& t) { return t->solo; });
    for (const auto& track : project.tracks) {
        if (anySolo && !track->solo && !track->mute) {
            track->mute = true;
            track->mutedBySolo = true;
        } else if (!anySolo && track->mutedBySolo) {
            track->mute = false;
            track->mutedBySolo = false;
        }
    }
}

AudioSourcePtr makeProjectMix(Project& project) {
    project.sortClips();
    applySoloRule(project);
    return makeSource<ProjectMix>(project);
}

}  // namespace sondel
