// The system version of this platform and its test override.
#include "shell/system_version.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace sondel {
namespace {

TEST(SystemVersion, PlatformReportsSixZeroUnlessOverridden) {
    // The environment of the test run may already hold an override.
    unsetenv("SONDEL_SYSTEM_VERSION");
    EXPECT_EQ(systemVersion().major, 6);
    EXPECT_EQ(systemVersion().minor, 0);
    struct Row {
        const char* text;
        int major, minor;
    };
    // A version without a minor part reads as .0, so 7 gives 7.0, and text that is no number falls
    // back to the platform's 6.0.
    for (const Row row : {Row{"6.1", 6, 1}, Row{"7", 7, 0}, Row{"10.0", 10, 0}, Row{"junk", 6, 0}}) {
        setenv("SONDEL_SYSTEM_VERSION", row.text, 1);
        EXPECT_EQ(systemVersion().major, row.major) << row.text;
        EXPECT_EQ(systemVersion().minor, row.minor) << row.text;
    }
    unsetenv("SONDEL_SYSTEM_VERSION");
}

}  // namespace
}  // namespace sondel
