/*
 * Passes headers from the pushing thread to one device thread through a ring of pointers guarded
 * by a mutex. The first given_ headers of the ring have gone to the transfer and the rest wait; a
 * header leaves at the front, when it is marked done. One condition variable serves pushes, start,
 * reset and shutdown, so each waiter checks its own condition. Callbacks that may come back into
 * the queue run with the mutex released.
 */
#include "devices/device_queue.h"

#include <algorithm>

namespace sondel {

DeviceQueue::DeviceQueue(std::function<bool(WaveHeader&)> transfer, std::function<void()> discard,
                         std::function<void()> onDone, bool startNow, Settle settle)
    : transfer_(std::move(transfer)),
      discard_(std::move(discard)),
      onDone_(std::move(onDone)),
      settle_(std::move(settle)),
      started_(startNow) {
    thread_ = std::thread([this] { serve(); });
}

DeviceQueue::~DeviceQueue() { shutdown(); }

void DeviceQueue::shutdown() {
    // A second call, such as the destructor's after the owner's, finds the thread joined and does
    // nothing.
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
    // The flags change before the header enters the ring, as the device thread may finish it right
    // after that.
    header.flags.store((header.flags.load(std::memory_order_relaxed) & ~kHeaderDone) | kHeaderInQueue,
                       std::memory_order_release);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A 65th header, or one pushed after a failure, is done at once, without a transfer or
        // onDone_.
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

// Waits for the device thread to do the reset, so it must come from another thread while that one
// runs. It works before start() too, but does not clear a failure.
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

void DeviceQueue::finishFront(int headers) {
    for (; headers > 0 && count_ > 0; --headers, --count_, head_ = (head_ + 1) % kCapacity) {
        finish(*ring_[head_]);
        given_ = std::max(given_ - 1, 0);
    }
}

void DeviceQueue::finishAll() { finishFront(count_); }

void DeviceQueue::finishPlayed(int headers) {
    if (headers < 1) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (resetPending_) return;  // the reset finishes them all
        // The limit keeps headers that have not been transferred from being marked as played.
        finishFront(std::min(headers, given_));
    }
    onDone_();
}

void DeviceQueue::serve() {
    std::unique_lock<std::mutex> lock(mutex_);
    const auto ready = [this] { return quit_ || resetPending_ || (started_ && count_ > given_ && !failed()); };
    Clock::time_point settleAt = Clock::time_point::max();
    for (;;) {
        // Without a header to hand on, the device is asked again when it said it would have played one.
        if (settleAt == Clock::time_point::max())
            changed_.wait(lock, ready);
        else if (!changed_.wait_until(lock, settleAt, ready)) {
            // settle_ calls finishPlayed, which takes the mutex, so holding it here would
            // deadlock.
            lock.unlock();
            settleAt = settle_(true);
            lock.lock();
            continue;
        }
        if (quit_) break;
        if (resetPending_) {
            // The device drops its data before the headers are marked done, because their owner
            // may reuse the buffers from then on. discard_ runs under the mutex and must not call
            // back into the queue.
            discard_();
            finishAll();
            settleAt = Clock::time_point::max();
            resetPending_ = false;
            interrupt_.store(false, std::memory_order_release);
            changed_.notify_all();
            lock.unlock();
            onDone_();
            lock.lock();
            continue;
        }
        // Counting the header as given before unlocking lets pushes go on behind it during a long
        // transfer.
        WaveHeader& header = *ring_[(head_ + given_++) % kCapacity];
        lock.unlock();
        const bool ok = transfer_(header);
        lock.lock();
        if (!ok) {
            failed_.store(true, std::memory_order_release);
            finishAll();
            settleAt = Clock::time_point::max();
        } else if (resetPending_) {
            // The header stays queued; the reset branch finishes it along with the others.
            continue;
        } else if (settle_) {
            const bool idle = count_ == given_;
            lock.unlock();
            settleAt = settle_(idle);
            lock.lock();
            continue;
        } else {
            // Without settle_ just one header is given at a time, so the front is the one just
            // transferred.
            finishFront(1);
        }
        lock.unlock();
        onDone_();
        lock.lock();
    }
    // Headers left at the end are still marked done, but onDone_ is not called for them.
    finishAll();
}

}  // namespace sondel
