/*
 * Handlers wait in pending_ until drain swaps them into running_ and calls them one by one on the
 * draining thread, with the mutex released during each call so that a handler may itself post or
 * cancel.
 */
#include "devices/queued_notifier.h"

#include <algorithm>
#include <chrono>

namespace sondel {

namespace {
constexpr size_t kExpectedHandlers = 64;
}

QueuedNotifier::QueuedNotifier() {
    pending_.reserve(kExpectedHandlers);
    running_.reserve(kExpectedHandlers);
}

void QueuedNotifier::post(NotifierHandler& handler) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Several posts before a drain give one call, but a handler posted while its batch runs is
        // queued again for the next drain.
        if (std::find(pending_.begin(), pending_.end(), &handler) == pending_.end()) pending_.push_back(&handler);
    }
    posted_.notify_all();
}

void QueuedNotifier::cancel(NotifierHandler& handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase(pending_, &handler);
    // Nulled rather than erased, so that the index drain is stepping with stays valid.
    std::replace(running_.begin(), running_.end(), &handler, static_cast<NotifierHandler*>(nullptr));
}

bool QueuedNotifier::drain(int ms) {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        posted_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return !pending_.empty(); });
        if (pending_.empty()) return false;
        running_.swap(pending_);
    }
    // A handler may cancel another (or itself) while they run: cancel clears its entry here.
    for (size_t i = 0;; ++i) {
        NotifierHandler* handler;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (i >= running_.size()) break;
            handler = running_[i];
        }
        if (handler) handler->onNotify();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    running_.clear();
    return true;
}

}  // namespace sondel
