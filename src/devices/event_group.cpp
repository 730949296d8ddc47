/*
 * Keeps event bits under a mutex and wakes the waiting threads when bits are set.
 */
#include "devices/event_group.h"

#include <chrono>

namespace sondel {

void EventGroup::set(unsigned bits) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        bits_ |= bits;
    }
    changed_.notify_all();
}

void EventGroup::reset(unsigned bits) {
    std::lock_guard<std::mutex> lock(mutex_);
    bits_ &= ~bits;
}

bool EventGroup::isSet(unsigned bits) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return (bits_ & bits) != 0;
}

unsigned EventGroup::waitAny(unsigned bits, int ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return (bits_ & bits) != 0; });
    // The bits stay set after a wait, so the caller resets them itself, before it looks at the
    // state they announce.
    return bits_ & bits;
}

}  // namespace sondel
