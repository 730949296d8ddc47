// The queue of headers behind a device and the thread that hands each one, in order, to the device's
// transfer (play or fill it), marks it done and tells the owner; the base of every device implementation.
// An output that keeps audio of its own (a sound card's buffer) settles its headers: they stay queued
// after their transfer until it has played them.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "devices/wave_device.h"

namespace sondel {

class DeviceQueue {
public:
    static constexpr int kCapacity = 64;
    using Clock = std::chrono::steady_clock;
    // Called on the device thread after each transfer, and again when it asked to be: idle says that no
    // header waits. It finishes the headers played so far (finishPlayed) and returns when to ask again,
    // Clock::time_point::max() when it holds nothing.
    using Settle = std::function<Clock::time_point(bool idle)>;

    // transfer plays or fills one header and returns false when the device failed; discard drops what the
    // device holds at a reset. Neither runs before the first header is queued (and, when startNow is false,
    // before start()). Without settle a header is done when its transfer returns.
    DeviceQueue(std::function<bool(WaveHeader&)> transfer, std::function<void()> discard, std::function<void()> onDone,
                bool startNow, Settle settle = {});
    DeviceQueue(const DeviceQueue&) = delete;
    DeviceQueue& operator=(const DeviceQueue&) = delete;
    ~DeviceQueue();
    // Ends the device thread; the owner calls it before the members the transfer uses go away.
    void shutdown();

    void push(WaveHeader& header);
    void start();
    // Returns once every queued header is done and the transfer in progress has given up.
    void reset();
    bool failed() const { return failed_.load(std::memory_order_acquire); }
    // True while a reset or the end waits for the transfer in progress: transfers check it between pieces.
    bool interrupted() const { return interrupt_.load(std::memory_order_acquire); }
    // Sleeps until the deadline unless interrupted first; false when interrupted.
    bool sleepUntil(std::chrono::steady_clock::time_point deadline);
    // On the device thread: the oldest `headers` of those transferred have been played; they are done.
    void finishPlayed(int headers);

private:
    void serve();
    void finishAll();
    void finish(WaveHeader& header);
    void finishFront(int headers);

    std::function<bool(WaveHeader&)> transfer_;
    std::function<void()> discard_;
    std::function<void()> onDone_;
    Settle settle_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::array<WaveHeader*, kCapacity> ring_{};
    int head_ = 0, count_ = 0;
    int given_ = 0;  // headers at the front of the ring that have been handed to the transfer
    bool started_;
    bool resetPending_ = false, quit_ = false;
    std::atomic<bool> interrupt_{false}, failed_{false};
    std::thread thread_;
};

}  // namespace sondel
