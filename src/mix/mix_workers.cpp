#include "mix/mix_workers.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace sondel {

int mixThreadCount() {
    if (const char* chosen = std::getenv("SONDEL_MIX_THREADS")) {
        int count = 0;
        const char* end = chosen + std::strlen(chosen);
        const auto [at, error] = std::from_chars(chosen, end, count);
        if (error == std::errc() && at == end && count >= 1 && count <= kMostMixThreads) return count;
    }
    const unsigned processors = std::thread::hardware_concurrency();
    return processors == 0 ? 1 : static_cast<int>(std::min<unsigned>(processors, kMostMixThreads));
}

MixWorkers::MixWorkers(int threads) {
    for (int i = 1; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

MixWorkers::~MixWorkers() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void MixWorkers::forEach(size_t count, const std::function<void(size_t)>& task) {
    std::unique_lock guard(lock_);
    task_ = &task;
    count_ = count;
    next_ = 0;
    done_ = 0;
    wake_.notify_all();
    runTasks(guard);
    finished_.wait(guard, [this] { return done_ == count_; });
    task_ = nullptr;
    count_ = 0;
    next_ = 0;
}

void MixWorkers::work() {
    std::unique_lock guard(lock_);
    for (;;) {
        wake_.wait(guard, [this] { return stopping_ || next_ < count_; });
        if (stopping_) return;
        runTasks(guard);
    }
}

// Takes tasks of the current round until none is left; the lock is held only between tasks.
void MixWorkers::runTasks(std::unique_lock<std::mutex>& guard) {
    while (next_ < count_) {
        const size_t index = next_++;
        const std::function<void(size_t)>& task = *task_;
        guard.unlock();
        task(index);
        guard.lock();
        if (++done_ == count_) finished_.notify_all();
    }
}

}  // namespace sondel
