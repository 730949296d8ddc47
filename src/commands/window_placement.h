// The main window's placement as it is kept in the settings section "MainWindow", and its minimum size.
#pragma once

namespace sondel {

inline constexpr int kMinimumWindowWidth = 280;
inline constexpr int kMinimumWindowHeight = 225;

// The normal (not maximised) rectangle and whether the window is maximised.
struct WindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool maximized = false;

    bool operator==(const WindowPlacement&) const = default;
};

// The stored placement; each missing value is taken from fallback, and the size is at least the minimum.
WindowPlacement restoreWindowPlacement(const WindowPlacement& fallback);
// Writes all five values.
void saveWindowPlacement(const WindowPlacement& placement);

}  // namespace sondel
