// The start-up lock that serialises starting instances of the program. Declared here, provided by the
// platform layer.
#pragma once

#include <memory>

namespace sondel {

class StartLock {
public:
    virtual ~StartLock() = default;  // releasing the lock
};

// How long a starter waits for the lock in all before it carries on without it.
inline constexpr int kStartLockWaitMs = 20000;
// The pause between two tries.
inline constexpr int kStartLockRetryMs = 50;

// Takes the start-up lock of this user, trying again every kStartLockRetryMs for at most waitMs in all.
// Null when it was not taken in time or cannot be taken at all: the caller then carries on without it.
std::unique_ptr<StartLock> acquireStartLock(int waitMs = kStartLockWaitMs);

}  // namespace sondel
