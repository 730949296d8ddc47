#include "ui/timeline/track_header.h"

#include <QPainter>

namespace sondel::ui {

namespace {

const QColor kFace(212, 214, 218);
const QColor kEdge(140, 142, 146);
const QColor kNameBackground(63, 130, 217);
constexpr int kNameFontPixels = 14;
constexpr int kMargin = 4;
constexpr int kNameHeight = 20;

}  // namespace

TrackHeader::TrackHeader(Track& track, QWidget* parent) : CustomWindow(parent), track_(track) {
    if (track_.name.empty()) track_.name = kUntitledTrack;
}

void TrackHeader::paint(QPainter& painter, const QRect& rect) {
    painter.fillRect(rect, kFace);
    painter.fillRect(width() - 1, 0, 1, height(), kEdge);
    const QRect name(kMargin, kMargin, width() - 2 * kMargin, kNameHeight);
    painter.fillRect(name, kNameBackground);
    QFont font = painter.font();
    font.setPixelSize(kNameFontPixels);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QRect text = name.adjusted(kMargin, 0, -kMargin, 0);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(QString::fromStdString(track_.name), Qt::ElideRight,
                                                      text.width()));
}

}  // namespace sondel::ui
