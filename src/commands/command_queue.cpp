#include "commands/command_queue.h"

#include <utility>

namespace sondel {

CommandQueue::CommandQueue(std::function<void()> scheduleDrain, std::function<bool()> dialogOpen)
    : scheduleDrain_(std::move(scheduleDrain)), dialogOpen_(std::move(dialogOpen)) {}

CommandQueue::Running::Running(CommandQueue& queue) : queue_(queue) { ++queue_.running_; }

CommandQueue::Running::~Running() {
    if (--queue_.running_ == 0) queue_.wake();
}

bool CommandQueue::busy() const { return running_ > 0 || dialogOpen_(); }

void CommandQueue::run(std::function<void()> change) {
    if (busy()) return post(std::move(change));
    // Nothing runs: what still waits for the main loop goes first, in order, then this change.
    while (!waiting_.empty()) {
        const std::function<void()> next = std::move(waiting_.front());
        waiting_.pop_front();
        runNow(next);
        if (busy()) return post(std::move(change));
    }
    runNow(change);
}

void CommandQueue::post(std::function<void()> change) {
    waiting_.push_back(std::move(change));
    if (!busy()) wake();
}

void CommandQueue::drain() {
    drainScheduled_ = false;
    if (busy() || waiting_.empty()) return;
    const std::function<void()> change = std::move(waiting_.front());
    waiting_.pop_front();
    runNow(change);  // the end of its run asks for the next
}

void CommandQueue::wake() {
    if (waiting_.empty() || drainScheduled_) return;
    drainScheduled_ = true;
    scheduleDrain_();
}

void CommandQueue::runNow(const std::function<void()>& change) {
    const Running running(*this);
    change();
}

}  // namespace sondel
