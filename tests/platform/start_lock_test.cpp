// The start-up lock: one holder at a time, a waiting starter gets it once the holder lets go.
#include "shell/start_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace sondel {
namespace {

TEST(StartLock, OneHolderAtATime) {
    auto first = acquireStartLock(0);
    ASSERT_TRUE(first);
    EXPECT_FALSE(acquireStartLock(0));  // busy: no waiting asked for, carries on without it
    first.reset();
    EXPECT_TRUE(acquireStartLock(0));
}

TEST(StartLock, SecondStarterWaitsForTheFirst) {
    auto first = acquireStartLock(0);
    ASSERT_TRUE(first);
    std::atomic<bool> firstDone{false};
    bool secondSawFirstDone = false;
    bool secondGotLock = false;
    std::thread second([&] {
        auto lock = acquireStartLock(kStartLockWaitMs);
        secondGotLock = lock != nullptr;
        secondSawFirstDone = firstDone.load();
    });
    firstDone = true;  // the first starter's window exists
    first.reset();
    second.join();
    EXPECT_TRUE(secondGotLock);
    EXPECT_TRUE(secondSawFirstDone);
}

}  // namespace
}  // namespace sondel
