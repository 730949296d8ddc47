// The crash handler on POSIX: handlers for SIGSEGV, SIGBUS, SIGILL and SIGFPE on an alternate stack, so
// that a stack overflow is caught too. The handler only makes async-signal-safe calls: it starts the
// crash box with vfork and execve from an argument vector prepared in advance, waits for it and ends
// the process with _exit(1).
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "shell/crash_handler.h"

extern char** environ;

namespace sondel {

namespace {

constexpr const char* kAccessViolation = "EXCEPTION_ACCESS_VIOLATION";
constexpr const char* kIllegalInstruction = "EXCEPTION_ILLEGAL_INSTRUCTION";
constexpr const char* kFloatDivideByZero = "EXCEPTION_FLT_DIVIDE_BY_ZERO";
constexpr const char* kIntDivideByZero = "EXCEPTION_INT_DIVIDE_BY_ZERO";
constexpr const char* kStackOverflow = "EXCEPTION_STACK_OVERFLOW";
constexpr const char* kNames[] = {kAccessViolation, kIllegalInstruction, kFloatDivideByZero, kIntDivideByZero,
                                  kStackOverflow};

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};
// Room for the handler itself and for the vfork child that shares this stack until it calls execve.
constexpr size_t kAlternateStackBytes = 256 * 1024;
// A fault this close below the lowest address of the main thread's stack is taken as its overflow.
constexpr uintptr_t kOverflowReach = 1024 * 1024;

// Everything the handler needs, made before any fault.
std::string programPath;
std::string boxArgument = kCrashBoxArgument;
uintptr_t stackLow = 0;
volatile sig_atomic_t handling = 0;

void recordMainStack() {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return;
    void* address = nullptr;
    size_t size = 0;
    if (pthread_attr_getstack(&attributes, &address, &size) == 0) stackLow = reinterpret_cast<uintptr_t>(address);
    pthread_attr_destroy(&attributes);
}

bool isStackOverflow(const void* faultAddress) {
    const auto address = reinterpret_cast<uintptr_t>(faultAddress);
    return stackLow != 0 && address < stackLow + 4096 && address + kOverflowReach >= stackLow;
}

// The fault's name, or null for a fault that is left to the system.
const char* faultName(int signal, const siginfo_t* info) {
    switch (signal) {
        case SIGSEGV: return isStackOverflow(info->si_addr) ? kStackOverflow : kAccessViolation;
        case SIGBUS: return kAccessViolation;
        case SIGILL: return kIllegalInstruction;
        case SIGFPE:
            if (info->si_code == FPE_INTDIV) return kIntDivideByZero;
            if (info->si_code == FPE_FLTDIV) return kFloatDivideByZero;
            return nullptr;
        default: return nullptr;
    }
}

void showBoxAndWait(const char* name) {
    char* const argv[] = {programPath.data(), boxArgument.data(), const_cast<char*>(name), nullptr};
    const pid_t child = vfork();
    if (child == 0) {
        execve(argv[0], argv, environ);
        _exit(127);
    }
    if (child < 0) return;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

void leaveToSystem(int signal) {
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(signal, &standard, nullptr);
    raise(signal);  // delivered on return, the default way
}

void onFault(int signal, siginfo_t* info, void*) {
    // A signal sent by another process is no fault of this one.
    const char* name = info->si_code > 0 ? faultName(signal, info) : nullptr;
    if (!name) {
        leaveToSystem(signal);
        return;
    }
    if (handling) _exit(1);  // a fault while showing the box: no second box
    handling = 1;
    showBoxAndWait(name);
    _exit(1);
}

}  // namespace

bool isCrashName(const std::string& name) {
    for (const char* known : kNames)
        if (name == known) return true;
    return false;
}

void installCrashHandler(const std::string& path) {
    programPath = path;
    recordMainStack();
    static char* alternateStack = new char[kAlternateStackBytes];
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = kAlternateStackBytes;
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = onFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals) sigaction(signal, &action, nullptr);
}

}  // namespace sondel
