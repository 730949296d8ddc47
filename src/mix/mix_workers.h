// A small fixed pool of threads on which the project mix reads its clip streams side by side.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace sondel {

// Threads a mix reads on: SONDEL_MIX_THREADS when it holds a count from 1 to kMostMixThreads, otherwise
// the processors of the machine. 1 reads every stream on the calling thread.
int mixThreadCount();

inline constexpr int kMostMixThreads = 256;

class MixWorkers {
public:
    // threads - 1 workers: the calling thread of forEach is the last one.
    explicit MixWorkers(int threads);
    ~MixWorkers();
    MixWorkers(const MixWorkers&) = delete;
    MixWorkers& operator=(const MixWorkers&) = delete;

    // Runs task(i) once for every i in [0, count), spread over the workers and the calling thread, and
    // returns when every one has finished. Tasks must not share anything they change.
    void forEach(size_t count, const std::function<void(size_t)>& task);

private:
    void work();
    void runTasks(std::unique_lock<std::mutex>& guard);

    std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    const std::function<void(size_t)>* task_ = nullptr;
    size_t count_ = 0;  // tasks of the current round; 0 between rounds
    size_t next_ = 0;   // the first task not yet taken
    size_t done_ = 0;   // tasks of the round that have finished
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace sondel
