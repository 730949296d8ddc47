/*
 * Shows one clip as a window on the timeline and turns mouse input over it into selecting, moving,
 * trimming and fade point editing. A press in leftDown picks a gesture, mouseMove carries it on
 * and leftUp finishes it; edits go into clip_ directly and the host hears of them through
 * clipChanged. The window may show just part of a clip: hiddenLeft_ pixels are cut off on the
 * left, so code that works in whole-clip columns adds them and drawing code goes through shownX.
 * The waveform passes through two caches, peak bytes per column and a picture painted from them,
 * and dropPeaks makes both invalid.
 */
#include "ui/timeline/clip_window.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "project/clip_store.h"
#include "shell/product.h"
#include "shell/prompts.h"
#include "shell/settings_store.h"
#include "shell/warning_question.h"
#include "ui/controls/icon_button.h"
#include "ui/dialogs/fade_point_dialog.h"
#include "ui/framework/accessible_names.h"
#include "ui/resource_images.h"
#include "ui/timeline/clip_caption.h"
#include "ui/timeline/clip_host.h"

namespace sondel::ui {

namespace {

constexpr const char* kLockedMessage = "This clip has been locked. Please unlock before moving it.";
constexpr const char* kTrimQuestion = "Are you sure you want to trim the selected region?";
constexpr const char* kTrimTitle = "Confirm trim operation";
constexpr const char* kTrimCheck = "Please do not show this message again.";

// These numbers become the buttons' object names in makeButton, so the close button is named
// id400.
constexpr int kCloseId = 400, kReloadId = 401, kLockId = 402;

const QColor kActiveFrame(54, 110, 178);
const QColor kInactiveFrame(150, 158, 170);
const QColor kBackground(196, 212, 238);
const QColor kWave(63, 130, 217);
const QColor kMutedBackground(134, 134, 134);
const QColor kMutedWave(200, 200, 200);
const QColor kSelectedEnvelope(255, 255, 17);
constexpr int kHandle = 8;
constexpr int kPunchBase = 8;
constexpr int kPunchHeight = 10;
constexpr int kMarker = 6;
constexpr int kTrimMargin = 5;
constexpr int kDragMarginLeft = 5, kDragMarginRight = 8, kDragExtraHeight = 6;

// Red sits in the lowest byte: 0x0000FF gives pure red and 0xFF0000 pure blue. Bits above the
// lowest 24 are ignored.
QColor colorOf(uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// The first entry with the label wins; a clip without that label gets colour 0, which is black.
QColor clipColor(const Clip& clip, std::string_view label) {
    const auto it = std::find_if(clip.colors.begin(), clip.colors.end(),
                                 [&](const ClipColor& c) { return std::string_view(c.label) == label; });
    return colorOf(it != clip.colors.end() ? it->color : 0);
}

// The parent owns the button. Without a focus policy a click on it leaves the keyboard focus where
// it was.
IconButton* makeButton(QWidget* parent, int id, const QString& icon, const QString& tip) {
    auto* button = new IconButton(IconButton::Layout::Centred, parent);
    button->setObjectName(QStringLiteral("id%1").arg(id));
    button->setIcon(resourceIcon(icon));
    setTipAndName(button, tip);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void place(QWidget* w, const Placement& p) { w->setGeometry(p.x, p.y, p.width, p.height); }

}  // namespace

ClipWindow::ClipWindow(Clip& clip, ClipHost& host, QWidget* parent)
    : CustomWindow(parent),
      clip_(clip),
      host_(host),
      closeButton_(makeButton(this, kCloseId, QStringLiteral("icons/103"), QStringLiteral("Close"))),
      lockButton_(makeButton(this, kLockId, QStringLiteral("icons/17"), QStringLiteral("Lock/ Unlock this clip"))),
      reloadButton_(makeButton(this, kReloadId, QStringLiteral("icons/9"),
                               QStringLiteral("This clip may has been modified from outside, click here to reload."))) {
    // Hidden until setSourceModified(true) shows it; placeButtons moves it but leaves its
    // visibility alone.
    reloadButton_->hide();
    setAccessibleName(QString::fromStdString(clip_.name));
    lockButton_->setIcon(resourceIcon(clip_.locked ? QStringLiteral("icons/10") : QStringLiteral("icons/17")));
    lockButton_->setPressedLook(clip_.locked);
    connect(closeButton_, &QPushButton::clicked, this, [this] { host_.deleteClip(clip_); });
    connect(reloadButton_, &QPushButton::clicked, this, [this] { host_.reloadClip(clip_); });
    connect(lockButton_, &QPushButton::clicked, this, &ClipWindow::toggleLock);
}

// --- state ---

void ClipWindow::setSelected(bool selected) {
    selected_ = selected;
    update();
}

// The button places depend on this flag, so they are laid out again; an unchanged value costs no
// repaint.
void ClipWindow::setMultiSelected(bool multiSelected) {
    if (multiSelected_ == multiSelected) return;
    multiSelected_ = multiSelected;
    placeButtons();
    update();
}

// Clearing the flag drops the peaks explicitly, because refreshPeakCache compares just the audio's
// format and edit list and would keep old columns if the samples changed behind an equal list.
void ClipWindow::setSourceModified(bool sourceModified) {
    sourceModified_ = sourceModified;
    reloadButton_->setVisible(sourceModified);
    if (!sourceModified) dropPeaks();
    update();
}

// A repaint is enough: paintWave compares the flag with the one its picture was made for.
void ClipWindow::setMutedTrack(bool muted) {
    mutedTrack_ = muted;
    update();
}

// The clip and the button are both up to date before the host is told.
void ClipWindow::toggleLock() {
    clip_.locked = !clip_.locked;
    refreshLockButton();
    setTipAndName(lockButton_, clip_.locked ? QStringLiteral("Unlock") : QStringLiteral("Lock"));
    host_.clipChanged(Change::ClipLocked);
}

void ClipWindow::refreshLockButton() {
    lockButton_->setIcon(resourceIcon(clip_.locked ? QStringLiteral("icons/10") : QStringLiteral("icons/17")));
    lockButton_->setPressedLook(clip_.locked);
}

// The peaks need no dropping here, since refreshPeakCache compares the cut its columns were made
// for with the current one.
void ClipWindow::setHiddenLeft(int64_t pixels) {
    if (hiddenLeft_ == pixels) return;
    hiddenLeft_ = pixels;
    placeButtons();
    update();
}

void ClipWindow::resizeEvent(QResizeEvent* event) {
    CustomWindow::resizeEvent(event);
    placeButtons();
}

void ClipWindow::placeButtons() {
    ClipButtons places = clipButtons(shownX(wholeWidth()), height(), multiSelected_);
    // The close and lock buttons were placed from the clip's right end as the window sees it, but
    // the reload button's x counts from the clip's left end and still has to be shifted by the
    // cut.
    places.reload.x = shownX(places.reload.x);
    place(closeButton_, places.close);
    place(lockButton_, places.lock);
    place(reloadButton_, places.reload);
    // Whether the buttons fit is judged by the whole clip, so a cut window does not lose them for
    // being narrow. The cap keeps the cast from overflowing when a clip is wider than an int can
    // hold.
    const bool fit = captionButtonsFit(static_cast<int>(std::min<int64_t>(wholeWidth(), INT32_MAX)), multiSelected_);
    closeButton_->setVisible(fit);
    lockButton_->setVisible(fit);
}

int32_t ClipWindow::timeToX(int32_t ms) const {
    return clipTimeToX(clip_.start, clipLength(clip_), pixelWidth_, ms, hiddenLeft_);
}

// The result is a time on the timeline, not one counted from the clip's start; finishTrim
// subtracts clip_.start for that reason.
int32_t ClipWindow::xToTime(int x) const {
    return clipXToTime(clip_.start, clipLength(clip_), pixelWidth_, x, hiddenLeft_);
}

// Built anew for each use, so that a hit test or a drag works with the present size, cut and
// envelope choice rather than those of the last paint.
EnvelopeFrame ClipWindow::envelopeFrame() const {
    return {clip_.start, clipLength(clip_),   pixelWidth_, shownX(wholeWidth()),
            height(),    host_.panEnvelope(), hiddenLeft_};
}

// The ui:: is required: inside the class the bare name would find this member instead of the free
// function. That function gets the conversion to columns and the repainting as callbacks.
void ClipWindow::repaintMarks(const TimeMarks& before, const TimeMarks& after) {
    ui::repaintMarks(
        before, after, [this](int32_t ms) { return timeToX(ms); },
        [this](int32_t from, int32_t to) { repaintColumns(from, to); });
}

// Both ends are inclusive, hence the 1 added to the width: columns 10 to 12 make a rectangle 3
// wide. A range wholly outside the window is dropped.
void ClipWindow::repaintColumns(int32_t from, int32_t to) {
    if (to < 0 || from >= width()) return;
    update(QRect(from, 0, to - from + 1, height()));
}

// --- peaks ---

void ClipWindow::dropPeaks() {
    peaks_.reset();
    peakCache_.clear();
    // No real width matches 0, as refreshPeakCache counts at least one column, so the next paint
    // has to fetch the columns again.
    peakCacheColumns_ = 0;
    waveCacheStale_ = true;
}

// The columns first..last of the wave area, kept while the clip's audio and width stay; an edit of the
// audio from anywhere (a trim, a punch-in, undo) shows at the next paint.
void ClipWindow::refreshPeakCache(int first, int last) {
    // This check comes first: dropPeaks resets the cached column count, which makes the comparison
    // below fail for changed audio.
    if (peaks_ && !peaks_->summarises(clip_.audio)) dropPeaks();
    const int64_t columns = std::max<int64_t>(pixelWidth_, 1);
    const int cachedLast = peakCacheFirst_ + static_cast<int>(peakCache_.size()) - 1;
    // A cached range that covers more than the one asked for still serves. With an empty cache,
    // cachedLast lies one before the first column, so nothing is served from it.
    if (peakCacheColumns_ == columns && peakCacheHidden_ == hiddenLeft_ && peakCacheFirst_ <= first &&
        last <= cachedLast)
        return;
    // Building the peaks reads the peak files, so the object outlives a change of width or cut;
    // those just ask it for other columns.
    if (!peaks_) peaks_.emplace(clip_.audio);
    // With 100 pixels hidden, x equal to kClipBorder is clip column 100; uncut, the same x is
    // column 0.
    const int64_t column = hiddenLeft_ - kClipBorder;  // the clip's column at x 0
    // The columns spread from the clip's offset to the end of its audio, a negative offset
    // counting as 0. The upper bound is exclusive, hence the 1 added to last.
    peakCache_ = peaks_->columns(msToFrames(std::max(clip_.offset, 0), clip_.audio.sampleRate), columns, first + column,
                                 last + column + 1);
    peakCacheFirst_ = first;
    peakCacheColumns_ = columns;
    peakCacheHidden_ = hiddenLeft_;
    waveCacheStale_ = true;
}

// --- painting ---

void ClipWindow::paint(QPainter& painter, const QRect& rect) {
    // A disabled window is plain grey, with no caption or waveform.
    if (!isEnabled()) return painter.fillRect(rect, Qt::gray);
    // The parts below mostly draw themselves whole; the clip rectangle confines them to the
    // damaged area.
    painter.setClipRect(rect);
    // The order matters: the waveform fills its area with an opaque background, so the envelope,
    // the cursor, the trim line, the punch marks and the handles have to follow it.
    paintFrameAndCaption(painter);
    paintWave(painter, rect);
    paintEnvelope(painter);
    paintDottedLine(painter, timeToX(cursorMs()), clipColor(clip_, "Cursor"));
    if (gesture_ == Gesture::TrimLeft || gesture_ == Gesture::TrimRight) paintDottedLine(painter, trimX_, Qt::white);
    if (clip_.punchInSet) paintPunchMark(painter, clip_.punchIn);
    if (clip_.punchOutSet) paintPunchMark(painter, clip_.punchOut);
    if (multiSelected_) paintHandles(painter);
}

void ClipWindow::paintFrameAndCaption(QPainter& painter) {
    const int w = width(), h = height();
    const QColor frame = selected_ ? kActiveFrame : kInactiveFrame;
    // The side borders stand at the ends of the whole clip, so a side that is cut off falls
    // outside the window and shows no border. The bottom border spans whatever is visible.
    painter.fillRect(shownX(0), kCaptionHeight, kClipBorder, h - kCaptionHeight, frame);
    painter.fillRect(shownX(wholeWidth() - kClipBorder), kCaptionHeight, kClipBorder, h - kCaptionHeight, frame);
    painter.fillRect(0, h - kClipBorder, w, kClipBorder, frame);
    // A screen reader reads the clip by its name, which the caption shows.
    const QString name = QString::fromStdString(clip_.name);
    // Setting the name notifies assistive software, so it happens on a change and not at every
    // paint.
    if (accessibleName() != name) setAccessibleName(name);
    painter.drawPixmap(0, 0, caption_.picture({w, selected_, shownX(0), shownX(wholeWidth()), clip_.name}, font()));
}

// Columns first..last of the wave area: the background and each column's wave around the centre line,
// drawn at x - shift.
void ClipWindow::paintWaveColumns(QPainter& painter, int first, int last, int shift, const QColor& background,
                                  const QColor& wave) const {
    const WaveArea area = waveAreaOf(height());
    const int top = area.top, bottom = height() - 4, centre = waveCentre(height());
    painter.fillRect(QRect(QPoint(first - shift, top), QPoint(last - shift, bottom)), background);
    std::vector<QLine> lines;
    lines.reserve(static_cast<size_t>(last - first + 1));
    for (int x = first; x <= last; ++x) {
        // An x before the cached range turns into a huge unsigned number, so the one comparison
        // below rejects columns on both sides of the cache; these get a reach of 0, a dot on the
        // centre line.
        const size_t column = static_cast<size_t>(x - peakCacheFirst_);
        const int reach = column < peakCache_.size() ? peakReach(peakCache_[column], area.height) : 0;
        lines.emplace_back(x - shift, std::max(centre - reach, top), x - shift, std::min(centre + reach, bottom));
    }
    painter.setPen(wave);
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
}

// The wave area comes from a picture of the window's columns, made again only when the waveform, the
// shading, the size or the part of a cut window changed; the columns of the time selection are drawn over
// it in the clip's selection colours.
void ClipWindow::paintWave(QPainter& painter, const QRect& rect) {
    const int top = kCaptionHeight, bottom = height() - 4;
    const int firstColumn = std::max(shownX(kClipBorder), 0),
              lastColumn = std::min(shownX(wholeWidth() - 4), width() - 1);
    const int first = std::max(rect.left(), firstColumn), last = std::min(rect.right(), lastColumn);
    if (first > last || bottom < top) return;
    // The cache is filled for all visible columns rather than the damaged ones, so that small
    // repaints, such as a moving cursor, find their columns in it.
    refreshPeakCache(firstColumn, lastColumn);
    const int cachedLast = peakCacheFirst_ + static_cast<int>(peakCache_.size()) - 1;
    // The picture keeps the window's rows, including the unused ones behind the caption, so
    // copying from it needs a shift in x alone.
    const QSize size(cachedLast - peakCacheFirst_ + 1, bottom + 1);
    if (waveCache_.size() != size || waveCacheMuted_ != mutedTrack_ || waveCacheStale_) {
        waveCache_ = QPixmap(size);
        QPainter cache(&waveCache_);
        paintWaveColumns(cache, peakCacheFirst_, cachedLast, peakCacheFirst_,
                         mutedTrack_ ? kMutedBackground : kBackground, mutedTrack_ ? kMutedWave : kWave);
        waveCacheMuted_ = mutedTrack_;
        waveCacheStale_ = false;
    }
    const QRect damaged(QPoint(first, top), QPoint(last, bottom));
    // Picture column 0 is window column peakCacheFirst_: if that is 3, damaged columns 40 to 49
    // come from picture columns 37 to 46.
    painter.drawPixmap(damaged, waveCache_, damaged.translated(-peakCacheFirst_, 0));
    const int32_t selFrom = timeToX(selectionStartMs()), selTo = timeToX(selectionEndMs());
    // A muted track shows no selection in its waveform.
    if (mutedTrack_ || selTo <= selFrom) return;
    const int selFirst = std::max(first, selFrom), selLast = std::min(last, selTo);
    if (selFirst <= selLast)
        paintWaveColumns(painter, selFirst, selLast, 0, clipColor(clip_, "Selected Background"),
                         clipColor(clip_, "Selected Wave"));
}

void ClipWindow::paintEnvelope(QPainter& painter) {
    const EnvelopeFrame frame = envelopeFrame();
    const std::vector<EnvelopeVertex> vertices = envelopeVertices(frame, clip_.fadePoints);
    painter.setPen(selected_ ? kSelectedEnvelope : QColor(Qt::black));
    // The line starts at the neutral height on the left border, and the last point's height
    // carries on to the right edge; without points this leaves one flat neutral line.
    QPoint from(shownX(kClipBorder), neutralY(frame));
    for (const EnvelopeVertex& v : vertices) {
        painter.drawLine(from, QPoint(v.x, v.y));
        from = QPoint(v.x, v.y);
    }
    painter.drawLine(from, QPoint(width(), from.y()));
    // A second pass, so that the markers lie on top of the lines.
    for (const EnvelopeVertex& v : vertices)
        painter.fillRect(v.x - kMarker / 2, v.y - kMarker / 2, kMarker, kMarker, selected_ ? Qt::white : Qt::darkGray);
}

// Every other pixel of the column, as points (stroking a dashed pen is slow).
void ClipWindow::paintDottedLine(QPainter& painter, int x, const QColor& color) {
    std::vector<QPoint> dots;
    dots.reserve(static_cast<size_t>(height() / 2 + 1));
    for (int y = 0; y < height(); y += 2) dots.emplace_back(x, y);
    painter.setPen(color);
    painter.drawPoints(dots.data(), static_cast<int>(dots.size()));
}

// A black line over the wave area with a triangle standing on its foot and one hanging from its top.
void ClipWindow::paintPunchMark(QPainter& painter, int32_t ms) {
    const int x = timeToX(ms);
    const int top = kCaptionHeight, bottom = height() - kClipBorder;
    painter.fillRect(QRect(x, top, 1, bottom - top), Qt::black);
    // Without a pen the triangles keep the size of their corners; an outline would widen them.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    const int half = kPunchBase / 2;
    const QPoint foot[3] = {{x - half, bottom}, {x + half, bottom}, {x, bottom - kPunchHeight}};
    const QPoint head[3] = {{x - half, top}, {x + half, top}, {x, top + kPunchHeight}};
    painter.drawPolygon(foot, 3);
    painter.drawPolygon(head, 3);
}

// Eight handles centred 4 pixels inside the corners and the middles of the sides.
void ClipWindow::paintHandles(QPainter& painter) {
    const int half = kHandle / 2;
    const int xs[3] = {shownX(half), shownX(wholeWidth() / 2), shownX(wholeWidth() - 1 - half)};
    const int ys[3] = {half, height() / 2, height() - 1 - half};
    painter.setPen(Qt::black);
    painter.setBrush(palette().color(QPalette::HighlightedText));
    // The centre of the three by three grid is skipped. The outline adds one pixel to each side
    // length, so kHandle - 1 draws a square of 8 pixels.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (i != 1 || j != 1) painter.drawRect(xs[i] - half, ys[j] - half, kHandle - 1, kHandle - 1);
}

// --- mouse ---

bool ClipWindow::forwardedToTimeline(QMouseEvent* event) {
    // While the host is moving a clip, events that still reach this window belong to the timeline.
    // The position is converted to the parent's coordinates, and true tells the caller to do
    // nothing more.
    if (!host_.movingClip()) return false;
    QMouseEvent forwarded(event->type(), mapToParent(event->position()), event->scenePosition(),
                          event->globalPosition(), event->button(), event->buttons(), event->modifiers());
    // sendEvent delivers before it returns, so an event on the stack is enough.
    QCoreApplication::sendEvent(parentWidget(), &forwarded);
    return true;
}

void ClipWindow::mousePressEvent(QMouseEvent* event) {
    // leftDown receives coordinates alone and reads the keys from here, so they are stored before
    // the base class handles the press.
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

// A press picks the gesture the held button makes: Shift or Ctrl groups the clip; the caption of a clip
// not yet selected selects it and may move it; else what the mouse is over decides.
void ClipWindow::leftDown(int x, int y) {
    // Cleared at each press, so the locked message appears once per drag attempt and not at every
    // mouse move.
    lockShown_ = false;
    gesture_ = Gesture::None;
    if (modifiers_ & (Qt::ShiftModifier | Qt::ControlModifier)) {
        setMultiSelected(true);
        host_.groupSelectedClip();
        return;
    }
    if (!selected_ && 1 <= y && y < kCaptionHeight) {
        gesture_ = Gesture::Move;
        return host_.selectClipWindow(this, true);
    }
    // Hover is worked out again for the press position itself; this also sets the point index that
    // dragPoint starts from.
    updateHover(x, y);
    switch (hover_) {
        case Hover::Caption: gesture_ = Gesture::Move; return;
        case Hover::Edge:
            // The test runs in whole-clip columns, so the left side of a cut window is not taken
            // for the clip's own edge.
            gesture_ = edgeAt(x + hiddenLeft_, wholeWidth()) == ClipEdge::Left ? Gesture::TrimLeft : Gesture::TrimRight;
            trimX_ = x;
            return;
        case Hover::Point:
            host_.selectClipWindow(this, true);
            gesture_ = Gesture::DragPoint;
            return;
        case Hover::None: return beginSelection(x, y);
    }
}

void ClipWindow::mouseMove(int x, int y) {
    switch (gesture_) {
        case Gesture::DragPoint: return dragPoint(x, y);
        case Gesture::Move:
            // The caption dragged with the left button alone hands the move to the timeline.
            if (buttons_ == Qt::LeftButton && modifiers_ == Qt::NoModifier && 1 <= y && y < kCaptionHeight - 1)
                return dragCaption(x);
            return updateHover(x, y);
        // Dragging an edge moves a line and nothing else; the audio is cut on release.
        case Gesture::TrimLeft:
        case Gesture::TrimRight: return moveTrimLine(x);
        case Gesture::Select:
            // Over the caption the selection stays as it was until the mouse comes back down.
            if (y > kCaptionHeight) extendSelection(x);
            return;
        case Gesture::None: return updateHover(x, y);
    }
}

void ClipWindow::leftUp(int x, int) {
    const Gesture ended = gesture_;
    // Cleared before the gesture is finished: a trim may open a question, and paint must no longer
    // draw the trim line behind it.
    gesture_ = Gesture::None;
    grabRatio_ = 0;
    switch (ended) {
        case Gesture::DragPoint: return endPointDrag();
        case Gesture::TrimLeft:
        case Gesture::TrimRight: return finishTrim(ended == Gesture::TrimLeft ? ClipEdge::Left : ClipEdge::Right, x);
        case Gesture::Select: return endSelection(x);
        case Gesture::Move:
        case Gesture::None: return;
    }
}

// The tooltip goes with the mouse; the point stays the hovered one for the menu opened over it.
void ClipWindow::mouseLeave() {
    if (hover_ == Hover::Point && gesture_ != Gesture::DragPoint) host_.hideTip();
}

// The tests run by priority: the caption, then the edges, then the fade points. A point within
// reach of an edge therefore gives way to trimming.
void ClipWindow::updateHover(int x, int y) {
    if (0 <= y && y <= kCaptionHeight) {
        clearPointHover();
        hover_ = Hover::Caption;
        setCursor(Qt::SizeAllCursor);
        return;
    }
    if (edgeAt(x + hiddenLeft_, wholeWidth()) != ClipEdge::None) {
        clearPointHover();
        hover_ = Hover::Edge;
        setCursor(Qt::SizeHorCursor);
        return;
    }
    const int hit = pointAt(envelopeFrame(), clip_.fadePoints, x, y);
    if (hit < 0) {
        clearPointHover();
        unsetCursor();
        return;
    }
    // Stored before the early return, so the index follows the mouse even when it passes straight
    // from one point to another.
    hoverPointIndex_ = hit;
    if (hover_ == Hover::Point) return;
    hover_ = Hover::Point;
    host_.showPointTip(*this, pointValue(envelopeFrame(), clip_.fadePoints[static_cast<size_t>(hit)]), QPoint(x, y));
    setCursor(Qt::PointingHandCursor);
}

// The index -1 means no point; deleteHoveredPoint and editHoveredPoint refuse to work with it.
void ClipWindow::clearPointHover() {
    if (hover_ == Hover::Point) host_.hideTip();
    hover_ = Hover::None;
    hoverPointIndex_ = -1;
}

void ClipWindow::dragCaption(int x) {
    if (clip_.locked) {
        if (!lockShown_) host_.showMessage(kLockedMessage, kProductName);
        lockShown_ = true;
        return;
    }
    // The share of the window's width at which the caption was grabbed: x 50 in a window 200 wide
    // gives 0.25. It is set before the host starts the move, and leftUp resets it.
    grabRatio_ = width() > 0 ? static_cast<double>(x) / width() : 0;
    host_.startClipMove();
}

void ClipWindow::beginSelection(int x, int y) {
    // The anchor is kept as a time, so it stays put if the window's width or cut changes during
    // the drag.
    anchor_ = xToTime(x);
    host_.beginSelectionAt(anchor_);
    gesture_ = Gesture::Select;
    const EnvelopeFrame frame = envelopeFrame();
    // A press on the envelope line does two things: it starts a selection and also adds a fade
    // point there.
    if (!onEnvelopeLine(frame, clip_.fadePoints, x, y)) return;
    addEnvelopePoint(frame, clip_.fadePoints, x, y);
    update();
    host_.clipChanged(Change::FadePointAdded);
}

void ClipWindow::extendSelection(int x) {
    const int32_t t = xToTime(x);
    if (anchor_ < t)
        host_.setSelectionEverywhere(selectionStartMs(), t);
    else
        host_.setSelectionEverywhere(t, selectionEndMs());
}

// The release settles the selection as the span between the anchor and the release time, in order:
// anchor 1000 and release at 800 give 800 to 1000. A click without a drag leaves an empty
// selection at the anchor, and the cursor goes to the release time in every case.
void ClipWindow::endSelection(int x) {
    const int32_t t = xToTime(x);
    if (selectionStartMs() != std::min(anchor_, t) || selectionEndMs() != std::max(anchor_, t))
        host_.setSelectionEverywhere(std::min(anchor_, t), std::max(anchor_, t));
    host_.setCursorTime(t);
}

void ClipWindow::contextMenuEvent(QContextMenuEvent* event) {
    host_.selectClipWindow(this, true);
    // Kept in screen coordinates, because the menu command that uses it runs later;
    // addPointAtContextPoint converts it by the window's position at that time.
    contextPoint_ = event->globalPos();
    host_.requestClipContextMenu(mapToParent(event->pos()), event->globalPos());
}

// --- fade points ---

void ClipWindow::dragPoint(int x, int y) {
    const DragStep step = dragEnvelopePoint(envelopeFrame(), clip_.fadePoints, hoverPointIndex_, x, y);
    host_.showPointTip(*this, step.value, QPoint(step.x, step.y));
    // The step may report a new index for the dragged point; a negative one keeps the current
    // index.
    if (step.index >= 0) hoverPointIndex_ = step.index;
    // The repaint covers the span the step reports plus its margins: bounds 100 to 200 give
    // columns 95 to 208, a width of 114.
    const int left = step.bounds.lower - kDragMarginLeft, right = step.bounds.upper + kDragMarginRight;
    update(QRect(left, kCaptionHeight, right - left + 1, waveAreaOf(height()).height + kDragExtraHeight + 1));
}

void ClipWindow::endPointDrag() {
    hoverPointIndex_ = -1;
    hover_ = Hover::None;
    host_.hideTip();
    // The host is told once, when the drag ends, rather than at each step.
    host_.clipChanged(Change::FadePointMoved);
}

// Returns whether a point was added and leaves telling the host to the caller; a point outside the
// window's present area is refused.
bool ClipWindow::addPointAtContextPoint() {
    const QPoint at = mapFromGlobal(contextPoint_);
    if (!rect().contains(at)) return false;
    addEnvelopePoint(envelopeFrame(), clip_.fadePoints, at.x(), at.y());
    update();
    return true;
}

bool ClipWindow::deleteHoveredPoint() {
    // The index was taken at the last hover, so it is checked against the list as it is now.
    if (hover_ != Hover::Point || hoverPointIndex_ < 0 || hoverPointIndex_ >= static_cast<int>(clip_.fadePoints.size()))
        return false;
    clip_.fadePoints.erase(clip_.fadePoints.begin() + hoverPointIndex_);
    sortFadePoints(clip_.fadePoints);
    clearPointHover();
    update(QRect(0, kCaptionHeight, width(), height() - kCaptionHeight));
    return true;
}

bool ClipWindow::editHoveredPoint() {
    if (hover_ != Hover::Point || hoverPointIndex_ < 0 || hoverPointIndex_ >= static_cast<int>(clip_.fadePoints.size()))
        return false;
    // The dialog works on the list's own element, so the list must not grow or shrink while it is
    // open. The copy serves to tell afterwards whether anything changed.
    FadePoint& point = clip_.fadePoints[static_cast<size_t>(hoverPointIndex_)];
    const FadePoint before = point;
    // The tooltip holds the value before the edit: it goes, and the next hover shows the point anew.
    clearPointHover();
    FadePointDialog dialog(clip_, point, window());
    if (!dialog.showModal()) return false;
    update();
    // Accepting the dialog with equal values counts as no change, just as cancelling does.
    return !(point == before);
}

// --- trimming ---

void ClipWindow::moveTrimLine(int x) {
    const int old = trimX_;
    trimX_ = x;
    // One strip covers the old and the new line: a move from 100 to 120 repaints columns 95 to
    // 125.
    repaintColumns(std::min(old, x) - kTrimMargin, std::max(old, x) + kTrimMargin);
}

bool ClipWindow::trimConfirmed() {
    Prompts* prompts = host_.prompts();
    // With no prompts from the host the trim goes ahead without a question.
    return !prompts || confirmWarning(*prompts, {settings::kWarnTrimClip, kTrimQuestion, kTrimTitle, kTrimCheck});
}

void ClipWindow::finishTrim(ClipEdge edge, int x) {
    hover_ = Hover::None;
    // The gesture has already ended, so this repaint wipes the line whether or not the trim goes
    // through.
    repaintColumns(trimX_ - kTrimMargin, trimX_ + kTrimMargin);
    // The question comes second, so the user is not asked about a trim that would not apply.
    if (!trimApplies(x + hiddenLeft_, wholeWidth()) || !trimConfirmed()) return;
    // The cut is taken at the line as last drawn, in milliseconds from the clip's start; without a
    // resulting range the clip stays untouched.
    const std::optional<FrameRange> cut = trimRange(clip_, edge, xToTime(trimX_) - clip_.start);
    if (!cut) return;
    deleteRange(clip_.audio, cut->from, cut->to);
    sortFadePoints(clip_.fadePoints);
    dropPeaks();
    update();
    // Reported last, when the audio, the fade points and the caches already fit the trimmed clip.
    host_.clipChanged(Change::ClipTrimmed);
}

}  // namespace sondel::ui
