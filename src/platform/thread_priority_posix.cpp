// Thread priorities over POSIX scheduling: the raised priorities are real-time policies, which an
// unprivileged user is refused; the refusal is ignored.
#include <pthread.h>
#include <sched.h>

#include "devices/thread_priority.h"

namespace sondel {

namespace {

bool applyPriority(pthread_t thread, ThreadPriority priority) {
    sched_param param{};
    int policy = SCHED_OTHER;
    switch (priority) {
        case ThreadPriority::BelowNormal: policy = SCHED_BATCH; break;
        case ThreadPriority::Normal: policy = SCHED_OTHER; break;
        case ThreadPriority::Highest:
            policy = SCHED_RR;
            param.sched_priority = sched_get_priority_min(SCHED_RR);
            break;
        case ThreadPriority::TimeCritical:
            policy = SCHED_FIFO;
            param.sched_priority = sched_get_priority_max(SCHED_FIFO) / 2;
            break;
    }
    return pthread_setschedparam(thread, policy, &param) == 0;
}

}  // namespace

bool setThreadPriority(std::thread::native_handle_type thread, ThreadPriority priority) {
    return applyPriority(thread, priority);
}

bool setCurrentThreadPriority(ThreadPriority priority) { return applyPriority(pthread_self(), priority); }

void giveCallerPriority(std::thread::native_handle_type thread) {
    int policy = SCHED_OTHER;
    sched_param param{};
    if (pthread_getschedparam(pthread_self(), &policy, &param) == 0) pthread_setschedparam(thread, policy, &param);
}

}  // namespace sondel
