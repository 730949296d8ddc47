#include "ui/timeline/clip_window.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "ui/timeline/mix_window.h"
#include "ui/timeline/timeline_geometry.h"

namespace sondel::ui {

namespace {

constexpr const char* kLockedMessage = "This clip has been locked. Please unlock before moving it.";
constexpr const char* kTitle = "Sondel";

const QColor kActiveFrame(54, 110, 178);
const QColor kInactiveFrame(150, 158, 170);
const QColor kInactiveCaptionText(24, 24, 24);
const QColor kBackground(196, 212, 238);
const QColor kWave(63, 130, 217);
const QColor kMutedBackground(134, 134, 134);
const QColor kMutedWave(200, 200, 200);
const QColor kSelectedBackground(40, 90, 180);
const QColor kSelectedWave(115, 235, 115);
constexpr int kCaptionFontPixels = 13;
constexpr int kNameLeft = 5;
constexpr int kHandle = 8;
constexpr int kPunchBase = 8;
constexpr int kPunchHeight = 10;

QColor colorOf(uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

uint32_t cursorColorOf(const Clip& clip) {
    const auto it = std::find_if(clip.colors.begin(), clip.colors.end(),
                                 [](const ClipColor& c) { return std::string_view(c.label) == "Cursor"; });
    return it != clip.colors.end() ? it->color : kDefaultClipColors.back().color;
}

}  // namespace

ClipWindow::ClipWindow(Clip& clip, MixWindow& mixWindow) : CustomWindow(&mixWindow), clip_(clip), mixWindow_(mixWindow) {}

void ClipWindow::setSelected(bool selected) {
    selected_ = selected;
    update();
}

void ClipWindow::setMultiSelected(bool multiSelected) {
    if (multiSelected_ == multiSelected) return;
    multiSelected_ = multiSelected;
    update();
}

void ClipWindow::setSourceModified(bool sourceModified) {
    sourceModified_ = sourceModified;
    update();
}

void ClipWindow::setMutedTrack(bool muted) {
    mutedTrack_ = muted;
    update();
}

int32_t ClipWindow::timeToX(int32_t ms) const { return clipTimeToX(clip_.start, clipLength(clip_), pixelWidth_, ms); }

int32_t ClipWindow::xToTime(int x) const { return clipXToTime(clip_.start, clipLength(clip_), pixelWidth_, x); }

void ClipWindow::repaintColumns(int32_t from, int32_t to) {
    if (to < 0 || from >= width()) return;
    update(QRect(from, 0, to - from + 1, height()));
}

void ClipWindow::paint(QPainter& painter, const QRect& rect) {
    if (!isEnabled()) return painter.fillRect(rect, Qt::gray);
    painter.fillRect(rect, selected_ ? kActiveFrame : kInactiveFrame);
    const QRect caption(0, 0, width(), kCaptionHeight);
    if (rect.intersects(caption)) {
        QFont font = painter.font();
        font.setPixelSize(kCaptionFontPixels);
        font.setWeight(QFont::ExtraBold);
        painter.setFont(font);
        painter.setPen(selected_ ? QColor(Qt::white) : kInactiveCaptionText);
        painter.drawText(QRect(kNameLeft, 2, width() - 8 - kNameLeft, kCaptionHeight - 2), Qt::TextWordWrap,
                         QString::fromStdString(clip_.name));
    }
    const QRect wave(QPoint(kClipBorder, kCaptionHeight), QPoint(width() - 4, height() - 4));
    if (rect.intersects(wave)) paintWaveArea(painter, wave & rect);
    if (multiSelected_) paintHandles(painter);
}

// The time span: shaded by track mute and selection, with the centre line, the cursor and punch marks.
void ClipWindow::paintWaveArea(QPainter& painter, const QRect& area) {
    painter.save();
    painter.setClipRect(area);
    const QColor background = mutedTrack_ ? kMutedBackground : kBackground;
    const QColor wave = mutedTrack_ ? kMutedWave : kWave;
    const QRect full(QPoint(kClipBorder, kCaptionHeight), QPoint(width() - 4, height() - 4));
    painter.fillRect(area, background);
    const int centre = kCaptionHeight + (height() - kCaptionHeight - kClipBorder) / 2;
    painter.fillRect(QRect(area.left(), centre, area.width(), 1), wave);
    const int32_t selFrom = timeToX(selectionStartMs()), selTo = timeToX(selectionEndMs());
    if (selTo > selFrom) {
        const QRect selection = QRect(QPoint(selFrom, full.top()), QPoint(selTo, full.bottom())) & area;
        painter.fillRect(selection, kSelectedBackground);
        painter.fillRect(QRect(selection.left(), centre, selection.width(), 1), kSelectedWave);
    }
    QPen cursorPen(colorOf(cursorColorOf(clip_)));
    cursorPen.setDashPattern({1, 1});
    painter.setPen(cursorPen);
    const int32_t cursorX = timeToX(cursorMs());
    painter.drawLine(cursorX, 0, cursorX, height() - 1);
    if (clip_.punchInSet) paintPunchMark(painter, full, clip_.punchIn);
    if (clip_.punchOutSet) paintPunchMark(painter, full, clip_.punchOut);
    painter.restore();
}

// A black line over the span with a triangle standing on its foot and one hanging from its top.
void ClipWindow::paintPunchMark(QPainter& painter, const QRect& area, int32_t ms) {
    const int x = timeToX(ms);
    painter.fillRect(QRect(x, area.top(), 1, area.height()), Qt::black);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    const int half = kPunchBase / 2;
    const int bottom = area.bottom() + 1, top = area.top();
    const QPoint foot[3] = {{x - half, bottom}, {x + half, bottom}, {x, bottom - kPunchHeight}};
    const QPoint head[3] = {{x - half, top}, {x + half, top}, {x, top + kPunchHeight}};
    painter.drawPolygon(foot, 3);
    painter.drawPolygon(head, 3);
}

// Eight handles centred 4 pixels inside the corners and the middles of the sides.
void ClipWindow::paintHandles(QPainter& painter) {
    const int half = kHandle / 2;
    const int xs[3] = {half, width() / 2, width() - 1 - half};
    const int ys[3] = {half, height() / 2, height() - 1 - half};
    painter.setPen(Qt::black);
    painter.setBrush(palette().color(QPalette::HighlightedText));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (i != 1 || j != 1) painter.drawRect(xs[i] - half, ys[j] - half, kHandle - 1, kHandle - 1);
}

bool ClipWindow::forwardedToTimeline(QMouseEvent* event) {
    if (!mixWindow_.movingClip()) return false;
    QMouseEvent forwarded(event->type(), mapToParent(event->position()), event->scenePosition(),
                          event->globalPosition(), event->button(), event->buttons(), event->modifiers());
    QCoreApplication::sendEvent(&mixWindow_, &forwarded);
    return true;
}

void ClipWindow::mousePressEvent(QMouseEvent* event) {
    modifiers_ = event->modifiers();
    CustomWindow::mousePressEvent(event);
}

void ClipWindow::mouseMoveEvent(QMouseEvent* event) {
    if (forwardedToTimeline(event)) return;
    buttons_ = event->buttons();
    modifiers_ = event->modifiers();
    CustomWindow::mouseMoveEvent(event);
}

void ClipWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && forwardedToTimeline(event)) return;
    CustomWindow::mouseReleaseEvent(event);
}

