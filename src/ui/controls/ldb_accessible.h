// What assistive technology sees of the dB controls: the slider LDBEdit as a slider whose value is its
// level, the meter LDBDisplay as a progress bar whose value is its loudest channel.
#pragma once

class QWidget;

namespace sondel::ui {

// Registers the interfaces with Qt's accessibility; the controls call it, once is enough.
void installLevelAccessibility();
// Tells assistive technology that a slider's level changed.
void announceLevel(QWidget* slider, int level);

}  // namespace sondel::ui
