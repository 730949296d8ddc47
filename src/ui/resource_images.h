// The program's icons and bitmaps: SVG drawings in resources/, named by their resource ids, found beside
// the program (resources/ next to it or one folder up) or in the source tree.
#pragma once

#include <QIcon>
#include <QString>

namespace sondel::ui {

// The folder that holds the resources; empty when none is found.
QString resourceFolder();
// The image "NAME.svg" under the resource folder, e.g. "icons/1" or "bitmaps/PlayBitmap"; a missing
// image gives an empty icon (its button then has no image).
QIcon resourceIcon(const QString& name);

}  // namespace sondel::ui
