#include "devices/queued_ui_notifier.h"

#include <chrono>
#include <utility>

namespace sondel {

void QueuedUiNotifier::post(std::function<void()> work) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(work));
    }
    posted_.notify_all();
}

// Work posted while the batch runs waits for the next drain.
bool QueuedUiNotifier::drain(int ms) {
    std::deque<std::function<void()>> batch;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        posted_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return !queue_.empty(); });
        batch.swap(queue_);
    }
    for (std::function<void()>& work : batch) work();
    return !batch.empty();
}

}  // namespace sondel
