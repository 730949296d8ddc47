// The way worker threads reach the user-interface thread: they post work, and it runs there later.
#pragma once

#include <functional>

namespace sondel {

class UiNotifier {
public:
    virtual ~UiNotifier() = default;
    // Safe from any thread: queues work to run on the user-interface thread after the events already
    // waiting there. Work still queued when the notifier is destroyed is dropped.
    virtual void post(std::function<void()> work) = 0;
};

}  // namespace sondel
