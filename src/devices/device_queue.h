// The queue of headers behind a device and the thread that hands each one, in order, to the device's
// transfer (play or fill it), marks it done and tells the owner; the base of every device implementation.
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

    // transfer plays or fills one header and returns false when the device failed; discard drops what the
    // device holds at a reset. Neither runs before the first header is queued (and, when startNow is false,
    // before start()).
    DeviceQueue(std::function<bool(WaveHeader&)> transfer, std::function<void()> discard,
                std::function<void()> onDone, bool startNow);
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

private:
    void serve();
    void finishAll();
    void finish(WaveHeader& header);

    std::function<bool(WaveHeader&)> transfer_;
    std::function<void()> discard_;
    std::function<void()> onDone_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::array<WaveHeader*, kCapacity> ring_{};
    int head_ = 0, count_ = 0;
    bool started_;
    bool resetPending_ = false, quit_ = false;
    std::atomic<bool> interrupt_{false}, failed_{false};
    std::thread thread_;
};

}  // namespace sondel
