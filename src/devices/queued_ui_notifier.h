// A UiNotifier whose posted work waits in a queue until the owner's thread drains it (sondelctl, tests).
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "shell/ui_notifier.h"

namespace sondel {

class QueuedUiNotifier final : public UiNotifier {
public:
    void post(std::function<void()> work) override;
    // Waits at most ms milliseconds for work, then runs what was queued, in order; false when none was.
    bool drain(int ms);

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> queue_;
};

}  // namespace sondel
