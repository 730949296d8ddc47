/*
 * Holds one level and shows it as a coloured track with a thumb and, unless compact, as text in an
 * edit box. Dragging, typing and outside calls all go through setLevel(), which stores the limited
 * level, announces it, requests a repaint and then brings the text into line. The level is stored
 * before the text is set, and this order stops the edit's own change signal from looping.
 * changed() is emitted by the drag and typing handlers, not by setLevel(). Track and thumb
 * positions are computed from the current size when needed, so a resize leaves nothing stale.
 */
#include "ui/controls/ldb_edit.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <algorithm>

#include "commands/key_codes.h"
#include "ui/controls/framed_box.h"
#include "ui/controls/ldb_accessible.h"
#include "ui/framework/dialog_window.h"

namespace sondel::ui {

namespace {

constexpr int kEditId = 100;
constexpr int kThumbWidth = 12;
// The thumb reaches 6 pixels left of its value in the middle of the track but a full 12 at the
// right end, where it is pushed inwards, so a smaller margin would leave traces.
constexpr int kRepaintMargin = 12;
constexpr int kTrackTop = 2;  // the track runs from 2 below the top to 2 above the bottom

const QColor kDisabled(128, 128, 128);
const QColor kLowFill(153, 204, 102), kLowOutline(102, 153, 51);
const QColor kHighFill(192, 0, 85), kHighOutline(135, 10, 22);
const QColor kRestFill(167, 174, 166), kRestOutline(113, 123, 111);
const QColor kThumbActive(204, 204, 204), kThumbIdle(230, 230, 230);
const QColor kThumbDark(75, 81, 84), kThumbTop(113, 123, 111);

// The edit of the slider: focus that does not come from a click selects the whole value.
class LevelTextEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        if (event->reason() != Qt::MouseFocusReason) selectAll();
    }
};

}  // namespace

// On a track of 96 pixels starting at 1, level 0 lies at 1 + 36 * 96 / 48 = 73.
int LevelTrack::xOf(int level) const { return left + (level - minimum) * width / range(); }

// Positions outside the track give the end levels, so a drag may leave the control. The division
// truncates: with 96 pixels from 1, both x = 73 and x = 74 give level 0.
int LevelTrack::levelAt(int x) const {
    if (width <= 0) return minimum;
    return minimum + std::clamp(x - left, 0, width) * range() / width;
}

// "-12dB" gives -12, and "--dB" gives -127 because the second sign sets 127 and the first has made
// it negative. The sign counts wherever it stands, and text without digits gives 0.
int parseLevelText(const QString& text) {
    int number = 0;
    int minusSigns = 0;
    for (const QChar c : text) {
        if (c.isDigit()) {
            // The cap keeps a long run of digits from overflowing the int; the final clamp brings
            // it down to 127.
            number = std::min(number * 10 + c.digitValue(), 1000);  // beyond the limit already
        } else if (c == u'-') {
            if (++minusSigns == 2) number = 127;
        }
    }
    const int value = minusSigns > 0 ? -number : number;
    return std::clamp(value, -127, 127);
}

// parseLevelText() reads these texts back to the same level from -127 to 127, which setLevel()
// relies on.
QString levelText(int level) { return level < -126 ? QStringLiteral("--dB") : QStringLiteral("%1dB").arg(level); }

LDBEdit::LDBEdit(bool compact, QWidget* parent) : CustomWindow(parent) {
    installLevelAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    if (!compact) {
        edit_ = new LevelTextEdit(this);
        setControlId(edit_, kEditId);
        edit_->setFrame(false);
        edit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edit_->setTextMargins(0, 0, 0, 0);
        edit_->setText(levelText(level_));
        // Focus given to the slider goes on to the edit.
        setFocusProxy(edit_);
        // Connected after the first setText(), so the initial text is not taken for a typed
        // change.
        connect(edit_, &QLineEdit::textChanged, this, &LDBEdit::editTextChanged);
    }
}

QSize LDBEdit::sizeHint() const { return {150, 20}; }

int LDBEdit::editWidth() const {
    return edit_ ? QFontMetrics(edit_->font()).horizontalAdvance(QStringLiteral("-00dB")) + 2 : 0;
}

// A compact slider 150 wide has a track from 1 to 149, 148 pixels. A control too narrow for its
// edit gets width 0, which levelAt() handles.
LevelTrack LDBEdit::track() const {
    const int left = edit_ ? 1 + editWidth() + 1 : 1;
    const int right = width() - 1;
    return LevelTrack{left, std::max(right - left, 0), minimum_, maximum_};
}

// 12 pixels centred on the value, kept inside the track, one pixel taller than the track at each end.
QRect LDBEdit::thumbRect() const {
    const LevelTrack t = track();
    // The right limit is applied before the left one, so on a track narrower than the thumb the
    // left edge wins. On a compact slider 150 wide, level 12 lies at 149 and the thumb takes
    // columns 137 to 148.
    const int left = std::max(std::min(t.xOf(level_) - kThumbWidth / 2, t.left + t.width - kThumbWidth), t.left);
    return QRect(left, kTrackTop - 1, kThumbWidth, height() - 2 * kTrackTop + 2);
}

void LDBEdit::setLevel(int level) {
    storeLevel(level);
    // Compares values, not texts, so a typed "5" is not turned into "5dB" under the cursor. A
    // typed "50" is stored as 12 and rewritten to "12dB"; the nested change signal then finds 12
    // equal to the level and stops.
    if (edit_ && parseLevelText(edit_->text()) != level_) edit_->setText(levelText(level_));
}

