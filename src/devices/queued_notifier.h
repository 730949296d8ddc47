// A notifier whose posts wait in a queue until the owner's thread drains it (sondelctl and the tests).
#pragma once

#include <condition_variable>
#include <mutex>
#include <vector>

#include "devices/notifier.h"

namespace sondel {

class QueuedNotifier final : public Notifier {
public:
    QueuedNotifier();
    void post(NotifierHandler& handler) override;
    void cancel(NotifierHandler& handler) override;
    // Waits at most ms milliseconds for a post, then runs every pending handler; false when none was pending.
    bool drain(int ms);

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::vector<NotifierHandler*> pending_;
    std::vector<NotifierHandler*> running_;
};

}  // namespace sondel
