/*
 * Computes where a track header's controls go from three measurements, and picks switch icons,
 * without touching a widget, so both functions depend on their arguments alone.
 */
#include "ui/timeline/track_header_layout.h"

namespace sondel::ui {

std::array<ControlBox, 12> trackHeaderLayout(int width, int lineHeight, int fourUnits) {
    const int w = width, lh = lineHeight, labels = 16 * fourUnits;
    const int button = (w - 10) / 4;
    // At width 170 a button is 160 / 4 = 40 wide; the four start at 3, 45, 87 and 129, and the
    // last ends at 169. At line height 13 their top is 5 * 13 + 52 = 117.
    const int buttonsTop = 5 * lh + 52;
    return {{
        {kNameEditId, 3, 5, w - 6, lh + 4},
        {kVolumeLabelId, 3, lh + 14, labels, lh + 4},
        {kVolumeEditId, labels, lh + 14, w - labels - 3, lh + 4},
        {kPanLabelId, 3, 4 * lh + 34, 29, lh + 17},
        {kPanBarId, 29, 4 * lh + 36, w - 29, lh + 15},
        {kMuteButtonId, 3, buttonsTop, button, lh + 10},
        {kSoloButtonId, button + 5, buttonsTop, button, lh + 10},
        {kEffectsButtonId, 2 * button + 7, buttonsTop, button, lh + 10},
        {kRecordButtonId, 3 * button + 9, buttonsTop, button, lh + 10},
        {kMeterId, 3, 3 * lh + 32, w - 6, lh + 4},
        {kRecordLevelLabelId, 3, 2 * lh + 24, labels, lh + 4},
        {kRecordLevelEditId, labels, 2 * lh + 24, w - labels - 3, lh + 4},
    }};
}

int switchIcon(int buttonId, bool on) {
    // The buttons share one off icon, so the id matters just for the on state.
    if (!on) return kOffIcon;
    switch (buttonId) {
        case kMuteButtonId: return kMuteOnIcon;
        case kSoloButtonId: return kSoloOnIcon;
        case kRecordButtonId: return kRecordOnIcon;
        default: return kOffIcon;
    }
}

}  // namespace sondel::ui
