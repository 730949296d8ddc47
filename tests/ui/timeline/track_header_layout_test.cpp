// The header's control geometry for the header's own measures and for a larger font, and the icons of
// its switch buttons.
#include "ui/timeline/track_header_layout.h"

#include <gtest/gtest.h>

namespace sondel::ui {
namespace {

// A box is the control's id, then x, y, width and height. The boxes stand in the layout's own
// order, not by id, and std::array compares element by element, so a reordered layout fails even
// when each box is right.
struct LayoutCase {
    const char* name;
    // Each measure has its own effect. The line height sets the boxes' heights and moves the rows
    // down, fourUnits sets the label width, 16 * 4 = 64, and the width stretches the fields: 180 -
    // 64 - 3 = 113 beside a label.
    int width, lineHeight, fourUnits;
    std::array<ControlBox, 12> boxes;
};

class TrackHeaderLayout : public ::testing::TestWithParam<LayoutCase> {};

// Row tops grow by different multiples of the line height, so a larger font spreads the rows
// without overlap: control 93 is at 2 * 10 + 24 = 44 and at 2 * 13 + 24 = 50, control 90 at 3 * 10
// + 32 = 62 and at 71. The bottom buttons are 2 pixels apart; the last ends at 135 + 42 = 177,
// which leaves the same 3 pixel margin as on the left.
TEST_P(TrackHeaderLayout, PlacesEveryControl) {
    const LayoutCase& c = GetParam();
    EXPECT_EQ(trackHeaderLayout(c.width, c.lineHeight, c.fourUnits), c.boxes);
}

// The header's own measures (lh 10, u 4): labels 64 wide, buttons (180 - 10) / 4 = 42 wide, the
// last row ending at y 122, inside the smallest fitted row of 138. The larger one: lh 13, u 6, labels 96, buttons 47,
// their row at 5 * 13 + 52 = 117.
INSTANTIATE_TEST_SUITE_P(Measures, TrackHeaderLayout,
                         ::testing::Values(LayoutCase{"Header",
                                                      180,
                                                      10,
                                                      4,
                                                      {{{80, 3, 5, 174, 14},
                                                        {86, 3, 24, 64, 14},
                                                        {81, 64, 24, 113, 14},
                                                        {85, 3, 74, 29, 27},
                                                        {82, 29, 76, 151, 25},
                                                        {83, 3, 102, 42, 20},
                                                        {84, 47, 102, 42, 20},
                                                        {89, 91, 102, 42, 20},
                                                        {87, 135, 102, 42, 20},
                                                        {90, 3, 62, 174, 14},
                                                        {93, 3, 44, 64, 14},
                                                        {91, 64, 44, 113, 14}}}},
                                           LayoutCase{"LargerFont",
                                                      200,
                                                      13,
                                                      6,
                                                      {{{80, 3, 5, 194, 17},
                                                        {86, 3, 27, 96, 17},
                                                        {81, 96, 27, 101, 17},
                                                        {85, 3, 86, 29, 30},
                                                        {82, 29, 88, 171, 28},
                                                        {83, 3, 117, 47, 23},
                                                        {84, 52, 117, 47, 23},
                                                        {89, 101, 117, 47, 23},
                                                        {87, 150, 117, 47, 23},
                                                        {90, 3, 71, 194, 17},
                                                        {93, 3, 50, 96, 17},
                                                        {91, 96, 50, 101, 17}}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// button takes the ids of the four boxes in the layout's bottom row, so renumbering a control has
// to be done in both tables.
struct IconCase {
    int button;
    bool on;
    int icon;
};

class SwitchIcons : public ::testing::TestWithParam<IconCase> {};

// The icon depends on the id and the state alone. The four buttons share icon 2 when off, and 89
// keeps it when on, so its icon does not tell its state.
TEST_P(SwitchIcons, ShowTheStateOfTheSwitch) {
    EXPECT_EQ(switchIcon(GetParam().button, GetParam().on), GetParam().icon);
}

INSTANTIATE_TEST_SUITE_P(Buttons, SwitchIcons,
                         ::testing::Values(IconCase{83, true, 24}, IconCase{83, false, 2}, IconCase{84, true, 6},
                                           IconCase{84, false, 2}, IconCase{87, true, 5}, IconCase{87, false, 2},
                                           IconCase{89, true, 2}, IconCase{89, false, 2}));

}  // namespace
}  // namespace sondel::ui
