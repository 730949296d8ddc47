/*
 * Checks the texts shown in the main window: times, the title and the status bar counts. The times
 * are tested twice, first against a table of hand-written rounding and limit cases, then over a
 * wide range against clockSplit, which builds the same text from the standard library's duration
 * split. The hundredths round half up on the magnitude, while the milliseconds are exact.
 */
#include "commands/window_texts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace sondel {
namespace {

struct TimeRow {
    int32_t ms;
    const char* hundredths;
    const char* milliseconds;
};

// The sign belongs to the time and not to the rounded digits, so -1 ms still reads "-0:00:00.00".
// Rounding carries through the larger units: 3599995 ms becomes 1:00:00.00. The magnitude of
// INT32_MIN does not fit in an int32_t, so that row catches a plain negation.
const TimeRow kTimeRows[] = {
    {0, "0:00:00.00", "0:00:00.000"},
    {4, "0:00:00.00", "0:00:00.004"},
    {5, "0:00:00.01", "0:00:00.005"},
    {59994, "0:00:59.99", "0:00:59.994"},
    {59995, "0:01:00.00", "0:00:59.995"},
    {59999, "0:01:00.00", "0:00:59.999"},
    {3600000, "1:00:00.00", "1:00:00.000"},
    {3599995, "1:00:00.00", "0:59:59.995"},
    {-1, "-0:00:00.00", "-0:00:00.001"},
    {-5, "-0:00:00.01", "-0:00:00.005"},
    {-61234, "-0:01:01.23", "-0:01:01.234"},
    {INT32_MAX, "596:31:23.65", "596:31:23.647"},
    {INT32_MIN, "-596:31:23.65", "-596:31:23.648"},
};

class TimeTexts : public ::testing::TestWithParam<TimeRow> {};

TEST_P(TimeTexts, FormatHoursMinutesSecondsAndFraction) {
    EXPECT_EQ(hundredthsText(GetParam().ms), GetParam().hundredths);
    EXPECT_EQ(millisecondsText(GetParam().ms), GetParam().milliseconds);
}

INSTANTIATE_TEST_SUITE_P(Rows, TimeTexts, ::testing::ValuesIn(kTimeRows));

// The same texts built another way: the standard library's clock split of a duration.
std::string clockSplit(int64_t magnitude, bool negative, bool hundredths) {
    using namespace std::chrono;
    // Rounding comes before the split so that a carry reaches the seconds and minutes: 59995
    // becomes 60000, which splits into 1 minute and 0 seconds.
    const milliseconds shown = hundredths ? milliseconds((magnitude + 5) / 10 * 10) : milliseconds(magnitude);
    const hh_mm_ss split(shown);
    char text[64];
    const long long fraction = hundredths ? split.subseconds().count() / 10 : split.subseconds().count();
    std::snprintf(text, sizeof text, hundredths ? "%s%lld:%02lld:%02lld.%02lld" : "%s%lld:%02lld:%02lld.%03lld",
                  negative ? "-" : "", static_cast<long long>(split.hours().count()),
                  static_cast<long long>(split.minutes().count()), static_cast<long long>(split.seconds().count()),
                  fraction);
    return text;
}

TEST(TimeTexts, AgreeWithTheClockSplitOverARange) {
    // The step shares no factor with 10, so ten steps in a row meet every last digit. The range
    // covers just over two hours on both sides of zero.
    for (int64_t ms = -7300000; ms <= 7300000; ms += 997) {
        const int64_t magnitude = ms < 0 ? -ms : ms;
        ASSERT_EQ(hundredthsText(static_cast<int32_t>(ms)), clockSplit(magnitude, ms < 0, true)) << ms;
        ASSERT_EQ(millisecondsText(static_cast<int32_t>(ms)), clockSplit(magnitude, ms < 0, false)) << ms;
    }
}

TEST(WindowTexts, TitleShowsTheProjectFileName) {
    // An empty path gives the program name alone. The extension is dropped in either case, but
    // earlier dots stay in the name.
    const std::pair<const char*, const char*> rows[] = {
        {"", "Sondel"},
        {"/home/ann/Music/song.sdpr", "Sondel - song"},
        {"/home/ann/my.mix.v2.SDPR", "Sondel - my.mix.v2"},
        {"plain", "Sondel - plain"},
    };
    for (const auto& [path, title] : rows) EXPECT_EQ(windowTitle(path), title) << path;
}

TEST(WindowTexts, StatusBarCounts) {
    EXPECT_EQ(trackCountText(6), "Track Count: 6");
    EXPECT_EQ(clipCountText(0), "Clip Count: 0");
    EXPECT_EQ(clipCountText(255), "Clip Count: 255");
}

}  // namespace
}  // namespace sondel
