// Pull streams of interleaved 32-bit internal samples, their owning handles and filters.
#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

#include "audio/stream_status.h"

namespace sondel {

// Nominal full scale of internal samples (float 1.0) and the 16-bit full scale.
inline constexpr int32_t kFullScale = 1 << 19;
inline constexpr int32_t kFullScale16 = 0x7FFF0;
// No read or write moves more than this many frames.
inline constexpr int kBlockFrames = 8192;
// Peak bound of silence and of mix sources.
inline constexpr int32_t kMixPeakBound = 0x200000;

// Base of every intrusively counted stream object. The count is atomic, so handles to one object may be
// copied and released on different threads.
class RefCounted {
public:
    RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;
    virtual ~RefCounted() = default;

    void addRef() { refCount.fetch_add(1, std::memory_order_relaxed); }
    void release() {
        if (refCount.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }
    std::atomic<int16_t> refCount{0};
};

// An owning handle that is never empty: without a target it holds a fresh placeholder. A handle moved
// from holds a fresh placeholder (construction) or the target's former object (assignment).
template <class T, class Placeholder>
class StreamPtr {
public:
    StreamPtr() : object_(new Placeholder()) { object_->addRef(); }
    explicit StreamPtr(T* object) : object_(object ? object : new Placeholder()) { object_->addRef(); }
    StreamPtr(const StreamPtr& other) : object_(other.object_) { object_->addRef(); }
    StreamPtr(StreamPtr&& other) : object_(std::exchange(other.object_, new Placeholder())) { other.object_->addRef(); }
    // Taking the new reference before releasing the old one makes self-assignment safe.
    StreamPtr& operator=(const StreamPtr& other) {  // NOLINT(bugprone-unhandled-self-assignment)
        T* target = other.object_;
        target->addRef();
        object_->release();
        object_ = target;
        return *this;
    }
    StreamPtr& operator=(StreamPtr&& other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~StreamPtr() { object_->release(); }

    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    T* get() const { return object_; }
    bool operator==(const StreamPtr& other) const { return object_ == other.object_; }

private:
    T* object_;
};

class AudioSource;
class SilenceSource;
using AudioSourcePtr = StreamPtr<AudioSource, SilenceSource>;

// A pull stream: every read delivers exactly the frames asked for, zeros outside the material.
class AudioSource : public RefCounted {
public:
    AudioSource(int32_t rate, int channelCount, int32_t bound);

    virtual void read(int32_t* buffer, int frames) = 0;
    virtual int position() = 0;
    virtual int length() = 0;
    virtual void seek(int frame);

    int32_t sampleRate;
    int32_t peakBound;
    uint8_t channels;
    uint8_t status = kStatusOk;
};

// A source that owns another source and transforms what it reads from it.
class AudioFilter : public AudioSource {
public:
    explicit AudioFilter(AudioSourcePtr source);

    int position() override;
    int length() override;
    void seek(int frame) override;

    AudioSourcePtr input;
};

// Zeros of no length; stands in wherever no real source could be made.
class SilenceSource final : public AudioSource {
public:
    explicit SilenceSource(uint8_t failure = kStatusPlaceholder);
    void read(int32_t* buffer, int frames) override;
    int position() override { return 0; }
    int length() override { return 0; }
};

// Builds a source and hands it to a handle at once.
template <class T, class... Args>
AudioSourcePtr makeSource(Args&&... args) {
    return AudioSourcePtr(new T(std::forward<Args>(args)...));
}

// A handle on a silence placeholder that carries a failure code.
AudioSourcePtr failedSource(uint8_t status);

// Returns its input, or a new filter wrapping it.
class SourceTransform {
public:
    virtual ~SourceTransform() = default;
    virtual AudioSourcePtr apply(AudioSourcePtr source) = 0;
};

// How a read of n frames at position P divides around the material [0, length): zeros, material taken
// from frame max(P, 0), then zeros for the rest of the request.
struct ReadSplit {
    int leadingZeros;    // frames of silence before the material
    int materialFrames;  // frames taken from the material, starting at max(P, 0)
};
ReadSplit splitRead(int position, int frames, int length);

}  // namespace sondel
