// The "Edit Fade Point" dialog's layout: every control inside the dialog, the captions shown whole and
// clear of the slider and trackbar, the slider over the trackbar's channel.
#include "ui/dialogs/fade_point_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSlider>
#include <QTest>

#include "ui/controls/ldb_edit.h"

namespace sondel::ui {
namespace {

QRect controlRect(const QWidget& dialog, int id) {
    const auto* control = dialog.findChild<QWidget*>(QStringLiteral("id%1").arg(id));
    return control ? control->geometry() : QRect();
}

class FadePointDialogLayout : public ::testing::TestWithParam<int> {};

TEST_P(FadePointDialogLayout, ControlsLieInsideTheDialogAndClearOfEachOther) {
    Clip clip;
    clip.name = "Voice";
    FadePoint point{FadePoint::kVolume, 1500, -6, -6};
    FadePointDialog dialog(clip, point, nullptr);
    if (GetParam() > 0) dialog.resize(GetParam(), dialog.height());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QRect inside = dialog.rect();
    for (int id : {80, 86, 81, 85, 82, 1, 2})
        EXPECT_TRUE(inside.contains(controlRect(dialog, id))) << id << " at width " << dialog.width();
    for (int id : {86, 85}) {
        const auto* caption = dialog.findChild<QLabel*>(QStringLiteral("id%1").arg(id));
        EXPECT_LE(caption->fontMetrics().horizontalAdvance(caption->text()), caption->width()) << id;
        EXPECT_EQ(caption->font(), dialog.font()) << id;  // no shrunken caption
    }
    const int pairs[][2] = {{86, 81}, {85, 82}, {86, 85}, {81, 82}, {82, 1}, {82, 2}, {1, 2}};
    for (const auto& [a, b] : pairs)
        EXPECT_FALSE(controlRect(dialog, a).intersects(controlRect(dialog, b))) << a << "/" << b;
    // The slider spans the trackbar's channel.
    const QRect slider = controlRect(dialog, 81), trackbar = controlRect(dialog, 82);
    EXPECT_GE(slider.left(), trackbar.left());
    EXPECT_LE(slider.right(), trackbar.right());
}

INSTANTIATE_TEST_SUITE_P(Widths, FadePointDialogLayout, ::testing::Values(0, 200, 400), [](const auto& info) {
    return info.param ? std::to_string(info.param) : std::string("Initial");
});

}  // namespace
}  // namespace sondel::ui
