#include "crash_test.h"

#include <fenv.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sondel::app {

namespace {

volatile int zero = 0;
volatile int seven = 7;
volatile double zeroDouble = 0.0;
volatile int depthLimit = 1 << 30;  // far deeper than any stack

[[noreturn]] void writeThroughNull() {
    *static_cast<volatile int*>(nullptr) = 1;
    std::abort();
}

// A page of a file that has been cut to nothing: touching it is a bus error.
void touchVanishedPage() {
    std::FILE* file = std::tmpfile();
    if (!file || ftruncate(fileno(file), 4096) != 0) return;
    void* page = mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fileno(file), 0);
    if (page == MAP_FAILED || ftruncate(fileno(file), 0) != 0) return;
    std::printf("%d\n", *static_cast<volatile char*>(page));
}

// Each call's frame keeps a buffer alive, so the stack runs out.
int recurse(int depth) {
    volatile char frame[4096];
    frame[0] = static_cast<char>(depth);
    if (depth >= depthLimit) return frame[0];
    return recurse(depth + 1) + frame[0];
}

}  // namespace

void crashIfAsked() {
    const char* kind = std::getenv("SONDEL_CRASH_TEST");
    if (!kind) return;
    if (std::strcmp(kind, "segv") == 0) writeThroughNull();
    if (std::strcmp(kind, "bus") == 0) touchVanishedPage();
    if (std::strcmp(kind, "ill") == 0) __builtin_trap();
    if (std::strcmp(kind, "intdiv") == 0) std::printf("%d\n", seven / zero);
    if (std::strcmp(kind, "fltdiv") == 0) {
        feenableexcept(FE_DIVBYZERO);
        std::printf("%f\n", 1.0 / zeroDouble);
    }
    if (std::strcmp(kind, "stack") == 0) std::printf("%d\n", recurse(0));
}

}  // namespace sondel::app
