// The meter's fill patterns "LDBGreen" and "LDBRed": 8 x 8 tiles of lit segments with dark gaps.
#pragma once

#include <QImage>

namespace sondel::ui {

const QImage& ldbGreenPattern();
const QImage& ldbRedPattern();

}  // namespace sondel::ui
