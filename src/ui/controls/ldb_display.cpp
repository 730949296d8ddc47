/*
 * Keeps one limited level per channel and paints each as a horizontal bar. setLevels() decodes the
 * bytes, compares them with the stored levels and asks for a repaint of just the strips that
 * differ, and paintEvent() later draws from the stored levels. Both use the same xOf() and channel
 * row functions, so the strips requested match the bars drawn. The last row and column are kept
 * for a white border.
 */
#include "ui/controls/ldb_display.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "ui/controls/ldb_accessible.h"
#include "ui/controls/ldb_patterns.h"

namespace sondel::ui {

namespace {

constexpr int kMinimum = -36;
constexpr int kMaximum = 12;

// The byte is read as signed before it is limited: 244 means -12, and 128 means -128, which
// becomes -36.
int limitLevel(std::uint8_t byte) {
    return std::clamp(static_cast<int>(static_cast<std::int8_t>(byte)), kMinimum, kMaximum);
}

}  // namespace

LDBDisplay::LDBDisplay(QWidget* parent) : QWidget(parent) {
    installLevelAccessibility();
    // Qt no longer erases the background, so paintEvent() must cover all pixels: the bars fill up
    // to the last row and column, and the white lines fill those.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize LDBDisplay::sizeHint() const { return {160, 17}; }

// At a width of 160, -36 gives 0, 0 dB gives 36 * 159 / 48 = 119 and +12 gives 159, the border
// column.
int LDBDisplay::xOf(int level) const { return (level - kMinimum) * (width() - 1) / (kMaximum - kMinimum); }

// Needs at least one channel, since it divides by the count. With a height of 17 and two channels
// the tops are 0 and 8 and the bottoms 8 and 16, so bars meet without a gap.
int LDBDisplay::channelTop(int channel) const { return channel * (height() - 1) / channelCount(); }

int LDBDisplay::channelBottom(int channel) const { return (channel + 1) * (height() - 1) / channelCount(); }

void LDBDisplay::setLevels(std::span<const std::uint8_t> levels) {
    std::size_t count = 0;
    // The bytes 3, 250, 0 announce three channels but carry two, so the count becomes 2.
    if (!levels.empty()) count = std::min<std::size_t>({levels[0], levels.size() - 1, kMaxChannels});
    std::vector<int> next(count);
    for (std::size_t i = 0; i < count; ++i) next[i] = limitLevel(levels[i + 1]);
    // Another count moves the rows of the bars, so strips are not enough.
    if (next.size() != levels_.size()) {
        levels_ = std::move(next);
        update();
        return;
    }
    for (int i = 0; i < channelCount(); ++i) {
        if (next[i] == levels_[i]) continue;
        // At a width of 160 a change from -6 to 0 repaints columns 99 to 120.
        const int from = std::min(xOf(levels_[i]), xOf(next[i]));
        const int to = std::max(xOf(levels_[i]), xOf(next[i])) + 1;
        levels_[i] = next[i];
        update(QRect(QPoint(from, channelTop(i)), QPoint(to, channelBottom(i) - 1)));
    }
}

void LDBDisplay::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) update();
    QWidget::changeEvent(event);
}

void LDBDisplay::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRect(event->rect());
    if (!isEnabled()) {
        painter.fillRect(rect(), QColor(128, 128, 128));
    } else if (levels_.empty()) {
        painter.fillRect(rect(), Qt::black);
    } else {
        for (int i = 0; i < channelCount(); ++i) paintChannel(painter, i);
    }
    painter.setPen(Qt::white);
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
}

// Green up to min(level, 0), red from 0 dB to the level, black to the right edge; the patterns start
// at the channel's top row.
void LDBDisplay::paintChannel(QPainter& painter, int channel) {
    const int top = channelTop(channel);
    const int rows = channelBottom(channel) - top;
    const int level = levels_[channel];
    // At a width of 160 a level of 6 gives green up to 119, red from there to 139 and black to
    // 159; a level of 0 or less has no red part.
    const int greenEnd = xOf(std::min(level, 0));
    QBrush green(ldbGreenPattern());
    QBrush red(ldbRedPattern());
    green.setTransform(QTransform::fromTranslate(0, top));
    red.setTransform(QTransform::fromTranslate(0, top));
    painter.fillRect(0, top, greenEnd, rows, green);
    int blackStart = greenEnd;
    if (level > 0) {
        painter.fillRect(xOf(0), top, xOf(level) - xOf(0), rows, red);
        blackStart = xOf(level);
    }
    painter.fillRect(blackStart, top, width() - 1 - blackStart, rows, Qt::black);
}

}  // namespace sondel::ui
