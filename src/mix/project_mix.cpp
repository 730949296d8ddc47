#include "mix/project_mix.h"

#include <algorithm>
#include <climits>
#include <list>
#include <memory>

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
    ProjectMix(const Project& project, int threads)
        : AudioSource(project.mixRate(), project.channelNeed(), kMixPeakBound),
          scratch_(static_cast<size_t>(kBlockFrames) * channels),
          threads_(threads) {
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

    // The first stream reads straight into the buffer, the others through scratch buffers; a stream that
    // has run out leaves the active list after the reads.
    void sumActive(int32_t* buffer, int frames) {
        if (active_.empty()) {
            std::fill(buffer, buffer + static_cast<size_t>(frames) * channels, 0);
            return;
        }
        if (threads_ > 1 && active_.size() > 1) {
            readSideBySide(buffer, frames);
        } else {
            readInTurn(buffer, frames);
        }
        active_.remove_if([](AudioSourcePtr& stream) { return stream->position() >= stream->length(); });
    }

    void readInTurn(int32_t* buffer, int frames) {
        const size_t samples = static_cast<size_t>(frames) * channels;
        bool first = true;
        for (AudioSourcePtr& stream : active_) {
            if (first) {
                stream->read(buffer, frames);
            } else {
                stream->read(scratch_.data(), frames);
                addInto(buffer, scratch_.data(), samples);
            }
            first = false;
        }
    }

    // Every stream reads into its own buffer on the workers (the first into the caller's buffer); the
    // others are then added in the order of the active list, as readInTurn adds them. No two streams share
    // anything they change: each owns its store files, filters and copies of the clip and track.
    void readSideBySide(int32_t* buffer, int frames) {
        streams_.clear();
        for (AudioSourcePtr& stream : active_) streams_.push_back(stream.get());
        if (lanes_.size() < streams_.size() - 1)
            lanes_.resize(streams_.size() - 1, std::vector<int32_t>(static_cast<size_t>(kBlockFrames) * channels));
        if (!workers_) workers_ = std::make_unique<MixWorkers>(threads_);
        firstOut_ = buffer;
        laneFrames_ = frames;
        workers_->forEach(streams_.size(), readLane_);
        const size_t samples = static_cast<size_t>(frames) * channels;
        for (size_t i = 1; i < streams_.size(); ++i) addInto(buffer, lanes_[i - 1].data(), samples);
    }

    void readLane(size_t index) {
        streams_[index]->read(index == 0 ? firstOut_ : lanes_[index - 1].data(), laneFrames_);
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
    // Reading side by side: the worker threads (made on the first such read), the active streams of the
    // pass in list order, a buffer for each but the first, and where the first and how many frames go.
    int threads_;
    std::unique_ptr<MixWorkers> workers_;
    std::vector<AudioSource*> streams_;
    std::vector<std::vector<int32_t>> lanes_;
    int32_t* firstOut_ = nullptr;
    int laneFrames_ = 0;
    const std::function<void(size_t)> readLane_ = [this](size_t index) { readLane(index); };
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
    const bool anySolo =
        std::any_of(project.tracks.begin(), project.tracks.end(), [](const auto& t) { return t->solo; });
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

AudioSourcePtr makeProjectMix(Project& project, int threads) {
    project.sortClips();
    applySoloRule(project);
    return makeSource<ProjectMix>(project, threads);
}

}  // namespace sondel
