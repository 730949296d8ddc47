// Keeps changes of the project out of nested event loops. A job's progress pump and a modal dialog
// serve every event of the program (the instance channel, drops, timers, menus); a change that arrives
// while a command, a job or a dialog runs waits here and runs, in the order it came, from the main loop
// once that has ended. Only the user-interface thread uses it.
#pragma once

#include <deque>
#include <functional>

namespace sondel {

class CommandQueue {
public:
    // scheduleDrain asks the main loop to call drain() after the events waiting now; dialogOpen tells
    // whether a modal dialog that the queue did not see start is open (one a control opened itself).
    CommandQueue(std::function<void()> scheduleDrain, std::function<bool()> dialogOpen);

    // Held while a command, a job or a dialog runs: what arrives meanwhile waits.
    class Running {
    public:
        explicit Running(CommandQueue& queue);
        ~Running();
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        CommandQueue& queue_;
    };

    // Runs the change now when nothing runs, after what still waits; otherwise it waits its turn.
    void run(std::function<void()> change);
    // The change waits for the main loop even when nothing runs now (its sender is answered first).
    void post(std::function<void()> change);
    // Runs the next waiting change when nothing runs; the main loop calls it.
    void drain();
    // Asks for a drain when changes wait (a dialog the queue did not start has closed).
    void wake();

    bool busy() const;
    bool idle() const { return !busy() && waiting_.empty(); }

private:
    void runNow(const std::function<void()>& change);

    std::function<void()> scheduleDrain_;
    std::function<bool()> dialogOpen_;
    std::deque<std::function<void()>> waiting_;
    int running_ = 0;
    bool drainScheduled_ = false;
};

}  // namespace sondel
