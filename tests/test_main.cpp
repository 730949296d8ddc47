// Test entry: every test process gets a private home, hives and XDG folders; no test leaves settings
// behind for the next.
#include <gtest/gtest.h>

#include "test_support.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    sondel::test::prepareTestProcess();
    return RUN_ALL_TESTS();
}
