// Scheduling priorities of the worker threads; the platform layer sets them and ignores a refusal.
#pragma once

#include <thread>

namespace sondel {

enum class ThreadPriority { BelowNormal, Normal, Highest, TimeCritical };

// Tries to give the thread this priority; false when the system refuses (an unprivileged user).
bool setThreadPriority(std::thread::native_handle_type thread, ThreadPriority priority);
// The same for the calling thread itself.
bool setCurrentThreadPriority(ThreadPriority priority);
// Gives the thread the priority of the calling thread.
void giveCallerPriority(std::thread::native_handle_type thread);

}  // namespace sondel
