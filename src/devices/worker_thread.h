// A thread with a stop event: the base of the player's feeder and completion threads and the recorder.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>

#include "devices/event_group.h"
#include "devices/thread_priority.h"

namespace sondel {

class WorkerThread {
public:
    WorkerThread() = default;
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;
    // A derived class stops the thread in its own destructor, before its members go.
    virtual ~WorkerThread() = default;

    // Starts run() on a new thread unless one is running.
    void start(ThreadPriority priority = ThreadPriority::Normal);
    // Signals the stop event, gives the thread the caller's priority and waits for it to end.
    void stop();
    bool running() const { return running_.load(std::memory_order_acquire); }
    // Called by the thread that started it.
    void setPriority(ThreadPriority priority);

protected:
    static constexpr unsigned kStopEvent = 1;

    virtual void run() = 0;
    bool stopRequested() const { return events.isSet(kStopEvent); }

    // Bit 0 is the stop event; derived classes add their own events above it.
    EventGroup events;

private:
    std::mutex startGuard_;
    std::thread thread_;
    std::atomic<bool> running_{false};
};

}  // namespace sondel
