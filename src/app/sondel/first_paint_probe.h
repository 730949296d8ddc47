// The start-up measurement of bench/: with SONDEL_QUIT_AFTER_PAINT set, the program prints the
// milliseconds from its start to the window's first paint after its command line was handled, and quits.
#pragma once

class QWidget;

namespace sondel::app {

void quitAfterFirstPaintIfAsked(QWidget& window);

}  // namespace sondel::app
