// The shared part of every output and input device: headers served in order by a device queue, looped
// output buffers, the output volume; a device adds how it delivers or captures 16-bit samples. An output
// header is done once the device has played its last frame: a device that keeps audio in a buffer of its
// own says how much of what it accepted it still holds, and its headers wait for that audio to be heard.
#pragma once

#include <array>
#include <vector>

#include "devices/device_queue.h"
#include "devices/wave_device.h"

namespace sondel {

class QueuedWaveOut : public WaveOut {
public:
    explicit QueuedWaveOut(const WaveOpenRequest& request);

    void write(WaveHeader& header) override { queue_.push(header); }
    void reset() override { queue_.reset(); }
    bool failed() const override { return queue_.failed(); }
    int64_t framesPlayed() const override { return played_.load(std::memory_order_relaxed); }

protected:
    using Clock = DeviceQueue::Clock;

    // Hands frames of 16-bit samples to the device, which reports every piece it takes with accepted();
    // looped says the buffer repeats until a reset. False when the device failed.
    virtual bool deliver(const int16_t* samples, int frames, bool looped) = 0;
    // How many of the frames accepted the device holds and has not played yet.
    virtual int64_t framesHeld() { return 0; }
    // Nothing more waits to be delivered: the device plays out what it holds. Returns when to call again.
    virtual Clock::time_point playOut() { return Clock::time_point::max(); }
    // Drops what the device holds (at a reset).
    virtual void discard() {}
    // Derived destructors call it first.
    void shutdown() { queue_.shutdown(); }

    void accepted(int frames) { delivered_ += frames; }
    // On the device thread: marks done the headers whose audio has been played (after playing out when
    // idle); returns when the oldest header still held will have been played.
    Clock::time_point settle(bool idle = false);

    const AudioFormat format_;
    DeviceQueue queue_;

private:
    bool play(WaveHeader& header);
    void forgetHeld();

    const int deviceIndex_;
    std::vector<int16_t> scaled_;
    int64_t delivered_ = 0;
    // The count of frames delivered at the end of each header not yet played, oldest first.
    std::array<int64_t, DeviceQueue::kCapacity> ends_{};
    int endsHead_ = 0, endsCount_ = 0;
    std::atomic<int64_t> played_{0};
};

class QueuedWaveIn : public WaveIn {
public:
    explicit QueuedWaveIn(const WaveOpenRequest& request);

    void addBuffer(WaveHeader& header) override;
    void start() override { queue_.start(); }
    void reset() override { queue_.reset(); }
    bool failed() const override { return queue_.failed(); }

protected:
    // Fills frames of 16-bit samples from the device; false when the device failed. It may return early
    // when the queue is interrupted, with captured set to the frames it filled.
    virtual bool capture(int16_t* samples, int frames, int& captured) = 0;
    virtual void discard() {}
    void shutdown() { queue_.shutdown(); }

    const AudioFormat format_;
    DeviceQueue queue_;

private:
    bool fill(WaveHeader& header);
};

}  // namespace sondel
