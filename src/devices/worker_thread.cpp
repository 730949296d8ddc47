#include "devices/worker_thread.h"

namespace sondel {

void WorkerThread::start(ThreadPriority priority) {
    std::lock_guard<std::mutex> lock(startGuard_);
    if (thread_.joinable()) return;
    events.reset(kStopEvent);
    running_.store(true, std::memory_order_release);
    thread_ = std::thread([this] {
        run();
        running_.store(false, std::memory_order_release);
    });
    if (priority != ThreadPriority::Normal) setThreadPriority(thread_.native_handle(), priority);
}

void WorkerThread::stop() {
    std::lock_guard<std::mutex> lock(startGuard_);
    if (!thread_.joinable()) return;
    events.set(kStopEvent);
    giveCallerPriority(thread_.native_handle());
    thread_.join();
}

void WorkerThread::setPriority(ThreadPriority priority) { setThreadPriority(thread_.native_handle(), priority); }

}  // namespace sondel
