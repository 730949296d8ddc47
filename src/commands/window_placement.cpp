/*
 * Keeps the main window's place in the settings store between runs. saveWindowPlacement writes
 * under the same section and names that restoreWindowPlacement reads, so a name changed on one
 * side alone would lose the saved value.
 */
#include "commands/window_placement.h"

#include <algorithm>

#include "shell/settings_store.h"

namespace sondel {

namespace {

constexpr const char* kX = "X";
constexpr const char* kY = "Y";
constexpr const char* kWidth = "Width";
constexpr const char* kHeight = "Height";
constexpr const char* kMaximized = "Maximized";

int stored(const char* name, int fallback) {
    return SettingsStore::getInt(settings::kMainWindowSection, name, fallback);
}

}  // namespace

WindowPlacement restoreWindowPlacement(const WindowPlacement& fallback) {
    WindowPlacement placement;
    // Each value falls back on its own: a store that holds just X gives that X and takes the rest
    // from the fallback.
    placement.x = stored(kX, fallback.x);
    placement.y = stored(kY, fallback.y);
    // The minimum is applied after the fallback, so it raises a stored size and a fallback size
    // alike.
    placement.width = std::max(stored(kWidth, fallback.width), kMinimumWindowWidth);
    placement.height = std::max(stored(kHeight, fallback.height), kMinimumWindowHeight);
    placement.maximized = SettingsStore::getBool(settings::kMainWindowSection, kMaximized, fallback.maximized);
    return placement;
}

void saveWindowPlacement(const WindowPlacement& placement) {
    SettingsStore::setInt(settings::kMainWindowSection, kX, placement.x);
    SettingsStore::setInt(settings::kMainWindowSection, kY, placement.y);
    SettingsStore::setInt(settings::kMainWindowSection, kWidth, placement.width);
    SettingsStore::setInt(settings::kMainWindowSection, kHeight, placement.height);
    SettingsStore::setBool(settings::kMainWindowSection, kMaximized, placement.maximized);
}

}  // namespace sondel
