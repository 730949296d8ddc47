#include "ui/controls/ldb_patterns.h"

#include <QColor>

namespace sondel::ui {

namespace {

// Three lit columns with a highlight on the top rows and a dark gap column: a run of tiles reads as
// segments of a bar.
QImage segmentTile(const QColor& lit, const QColor& bright, const QColor& gap) {
    QImage tile(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool inGap = x % 4 == 3;
            tile.setPixelColor(x, y, inGap ? gap : (y < 2 ? bright : lit));
        }
    }
    return tile;
}

}  // namespace

const QImage& ldbGreenPattern() {
    static const QImage tile = segmentTile(QColor(0, 200, 40), QColor(120, 240, 120), QColor(0, 90, 20));
    return tile;
}

const QImage& ldbRedPattern() {
    static const QImage tile = segmentTile(QColor(220, 20, 20), QColor(255, 120, 110), QColor(110, 0, 0));
    return tile;
}

}  // namespace sondel::ui
