// Tooltips, help pages and status-bar tips.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include "ui/framework/dialog_window.h"
#include "ui/framework/show_help.h"
#include "ui/framework/status_tips.h"
#include "ui/framework/tooltips.h"

namespace sondel::ui {
namespace {

TEST(Tooltips, ControlsGetTheirTipsByIdAndTipsCanChange) {
    QWidget window;
    auto* play = new QPushButton(&window);
    auto* stop = new QPushButton(&window);
    setControlId(play, 1030);
    setControlId(stop, 1031);
    // Id 999 belongs to no control in the window; its entry must not disturb the other two.
    addTooltips(&window, {{1030, QStringLiteral("Play")}, {1031, QStringLiteral("Stop")}, {999, QStringLiteral("x")}});
    EXPECT_EQ(play->toolTip(), QStringLiteral("Play"));
    EXPECT_EQ(stop->toolTip(), QStringLiteral("Stop"));
    // With this attribute Qt shows the tips even while the window is inactive.
    EXPECT_TRUE(window.testAttribute(Qt::WA_AlwaysShowToolTips));
    setTooltipText(&window, 1030, QStringLiteral("Pause"));
    EXPECT_EQ(play->toolTip(), QStringLiteral("Pause"));
}

TEST(ShowHelp, BuildTreeFindsTheSourceTreesPages) {
    const QString index = helpPagePath(QStringLiteral("index"));
    // Canonical paths resolve links and dot segments, so different spellings of the same file
    // compare equal.
    EXPECT_EQ(QFileInfo(index).canonicalFilePath(),
              QFileInfo(QStringLiteral(SONDEL_SOURCE_DIR "/resources/help/index.html")).canonicalFilePath());
    // Only the end of the path is compared, as the leading directory depends on where the help is
    // found.
    EXPECT_TRUE(helpPagePath(QStringLiteral("7")).endsWith(QStringLiteral("/help/7.html")));
}

TEST(StatusTips, CycleThroughTheTextsAndStartAgain) {
    QLabel part;
    StatusTips tips(&part, {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
    // The first text is recorded before any showNext(), so the constructor itself must have put it
    // in the label.
    QStringList shown{part.text()};
    // Three steps over three texts go to "two", "three" and back to "one", which covers the wrap.
    for (int i = 0; i < 3; ++i) {
        tips.showNext();
        shown << part.text();
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"),
                                  QStringLiteral("one")}));
}

}  // namespace
}  // namespace sondel::ui