void ClipWindow::leftDown(int x, int y) {
    lockShown_ = false;
    inCaption_ = 0 <= y && y <= kCaptionHeight;
    if (modifiers_ & (Qt::ShiftModifier | Qt::ControlModifier)) {
        setMultiSelected(true);
        mixWindow_.groupSelectedClip();
        return;
    }
    if (!selected_ && 1 <= y && y < kCaptionHeight) return mixWindow_.selectClipWindow(this, true);
    if (inCaption_) return;
    anchor_ = xToTime(x);
    setCursorMs(anchor_);
    setSelectionStartMs(anchor_);
    setSelectionEndMs(anchor_);
    selecting_ = true;
}

void ClipWindow::mouseMove(int x, int y) {
    const bool onlyLeft = buttons_ == Qt::LeftButton && modifiers_ == Qt::NoModifier;
    if (onlyLeft && 1 <= y && y < kCaptionHeight - 1) return dragCaption(x);
    if (selecting_) extendSelection(x);
}

void ClipWindow::dragCaption(int x) {
    if (clip_.locked) {
        if (!lockShown_) mixWindow_.showMessage(kLockedMessage, kTitle);
        lockShown_ = true;
        return;
    }
    grabRatio_ = width() > 0 ? static_cast<double>(x) / width() : 0;
    selecting_ = false;
    mixWindow_.startClipMove();
}

void ClipWindow::extendSelection(int x) {
    const int32_t t = xToTime(x);
    if (anchor_ < t)
        setSelectionEndMs(t);
    else
        setSelectionStartMs(t);
    mixWindow_.setSelectionEverywhere(selectionStartMs(), selectionEndMs());
}

void ClipWindow::leftUp(int x, int) {
    grabRatio_ = 0;
    if (inCaption_) {
        inCaption_ = false;
        return;
    }
    const int32_t t = xToTime(x);
    if (selecting_) {
        setSelectionStartMs(std::min(anchor_, t));
        setSelectionEndMs(std::max(anchor_, t));
        selecting_ = false;
    } else {
        anchor_ = t;
    }
    setCursorMs(t);
    mixWindow_.setCursorTime(t);
}

void ClipWindow::contextMenuEvent(QContextMenuEvent* event) {
    mixWindow_.selectClipWindow(this, true);
    mixWindow_.requestContextMenu(mapToParent(event->pos()), event->globalPos());
}

}  // namespace sondel::ui
