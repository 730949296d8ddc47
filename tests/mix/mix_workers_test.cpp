#include "mix/mix_workers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

namespace sondel {
namespace {

// SONDEL_MIX_THREADS chooses the count when it holds one from 1 to the most; anything else, or nothing,
// gives one thread per processor.
TEST(MixWorkers, ThreadCountComesFromTheEnvironmentWhenItIsUsable) {
    const int processors =
        std::min(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())), kMostMixThreads);
    const char* kept = std::getenv("SONDEL_MIX_THREADS");
    const std::string before = kept ? kept : "";
    struct Row {
        const char* value;
        int expected;
    };
    for (Row r : {Row{"1", 1}, Row{"16", 16}, Row{"256", kMostMixThreads}, Row{"257", processors}, Row{"0", processors},
                  Row{"-2", processors}, Row{"4x", processors}, Row{"", processors}, Row{" 4", processors}}) {
        setenv("SONDEL_MIX_THREADS", r.value, 1);
        EXPECT_EQ(mixThreadCount(), r.expected) << '"' << r.value << '"';
    }
    unsetenv("SONDEL_MIX_THREADS");
    EXPECT_EQ(mixThreadCount(), processors);
    if (kept) setenv("SONDEL_MIX_THREADS", before.c_str(), 1);
}

}  // namespace
}  // namespace sondel
