// A worker's one notification to the owner's thread: posted through the UiNotifier at most once until it
// has run, and never run once cancelled.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "shell/ui_notifier.h"

namespace sondel {

class NotifyRelay {
public:
    // handler runs on the owner's thread for every post made before it started.
    NotifyRelay(UiNotifier& notifier, std::function<void()> handler);
    NotifyRelay(const NotifyRelay&) = delete;
    NotifyRelay& operator=(const NotifyRelay&) = delete;
    ~NotifyRelay() { cancel(); }

    // Safe from any thread; a post made while one is waiting joins it.
    void post();
    // On the owner's thread: posts still waiting are dropped, and later ones never run.
    void cancel() { state_->alive.store(false, std::memory_order_release); }

private:
    struct State {
        std::function<void()> handler;
        std::atomic<bool> alive{true}, pending{false};
    };

    UiNotifier& notifier_;
    std::shared_ptr<State> state_;
};

}  // namespace sondel
