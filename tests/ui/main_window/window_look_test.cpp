// The window as it looks at start and at small sizes: the restored tool bar and envelope choice, the
// tooltips of the control strip, and a strip whose controls never lie on one another.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>
#include <QToolBar>

#include "commands/window_placement.h"
#include "shell/settings_store.h"
#include "ui/main_window/control_panel.h"
#include "ui/main_window/main_window.h"
#include "ui/timeline/mix_window.h"

namespace sondel::ui {
namespace {

class WindowLookTest : public ::testing::Test {
protected:
    void TearDown() override {
        SettingsStore::setBool(settings::kSection, settings::kShowMainToolbar, true);
        SettingsStore::setInt(settings::kSection, settings::kEnvelope, 0);
    }
};

TEST_F(WindowLookTest, StartsWithTheStoredToolBarAndEnvelopeChoice) {
    SettingsStore::setBool(settings::kSection, settings::kShowMainToolbar, false);
    SettingsStore::setInt(settings::kSection, settings::kEnvelope, 1);
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(window.findChild<QToolBar*>("MainToolBar")->isVisible());
    EXPECT_FALSE(window.commands().menuContext(MenuKind::MenuBar).toolBarShown);
    QComboBox* mode = window.controlPanel().envelopeMode();
    EXPECT_EQ(mode->currentText(), "Pan");
    EXPECT_TRUE(window.timeline().panEnvelope());
    // View > Tool Bar shows it again.
    window.commands().execute(5001);
    EXPECT_TRUE(window.findChild<QToolBar*>("MainToolBar")->isVisible());
}

TEST_F(WindowLookTest, DefaultsShowTheToolBarAndTheVolumeView) {
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(window.findChild<QToolBar*>("MainToolBar")->isVisible());
    EXPECT_EQ(window.controlPanel().envelopeMode()->currentText(), "Volume");
    EXPECT_EQ(window.controlPanel().envelopeMode()->toolTip(),
              "Select whether to show the volume envelope or the left right pan on the clip window");
}

// The visible controls of the strip that carry an id, with their rectangles in the strip.
std::vector<std::pair<QString, QRect>> stripControls(const ControlPanel& panel) {
    std::vector<std::pair<QString, QRect>> controls;
    for (QWidget* child : panel.findChildren<QWidget*>()) {
        if (!child->objectName().startsWith("id") || !child->isVisibleTo(&panel)) continue;
        bool inControl = false;  // the edit box inside the master volume belongs to it
        for (QWidget* up = child->parentWidget(); up != &panel; up = up->parentWidget())
            inControl = inControl || up->objectName().startsWith("id");
        if (inControl) continue;
        controls.emplace_back(child->objectName(), QRect(child->mapTo(&panel, QPoint(0, 0)), child->size()));
    }
    return controls;
}

class StripAtSize : public ::testing::TestWithParam<QSize> {};

TEST_P(StripAtSize, NoTwoControlsLieOnOneAnother) {
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Resized as a user drags the frame, after the window was shown at its first size.
    window.resize(GetParam());
    QCoreApplication::processEvents();
    const ControlPanel& panel = window.controlPanel();
    const auto controls = stripControls(panel);
    ASSERT_GT(controls.size(), 25u);
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(controls[i].second.intersects(controls[j].second))
                << controls[i].first.toStdString() << " and " << controls[j].first.toStdString() << " at "
                << GetParam().width() << "x" << GetParam().height();
    // The bands fit the strip's height; what does not fit the width is cut off at the right.
    for (const auto& [id, rect] : controls) EXPECT_LE(rect.bottom(), panel.height() - 1) << id.toStdString();
    // The transport buttons are always in view.
    for (const char* id : {"id114", "id115", "id111", "id112", "id113", "id116", "id117", "id118"}) {
        const auto at = std::find_if(controls.begin(), controls.end(), [&](const auto& c) { return c.first == id; });
        ASSERT_NE(at, controls.end()) << id;
        EXPECT_TRUE(panel.rect().contains(at->second)) << id;
    }
    // The strip leaves the timeline a place above it.
    EXPECT_GE(window.timeline().height(), 40);
}

INSTANTIATE_TEST_SUITE_P(Sizes, StripAtSize,
                         ::testing::Values(QSize(kMinimumWindowWidth, kMinimumWindowHeight), QSize(700, 450),
                                           QSize(900, 600), QSize(1100, 720)),
                         [](const auto& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

}  // namespace
}  // namespace sondel::ui
