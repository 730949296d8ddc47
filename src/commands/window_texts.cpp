/*
 * Formats the main window's texts. Both time displays pass a sign, a magnitude in their own unit
 * and that unit's count per second to clockText, which does all the splitting into fields.
 */
#include "commands/window_texts.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace sondel {

namespace {

// h:mm:ss.fraction of a magnitude in units of 1/perSecond seconds.
std::string clockText(bool negative, int64_t units, int64_t perSecond, int fractionDigits) {
    const int64_t seconds = units / perSecond;
    char text[64];
    // The fraction width must match perSecond: 100 goes with 2 digits and 1000 with 3.
    std::snprintf(text, sizeof text, "%s%lld:%.2lld:%.2lld.%.*lld", negative ? "-" : "",
                  static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                  static_cast<long long>(seconds % 60), fractionDigits, static_cast<long long>(units % perSecond));
    return text;
}

}  // namespace

std::string hundredthsText(int32_t ms) {
    // Widening before taking the magnitude keeps the lowest int32_t value representable.
    const int64_t magnitude = std::llabs(static_cast<int64_t>(ms));
    // Rounding comes before splitting, so it carries: 3599996 ms becomes 360000 hundredths, shown
    // as 1:00:00.00.
    return clockText(ms < 0, (magnitude + 5) / 10, 100, 2);
}

std::string millisecondsText(int32_t ms) { return clockText(ms < 0, std::llabs(static_cast<int64_t>(ms)), 1000, 3); }

std::string windowTitle(const std::string& projectPath) {
    if (projectPath.empty()) return kProductName;
    return std::string(kProductName) + " - " + std::filesystem::path(projectPath).stem().string();
}

std::string trackCountText(int tracks) { return "Track Count: " + std::to_string(tracks); }
std::string clipCountText(int clips) { return "Clip Count: " + std::to_string(clips); }

}  // namespace sondel
