// Widget test entry: a private sandbox as for the engine tests, and one QApplication (offscreen).
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "test_support.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    sondel::test::prepareTestProcess();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
