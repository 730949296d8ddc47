/*
 * Draws a clip's caption bar into a cached pixmap and hands that out until the requested look
 * differs from the last one drawn. The gradient strips and the icon are shared by the captions,
 * each made at first use, since a QPixmap needs the running GUI application.
 */
#include "ui/timeline/clip_caption.h"

#include <QLinearGradient>
#include <QPainter>

#include "ui/resource_images.h"
#include "ui/timeline/clip_geometry.h"

namespace sondel::ui {

namespace {

const QColor kActiveCaptionTop(78, 140, 214), kActiveCaptionBottom(42, 96, 168);
const QColor kInactiveCaptionTop(206, 212, 222), kInactiveCaptionBottom(172, 180, 192);
const QColor kInactiveCaptionText(24, 24, 24);
constexpr int kCaptionFontPixels = 13;
constexpr int kIconSize = kClipCaptionHeight - 4;

// A column of the caption bar's gradient, active or inactive, made once and tiled across.
const QPixmap& captionFace(bool active) {
    static const auto make = [](const QColor& top, const QColor& bottom) {
        QPixmap face(1, kClipCaptionHeight);
        QPainter painter(&face);
        QLinearGradient gradient(0, 0, 0, kClipCaptionHeight);
        gradient.setColorAt(0, top);
        gradient.setColorAt(1, bottom);
        painter.fillRect(face.rect(), gradient);
        return face;
    };
    static const QPixmap activeFace = make(kActiveCaptionTop, kActiveCaptionBottom);
    static const QPixmap inactiveFace = make(kInactiveCaptionTop, kInactiveCaptionBottom);
    return active ? activeFace : inactiveFace;
}

// The clip icon at caption size, drawn once for all clip windows.
const QPixmap& clipIcon() {
    static const QPixmap icon = resourceIcon(QStringLiteral("icons/18")).pixmap(kIconSize, kIconSize);
    return icon;
}

}  // namespace

const QPixmap& ClipCaption::picture(const CaptionLook& look, const QFont& font) {
    // The null test covers the first call, when shown_ still holds default values that no picture
    // was drawn from.
    if (picture_.isNull() || !(shown_ == look)) {
        paint(look, font);
        shown_ = look;
    }
    return picture_;
}

// The font comes by value because its size and weight are changed here.
void ClipCaption::paint(const CaptionLook& look, QFont font) {
    picture_ = QPixmap(look.width, kClipCaptionHeight);
    QPainter painter(&picture_);
    painter.drawTiledPixmap(0, 0, look.width, kClipCaptionHeight, captionFace(look.selected));
    if (!clipIcon().isNull()) painter.drawPixmap(look.left + 2, 2, kIconSize, kIconSize, clipIcon());
    font.setPixelSize(kCaptionFontPixels);
    font.setWeight(QFont::ExtraBold);
    painter.setFont(font);
    painter.setPen(look.selected ? QColor(Qt::white) : kInactiveCaptionText);
    // The name starts after the icon and ends 8 pixels before the window's right edge: with left 0
    // and right 100 it gets x 20 to 92. Word wrap pushes what doesn't fit onto lines below the
    // caption, where it is cut off.
    painter.drawText(
        QRect(look.left + kClipNameLeft, 2, look.right - 8 - kClipNameLeft - look.left, kClipCaptionHeight - 2),
        Qt::TextWordWrap, QString::fromStdString(look.name));
}

}  // namespace sondel::ui
