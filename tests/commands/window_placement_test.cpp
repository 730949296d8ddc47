// The main window's placement in the settings section "MainWindow".
#include "commands/window_placement.h"

#include <gtest/gtest.h>

#include "shell/settings_store.h"

namespace sondel {
namespace {

class WindowPlacementTest : public ::testing::Test {
protected:
    // The store is reached through static calls, so values one test saves would still be there for
    // the next. All five are blanked after each test, passed or failed.
    void TearDown() override {
        for (const char* name : {"X", "Y", "Width", "Height", "Maximized"})
            SettingsStore::setString("MainWindow", name, "");
    }
};

TEST_F(WindowPlacementTest, MissingValuesComeFromTheFallback) {
    // With Y alone set, 40 replaces the fallback's 20 while the other four values stay, so each
    // value falls back on its own.
    SettingsStore::setString("MainWindow", "Y", "40");
    const WindowPlacement placement = restoreWindowPlacement({10, 20, 640, 480, true});
    EXPECT_EQ(placement, (WindowPlacement{10, 40, 640, 480, true}));
}

TEST_F(WindowPlacementTest, SavedPlacementIsRestored) {
    saveWindowPlacement({-30, 50, 1024, 700, true});
    EXPECT_EQ(SettingsStore::getString("MainWindow", "Width", ""), "1024");
    EXPECT_EQ(SettingsStore::getString("MainWindow", "Maximized", ""), "1");
    // The fallback differs from the saved placement in all five values, so none of them can slip
    // in unnoticed.
    EXPECT_EQ(restoreWindowPlacement({0, 0, 800, 600, false}), (WindowPlacement{-30, 50, 1024, 700, true}));
}

TEST_F(WindowPlacementTest, SizeIsNeverBelowTheMinimum) {
    saveWindowPlacement({0, 0, 100, 50, false});
    const WindowPlacement placement = restoreWindowPlacement({0, 0, 800, 600, false});
    EXPECT_EQ(placement.width, 280);
    EXPECT_EQ(placement.height, 225);
}

}  // namespace
}  // namespace sondel
