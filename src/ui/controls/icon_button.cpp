/*
 * Paints a push button entirely by itself: paintEvent() draws the face and outlines, then the
 * image and text, then the focus frame, so later layers lie over earlier ones. The pressed look
 * comes from either the stored flag or the mouse state. The two loader functions work on plain
 * abstract buttons and hand over their image through the button's icon, which paintContent() reads
 * back at the button's icon size.
 */
#include "ui/controls/icon_button.h"

#include <QFontMetrics>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "ui/controls/button_hover.h"

namespace sondel::ui {

namespace {

const QColor kRaisedOutline(129, 130, 135);
const QColor kSunkenOutline(209, 209, 209);
const QColor kHotOutline(245, 184, 0);
// qRgb sets alpha to 255, so a pixel must have its alpha forced to 255 before it is compared with
// this.
constexpr QRgb kBitmapMask = qRgb(192, 192, 192);

// Multiplies the three channels and caps them at 255: 250 at factor 1.05 gives 262 and becomes
// 255, at 0.87 it gives 217. The result is opaque.
QColor scaled(const QColor& colour, double factor) {
    auto part = [factor](int c) { return std::min(static_cast<int>(c * factor), 255); };
    return QColor(part(colour.red()), part(colour.green()), part(colour.blue()));
}

// A two-tone ring one pixel inside the outline: light top and left and dark bottom and right for a
// raised face, the other way round for a sunken one.
void paintEdge(QPainter& painter, const QRect& ring, const QColor& topLeft, const QColor& bottomRight) {
    painter.setPen(topLeft);
    painter.drawLine(ring.topLeft(), ring.topRight());
    painter.drawLine(ring.topLeft(), ring.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(ring.bottomLeft(), ring.bottomRight());
    painter.drawLine(ring.topRight(), ring.bottomRight());
}

}  // namespace

IconButton::IconButton(Layout layout, QWidget* parent) : QPushButton(parent), layout_(layout) {}

// Changes the drawing and leaves the button's own down state alone; paintEvent() combines the two.
void IconButton::setPressedLook(bool pressed) {
    pressedLook_ = pressed;
    update();
}

void IconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool sunken = pressedLook_ || isDown();
    paintFace(painter, sunken);
    paintContent(painter);
    if (hasFocus()) {
        QPen dotted(palette().color(QPalette::ButtonText), 1, Qt::DotLine);
        painter.setPen(dotted);
        painter.setBrush(Qt::NoBrush);
        // drawRect reaches one pixel past the rectangle's size, so the dots run from pixel 2 to
        // width - 3, just inside the two-tone ring.
        painter.drawRect(rect().adjusted(2, 2, -3, -3));
    }
}

void IconButton::paintFace(QPainter& painter, bool sunken) {
    const QColor face = palette().color(QPalette::Button);
    const QRect box = rect();
    const QRect ring = box.adjusted(1, 1, -1, -1);  // one pixel inside the outline
    if (sunken) {
        painter.fillRect(box, scaled(face, 1.05));
        paintEdge(painter, ring, palette().color(QPalette::Shadow), palette().color(QPalette::Light));
    } else {
        // The last row has y equal to rows, so the factor runs from 1.05 at the top to 0.87 at the
        // bottom; at least 1 keeps a one-row button from dividing by zero.
        const int rows = std::max(box.height() - 1, 1);
        for (int y = 0; y < box.height(); ++y) {
            const double factor = 1.05 + (0.87 - 1.05) * y / rows;
            painter.fillRect(0, y, box.width(), 1, scaled(face, factor));
        }
        paintEdge(painter, ring, palette().color(QPalette::Light), palette().color(QPalette::Mid));
    }
    painter.setPen(sunken ? kSunkenOutline : kRaisedOutline);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    if (hotButton() == this) {
        painter.setPen(kHotOutline);
        // Covers the same pixels as paintEdge(), so it must be drawn after it to replace the
        // two-tone ring.
        painter.drawRect(ring.adjusted(0, 0, -1, -1));
    }
}

void IconButton::paintContent(QPainter& painter) {
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    const QSize size = iconSize();
    const QPixmap image = icon().isNull() ? QPixmap() : icon().pixmap(size, devicePixelRatio(), mode);
    // The pixmap is measured in widget units, not device pixels: 32 pixels at a ratio of 2 take up
    // 16. It may also be smaller than the icon size asked for, so the placing uses this size.
    const QSize shown = image.isNull() ? QSize(0, 0) : image.deviceIndependentSize().toSize();
    if (layout_ == Layout::Centred) {
        const QPoint corner((width() - shown.width()) / 2, (height() - shown.height()) / 2);
        if (!image.isNull()) painter.drawPixmap(QRect(corner, shown), image);
        return;
    }
    // The image and the text after it start 6 pixels in, or nearer the edge when a narrow button needs it.
    const int gap = image.isNull() ? 0 : 3;
    const int content = shown.width() + gap + QFontMetrics(font()).horizontalAdvance(text());
    // With 52 pixels of content a width of 100 gives 24, cut to 6, and a width of 60 gives 4;
    // content wider than the button gives 2 and the text is clipped at the right.
    const int left = std::clamp((width() - content) / 2, 2, 6);
    if (!image.isNull()) painter.drawPixmap(left, (height() - shown.height()) / 2, image);
    const int textLeft = left + shown.width() + gap;
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.setFont(font());
    painter.drawText(QRect(textLeft, 0, width() - textLeft - 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

void setIconImage(QAbstractButton* button, const QString& path) {
    // A QIcon made from a file name is not null even when the file cannot be read, so loading it
    // as a pixmap is the test.
    const QPixmap readable(path);
    button->setIcon(readable.isNull() ? QIcon() : QIcon(path));
}

void setBitmapImage(QAbstractButton* button, const QString& path) {
    QImage image(path);
    if (image.isNull()) return button->setIcon(QIcon());
    // The loop below reads rows as 32-bit values and writes alpha, which a palette or 24-bit image
    // would not allow.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((row[x] | 0xFF000000u) == kBitmapMask) row[x] = qRgba(0, 0, 0, 0);
    }
    // The icon size must match the image, or paintContent() would ask for a pixmap limited to the
    // button's previous icon size.
    button->setIconSize(image.size());
    button->setIcon(QIcon(QPixmap::fromImage(image)));
}

}  // namespace sondel::ui