void LDBEdit::storeLevel(int level) {
    const int limited = std::clamp(level, minimum_, maximum_);
    const LevelTrack t = track();
    // Taken before level_ is overwritten, so the repaint also covers the place the thumb leaves.
    const int oldX = t.xOf(level_);
    const int newX = t.xOf(limited);
    const bool moved = level_ != limited;
    level_ = limited;
    if (moved) announceLevel(this, level_);
    const int from = std::min(oldX, newX) - kRepaintMargin;
    const int to = std::max(oldX, newX) + kRepaintMargin;
    update(QRect(from, 0, to - from + 1, height()));
}

// A typed value is applied when it differs; the text is rewritten only when the range limited it, so
// typing is not disturbed.
void LDBEdit::editTextChanged(const QString& text) {
    const int typed = parseLevelText(text);
    if (typed == level_) return;
    setLevel(typed);
    emit changed();
}

void LDBEdit::resizeEvent(QResizeEvent* event) {
    if (edit_) edit_->setGeometry(1, 1, editWidth(), std::max(height() - 2, 0));
    CustomWindow::resizeEvent(event);
}

void LDBEdit::setHot(bool hot) {
    if (hot == hot_) return;
    hot_ = hot;
    setCursor(hot ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update(thumbRect());
}

void LDBEdit::mouseLeave() {
    // During a drag the thumb stays hot outside the control; leftUp() decides again from the
    // release position.
    if (!dragging_) setHot(false);
}

void LDBEdit::mouseMove(int x, int y) {
    if (dragging_) {
        const int level = std::clamp(track().levelAt(x), minimum_, maximum_);
        // Moves within the same level emit nothing.
        if (level == level_) return;
        setLevel(level);
        emit changed();
        return;
    }
    setHot(thumbRect().adjusted(0, 0, 1, 1).contains(x, y));
}

// A press alone leaves the level as it is; the next mouse move sets it from x, wherever on the
// control the press was.
void LDBEdit::leftDown(int, int) { dragging_ = true; }

void LDBEdit::leftUp(int x, int y) {
    dragging_ = false;
    setHot(thumbRect().adjusted(0, 0, 1, 1).contains(x, y));
}

bool LDBEdit::key(int flags) {
    // With an edit box the keys belong to the text, so they are reported as unused.
    if (edit_) return false;
    const int virtualKey = flags & 0xFFFF;
    if (virtualKey == keys::kNumpadAdd)
        setLevel(level_ + 1);
    else if (virtualKey == keys::kNumpadSubtract)
        setLevel(level_ - 1);
    else
        return false;
    return true;
}

void LDBEdit::focusOutEvent(QFocusEvent* event) {
    // The thumb's shade depends on hasFocus().
    update();
    CustomWindow::focusOutEvent(event);
}

void LDBEdit::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) update();
    CustomWindow::changeEvent(event);
}

void LDBEdit::paint(QPainter& painter, const QRect& rect) {
    painter.fillRect(rect, palette().window());
    paintTrack(painter, kTrackTop, height() - kTrackTop);
    paintThumb(painter);
}

// Splits the track at 0 dB and at the level. With 96 pixels from 1, level 6 gives low 1 to 73,
// high 73 to 85 and rest 85 to 97. A negative level ends the low part at the level and has no high
// part; parts of zero width are dropped by fillFramed().
void LDBEdit::paintTrack(QPainter& painter, int top, int bottom) {
    const LevelTrack t = track();
    const bool enabled = isEnabled();
    auto colour = [enabled](const QColor& c) { return enabled ? c : kDisabled; };
    const int valueX = t.xOf(level_);
    const int zeroX = t.xOf(0);
    const int right = t.left + t.width;
    fillFramed(painter, t.left, top, level_ >= 0 ? zeroX : valueX, bottom, colour(kLowFill), colour(kLowOutline));
    if (level_ >= 0) fillFramed(painter, zeroX, top, valueX, bottom, colour(kHighFill), colour(kHighOutline));
    fillFramed(painter, valueX, top, right, bottom, colour(kRestFill), colour(kRestOutline));
}

void LDBEdit::paintThumb(QPainter& painter) {
    const QRect box = thumbRect();
    const bool enabled = isEnabled();
    const bool active = hot_ || dragging_ || hasFocus();
    painter.fillRect(box, enabled ? (active ? kThumbActive : kThumbIdle) : kDisabled);
    painter.setPen(enabled ? kThumbTop : kDisabled);
    painter.drawLine(box.topLeft(), box.topRight());
    painter.drawLine(box.topLeft(), box.bottomLeft());
    painter.setPen(enabled ? kThumbDark : kDisabled);
    painter.drawLine(box.topRight(), box.bottomRight());
    painter.drawLine(box.bottomLeft(), box.bottomRight());
    painter.setPen(Qt::white);
    painter.drawRect(box.adjusted(1, 1, -2, -2));
    painter.setPen(enabled ? kThumbTop : kDisabled);
    // For a thumb at 10 the grip lines fall on 14 and 17, leaving four columns on either side.
    const int middle = box.left() + kThumbWidth / 2;
    for (int x : {middle - 2, middle + 1}) painter.drawLine(x, box.top() + 3, x, box.bottom() - 3);
}

}  // namespace sondel::ui
