// Manual-reset events that one thread can wait on together, each a bit of one set.
#pragma once

#include <condition_variable>
#include <mutex>

namespace sondel {

class EventGroup {
public:
    void set(unsigned bits);
    void reset(unsigned bits);
    bool isSet(unsigned bits) const;
    // Waits at most ms milliseconds for any of bits; returns those of them that are set (0 on time-out).
    unsigned waitAny(unsigned bits, int ms);

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    unsigned bits_ = 0;
};

}  // namespace sondel
