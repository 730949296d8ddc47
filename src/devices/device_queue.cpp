#include "devices/device_queue.h"

namespace sondel {

DeviceQueue::DeviceQueue(std::function<bool(WaveHeader&)> transfer, std::function<void()> discard,
                         std::function<void()> onDone, bool startNow)
    : transfer_(std::move(transfer)), discard_(std::move(discard)), onDone_(std::move(onDone)), started_(startNow) {
    thread_ = std::thread([this] { serve(); });
}

DeviceQueue::~DeviceQueue() { shutdown(); }

void DeviceQueue::shutdown() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
        interrupt_.store(true, std::memory_order_release);
    }
    changed_.notify_all();
    thread_.join();
}

void DeviceQueue::push(WaveHeader& header) {
    header.flags.store((header.flags.load(std::memory_order_relaxed) & ~kHeaderDone) | kHeaderInQueue,
                       std::memory_order_release);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (count_ == kCapacity || failed()) {
            finish(header);
            return;
        }
        ring_[(head_ + count_++) % kCapacity] = &header;
    }
    changed_.notify_all();
}

void DeviceQueue::start() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        started_ = true;
    }
    changed_.notify_all();
}

void DeviceQueue::reset() {
    std::unique_lock<std::mutex> lock(mutex_);
    resetPending_ = true;
    interrupt_.store(true, std::memory_order_release);
    changed_.notify_all();
    changed_.wait(lock, [this] { return !resetPending_; });
}

bool DeviceQueue::sleepUntil(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(mutex_);
    return !changed_.wait_until(lock, deadline, [this] { return interrupted(); });
}

void DeviceQueue::finish(WaveHeader& header) {
    header.flags.store((header.flags.load(std::memory_order_relaxed) & ~kHeaderInQueue) | kHeaderDone,
                       std::memory_order_release);
}

void DeviceQueue::finishAll() {
    for (; count_ > 0; --count_, head_ = (head_ + 1) % kCapacity) finish(*ring_[head_]);
}

void DeviceQueue::serve() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return quit_ || resetPending_ || (started_ && count_ > 0 && !failed()); });
        if (quit_) break;
        if (resetPending_) {
            discard_();
            finishAll();
            resetPending_ = false;
            interrupt_.store(false, std::memory_order_release);
            changed_.notify_all();
            lock.unlock();
            onDone_();
            lock.lock();
            continue;
        }
        WaveHeader& header = *ring_[head_];
        lock.unlock();
        const bool ok = transfer_(header);
        lock.lock();
        if (!ok) {
            failed_.store(true, std::memory_order_release);
            finishAll();
        } else if (!resetPending_ && count_ > 0 && ring_[head_] == &header) {
            finish(header);
            --count_;
            head_ = (head_ + 1) % kCapacity;
        } else {
            continue;
        }
        lock.unlock();
        onDone_();
        lock.lock();
    }
    finishAll();
}

}  // namespace sondel
