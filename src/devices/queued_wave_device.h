// The shared part of every output and input device: headers served in order by a device queue, looped
// output buffers, the output volume; a device adds how it delivers or captures 16-bit samples.
#pragma once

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
    // Hands frames of 16-bit samples to the device; looped says the buffer repeats until a reset. False
    // when the device failed.
    virtual bool deliver(const int16_t* samples, int frames, bool looped) = 0;
    // Drops what the device holds (at a reset).
    virtual void discard() {}
    // Derived destructors call it first.
    void shutdown() { queue_.shutdown(); }

    const AudioFormat format_;
    DeviceQueue queue_;

private:
    bool play(WaveHeader& header);

    const int deviceIndex_;
    std::vector<int16_t> scaled_;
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
