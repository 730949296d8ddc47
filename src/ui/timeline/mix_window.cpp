/*
 * Runs the timeline: it holds the track headers and clip windows as child widgets, places them
 * from one shared geometry_, and paints the rows, selection and cursor behind them. Zoom,
 * scrolling and length changes alter geometry_ first and then place the children again, so nothing
 * else stores their positions. The project reports removed tracks and inserted clips through
 * projectView_, while edits made here go out as signals. A mouse gesture either selects time or
 * moves the selected clip with its group, and the release settles the result.
 */
#include "ui/timeline/mix_window.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>

#include "commands/window_texts.h"
#include "shell/prompts.h"
#include "shell/settings_store.h"
#include "ui/controls/ldb_edit.h"
#include "ui/framework/line_height.h"
#include "ui/timeline/clip_window.h"
#include "ui/timeline/track_header.h"

namespace sondel::ui {

namespace {

constexpr int kTimelineId = 103;
// Clip names have 300 numbers before they reach the header range; past that, firstFreeId steps
// over the names in use.
constexpr int kFirstClipId = 200;
constexpr int kFirstHeaderId = 500;
const QColor kBackground(100, 102, 106);
const QColor kSelectedRow(255, 255, 0);
const QColor kCursor(255, 255, 17);
const QColor kDisabled(128, 128, 128);
constexpr int kCaptionFontPixels = 13;
constexpr int kTipMaxWidth = 300;
const QPoint kTipOffset(10, -25);

QString idName(int id) { return QStringLiteral("id%1").arg(id); }

// The one-pixel outline just inside r.
void frameRect(QPainter& painter, const QRect& r, const QColor& color) {
    // QRect's right() and bottom() are the last pixels inside the rectangle, so the four lines
    // stay within r.
    painter.fillRect(r.left(), r.top(), r.width(), 1, color);
    painter.fillRect(r.left(), r.bottom(), r.width(), 1, color);
    painter.fillRect(r.left(), r.top(), 1, r.height(), color);
    painter.fillRect(r.right(), r.top(), 1, r.height(), color);
}

}  // namespace

MixWindow::MixWindow(QWidget* parent) : CustomWindow(parent) {
    setObjectName(idName(kTimelineId));
    readEnvelopeSetting();
    geometry_.width = width();
    geometry_.height = height();
    relayout(true);
}

MixWindow::~MixWindow() {
    // The project must still exist here. Its listener is cleared only if it is this window's own,
    // so a listener set by someone else stays, and the project is not left pointing at a destroyed
    // view.
    if (project_ && project_->listener == &projectView_) project_->listener = nullptr;
}

// --- state shared with the clip windows ---

void MixWindow::setMarks(const TimeMarks& marks) {
    // The old marks are kept because both the columns the marks leave and those they enter need
    // repainting, here and in the clip windows.
    const TimeMarks before = marks_;
    marks_ = marks;
    repaintMarks(
        before, marks_, [this](int32_t ms) { return timeToX(ms); },
        [this](int32_t from, int32_t to) { repaintColumns(from, to); });
    for (ClipWindow* w : clipWindows_) w->repaintMarks(before, marks_);
}

void MixWindow::setCursor(int32_t ms) { setMarks({ms, marks_.selectionStart, marks_.selectionEnd}); }

void MixWindow::setSelection(int32_t start, int32_t end) { setMarks({marks_.cursor, start, end}); }

void MixWindow::beginSelectionAt(int32_t ms) { setMarks({ms, ms, ms}); }

void MixWindow::setSelectionEverywhere(int32_t start, int32_t end) {
    // setSelection alone repaints but emits nothing; callers that want others to follow use this
    // method, as they use setCursorTime for the cursor.
    setSelection(start, end);
    emit selectionChanged();
}

void MixWindow::setCursorTime(int32_t ms) {
    setCursor(ms);
    emit cursorMoved();
}

void MixWindow::repaintColumns(int32_t from, int32_t to) {
    if (to < 0 || from >= width()) return;
    update(QRect(from, 0, to - from + 1, height()));
}

void MixWindow::setMixLength(int32_t ms) {
    const int32_t oldLength = geometry_.viewLength;
    // The member of the same name hides the free function, so the ui:: is needed to avoid a call
    // to itself.
    ui::setMixLength(geometry_, ms);
    if (geometry_.viewLength != oldLength) placeClipWindows();
    refreshHorizontalBar();
    update();
}

void MixWindow::setView(int32_t start, int32_t end) {
    ui::setView(geometry_, start, end);
    placeClipWindows();
    update();
}

// --- tracks and clips ---

void MixWindow::selectTrack(int index) {
    repaintRow(selectedTrack_);
    selectedTrack_ = index;
    repaintRow(selectedTrack_);
}

void MixWindow::selectRowAt(int y) {
    const int row = rowAt(geometry_, y);
    // A y below the last track keeps the track selection as it is.
    if (row < trackCount()) selectTrack(row);
}

void MixWindow::repaintRow(int row) { update(QRect(0, rowTop(geometry_, row), width(), geometry_.trackHeight + 2)); }

Clip* MixWindow::selectedClip() const { return selectedClip_ ? &selectedClip_->clip() : nullptr; }

void MixWindow::selectClip(Clip* clip, bool notify) {
    selectClipWindow(clip ? findClipWindow(*clip) : nullptr, notify);
}

void MixWindow::selectClipWindow(ClipWindow* window, bool notify) {
    // The former window is told first, while selectedClip_ still points to it. A null window just
    // clears the selection, and a selected one becomes the top clip. Callers pass notify as false
    // to change the selection silently.
    if (selectedClip_ && selectedClip_ != window) selectedClip_->setSelected(false);
    selectedClip_ = window;
    if (window) {
        window->setSelected(true);
        stackBelowHeaders(*window);
    }
    if (notify) emit clipSelectionChanged();
}

void MixWindow::groupSelectedClip() {
    if (selectedClip_) selectedClip_->setMultiSelected(true);
}

void MixWindow::selectAllClips() {
    for (ClipWindow* w : clipWindows_) w->setMultiSelected(true);
}

void MixWindow::selectAllClipsOfTrack(int index) {
    for (ClipWindow* w : clipWindows_)
        if (w->clip().trackNumber == index) w->setMultiSelected(true);
}

int MixWindow::hoverPointIndex() const { return selectedClip_ ? selectedClip_->hoverPointIndex() : -1; }

void MixWindow::setSourceModified(Clip& clip, bool flag) {
    if (ClipWindow* w = findClipWindow(clip)) w->setSourceModified(flag);
}

bool MixWindow::sourceModified(const Clip& clip) const {
    const ClipWindow* w = findClipWindow(clip);
    return w && w->sourceModified();
}

void MixWindow::setTrackMuted(int index, bool muted) {
    for (ClipWindow* w : clipWindows_)
        if (w->clip().trackNumber == index) w->setMutedTrack(muted);
}

void MixWindow::readEnvelopeSetting() {
    panEnvelope_ = SettingsStore::getInt(settings::kSection, settings::kEnvelope, 0) != 0;
}

void MixWindow::repaintClips() {
    // The setting is read before the repaint so that a switch between volume and pan takes effect
    // with it.
    readEnvelopeSetting();
    for (ClipWindow* w : clipWindows_) {
        w->refreshLockButton();
        w->update();
    }
}

bool MixWindow::addFadePointAtContextPoint() { return selectedClip_ && selectedClip_->addPointAtContextPoint(); }

bool MixWindow::deleteHoveredFadePoint() { return selectedClip_ && selectedClip_->deleteHoveredPoint(); }

bool MixWindow::editHoveredFadePoint() { return selectedClip_ && selectedClip_->editHoveredPoint(); }

QString MixWindow::firstFreeId(int base) const {
    // Numbers of deleted children are used again: with id500 and id502 present, the next header
    // becomes id501.
    for (int id = base;; ++id)
        if (!findChild<QWidget*>(idName(id), Qt::FindDirectChildrenOnly)) return idName(id);
}

void MixWindow::addTrackHeader(Track& track) {
    auto* header = new TrackHeader(track, project_, this);
    header->setObjectName(firstFreeId(kFirstHeaderId));
    connectHeader(header);
    header->show();
    trackHeaders_.push_back(header);
    // The count must be right before relayout, which places rows by geometry_. The track height is
    // kept, so adding a track does not undo a vertical zoom.
    geometry_.trackCount = trackCount();
    relayout(false);
}

void MixWindow::connectHeader(TrackHeader* header) {
    connect(header, &TrackHeader::changed, this, &MixWindow::projectChanged);
}

void MixWindow::refreshTrack(int index) {
    TrackHeader* header = trackHeaderAt(index);
    if (!header) return;
    header->refreshSwitches();
    setTrackMuted(index, header->track().mute);
    repaintRow(index);
}

void MixWindow::openEffectChain(int index) {
    if (TrackHeader* header = trackHeaderAt(index)) header->openEffects();
}

void MixWindow::removeTrackHeader(int index) {
    if (index < 0 || index >= trackCount()) return;
    delete trackHeaders_[static_cast<size_t>(index)];
    // Headers are found by position, so those behind the removed one now answer to an index one
    // lower.
    trackHeaders_.erase(trackHeaders_.begin() + index);
    geometry_.trackCount = trackCount();
    relayout(false);
}

void MixWindow::ProjectView::trackRemoved(int number) { mix_.removeTrackHeader(number); }

TrackHeader* MixWindow::trackHeaderAt(int index) const {
    return index >= 0 && index < trackCount() ? trackHeaders_[static_cast<size_t>(index)] : nullptr;
}

ClipWindow& MixWindow::addClipWindow(Clip& clip) {
    auto* window = new ClipWindow(clip, *this, this);
    window->setObjectName(firstFreeId(kFirstClipId));
    stackBelowHeaders(*window);
    window->show();
    clipWindows_.push_back(window);
    relayout(false);
    return *window;
}

// Clip windows stack under the headers, which are created on top in track order, so a clip that starts
// before the view never covers them; the last one stacked is the top clip.
void MixWindow::stackBelowHeaders(ClipWindow& window) {
    if (trackHeaders_.empty())
        window.raise();
    else
        window.stackUnder(trackHeaders_.front());
}

void MixWindow::ProjectView::clipInserted(Clip& clip, bool trackMuted) {
    // A new clip window starts out unmuted, so its track's state is passed on at once.
    mix_.addClipWindow(clip).setMutedTrack(trackMuted);
}

void MixWindow::removeClipWindow(const Clip& clip) {
    ClipWindow* window = findClipWindow(clip);
    if (!window) return;
    // The selection is dropped while the window still exists, since clearing it calls the window,
    // and selectedClip_ would otherwise point to a deleted widget.
    if (window == selectedClip_) selectClipWindow(nullptr, false);
    std::erase(clipWindows_, window);
    delete window;
    relayout(false);
}

ClipWindow* MixWindow::findClipWindow(const Clip& clip) const {
    const auto it =
        std::find_if(clipWindows_.begin(), clipWindows_.end(), [&](ClipWindow* w) { return &w->clip() == &clip; });
    return it != clipWindows_.end() ? *it : nullptr;
}

void MixWindow::destroyWindows() {
    // This must come before the deletes, because it calls setSelected on the selected window.
    selectClipWindow(nullptr, false);
    for (ClipWindow* w : clipWindows_) delete w;
    for (TrackHeader* h : trackHeaders_) delete h;
    clipWindows_.clear();
    trackHeaders_.clear();
    geometry_.trackCount = 0;
}

void MixWindow::rebuildWindows(Project& project) {
    // When another project is shown, the previous one must still be alive at this point; it loses
    // its listener so that its changes no longer reach this timeline.
    if (project_ && project_ != &project && project_->listener == &projectView_) project_->listener = nullptr;
    project_ = &project;
    project.listener = &projectView_;
    destroyWindows();
    // Headers come first, so the row count is complete when the clips are placed and each clip can
    // be stacked under the first header. project_ must already be set, as every header receives
    // it.
    for (const auto& track : project.tracks) addTrackHeader(*track);
    for (const auto& clip : project.clips) {
        const Track* track = project.trackAt(clip->trackNumber);
        addClipWindow(*clip).setMutedTrack(track && track->mute);
    }
    setMixLength(project.mixLengthMs());
}

// --- layout ---

void MixWindow::resizeEvent(QResizeEvent* event) {
    geometry_.width = event->size().width();
    geometry_.height = event->size().height();
    relayout(true);
}

void MixWindow::relayout(bool fit) {
    // With fit, the track height is computed anew from the window height, which replaces any
    // vertical zoom; without it the zoomed height stays. Height and scroll are settled before the
    // children are placed, since both placements read them.
    if (fit) geometry_.trackHeight = fittedTrackHeight(geometry_.height, trackCount(), lineHeight(this));
    resetScrollWhenAllFit(geometry_);
    placeHeaders();
    placeClipWindows();
    update();
}

void MixWindow::placeHeaders() {
    for (int i = 0; i < trackCount(); ++i) {
        const Placement p = headerPlacement(geometry_, i);
        trackHeaders_[static_cast<size_t>(i)]->setGeometry(p.x, p.y, p.width, p.height);
    }
}

void MixWindow::placeClipWindows() {
    for (ClipWindow* w : clipWindows_) placeClipWindow(*w);
}

void MixWindow::placeClipWindow(ClipWindow& window) {
    const Clip& clip = window.clip();
    const ClipPlacement p = clipPlacement(geometry_, clip.start, clipLength(clip), clip.trackNumber);
    // The span's width and hidden part are set before the geometry, so a resize event sent by
    // setGeometry already finds the new values.
    window.setPixelWidth(p.pixelWidth);
    window.setHiddenLeft(p.hiddenLeft);
    window.setGeometry(p.window.x, p.window.y, p.window.width, p.window.height);
}

// --- zoom and scrolling ---

void MixWindow::zoom(ZoomCommand command) {
    const ZoomInputs in{marks_.cursor, marks_.selectionStart, marks_.selectionEnd, lineHeight(window())};
    const ZoomResult result = ui::zoom(geometry_, command, in);
    if (result.vertical) {
        // Fitting here would overwrite the track height that the zoom has just set.
        relayout(false);
        refreshVerticalBar();
    }
    if (result.horizontal) {
        placeClipWindows();
        update();
        refreshHorizontalBar();
    }
}

void MixWindow::refreshHorizontalBar() {
    const ScrollBarState bar = horizontalBar();
    emit horizontalBarChanged(bar.position, bar.page);
}

void MixWindow::refreshVerticalBar() {
    const ScrollBarState bar = verticalBar();
    // A zoom can change the page size, so the stored position is brought back into its limits
    // before the bar is told.
    verticalPosition_ = boundedScrollPosition(verticalPosition_, bar.page);
    emit verticalBarChanged(verticalPosition_, bar.page);
}

void MixWindow::repaintCursorAndSelection() {
    const int32_t cursorX = timeToX(marks_.cursor);
    repaintColumns(cursorX - 1, cursorX + 2);
    repaintColumns(timeToX(marks_.selectionStart) - 1, timeToX(marks_.selectionEnd) + 2);
}

void MixWindow::horizontalScrolled(int position) {
    // Called before and after the change of viewStart, because timeToX gives the old columns first
    // and the new ones afterwards. The rows and their numbers do not depend on viewStart, so only
    // the marks need repainting.
    repaintCursorAndSelection();
    geometry_.viewStart = viewStartAt(position, geometry_.mixLength);
    repaintCursorAndSelection();
    placeClipWindows();
}

void MixWindow::verticalScrolled(int position) {
    // The bounded position is stored because the wheel steps on from it. No signal is sent from
    // here; wheel and scrollToLastTrack refresh the bar themselves.
    verticalPosition_ = boundedScrollPosition(position, verticalBar().page);
    geometry_.scrollY = scrollYAt(verticalPosition_, totalHeight());
    update(QRect(kHeaderWidth, 0, width() - kHeaderWidth, height()));
    placeHeaders();
    placeClipWindows();
}

void MixWindow::wheel(int delta) {
    verticalScrolled(verticalPosition_ + wheelStep(delta));
    refreshVerticalBar();
}

void MixWindow::scrollToLastTrack() {
    // The end of the range is more than a page allows, and verticalScrolled holds it to the last
    // valid position.
    verticalScrolled(kScrollRange);
    refreshVerticalBar();
}

// --- painting ---

void MixWindow::paint(QPainter& painter, const QRect& rect) {
    if (!isEnabled()) return painter.fillRect(rect, kDisabled);
    painter.fillRect(rect, kBackground);
    // The selection goes under the rows and the cursor over them, so lines and track numbers stay
    // readable. An empty selection, with both ends in one column, paints nothing.
    const int32_t selFrom = timeToX(marks_.selectionStart), selTo = timeToX(marks_.selectionEnd);
    if (selTo > selFrom)
        painter.fillRect(QRect(selFrom, 0, selTo - selFrom, height()) & rect, palette().color(QPalette::Highlight));
    paintRows(painter, rect);
    const int32_t cursorX = timeToX(marks_.cursor);
    if (cursorX >= kHeaderWidth && cursorX >= rect.left() && cursorX <= rect.right()) {
        QPen pen(kCursor);
        pen.setDashPattern({1, 1});
        painter.setPen(pen);
        painter.drawLine(cursorX, 0, cursorX, height() - 1);  // the dots keep their phase in partial repaints
    }
}

// Only the rows that cross the damaged rectangle: their line or frame and their number.
void MixWindow::paintRows(QPainter& painter, const QRect& rect) {
    QFont font = painter.font();
    font.setPixelSize(kCaptionFontPixels);
    font.setWeight(QFont::ExtraBold);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const int th = geometry_.trackHeight;
    for (int i = 0; i < trackCount(); ++i) {
        const int y = rowTop(geometry_, i);
        // With y 100 and a track height of 60, the row counts down to pixel 161, so damage
        // starting at 162 skips it.
        if (y > rect.bottom() || y + th + 1 < rect.top()) continue;
        if (i == selectedTrack_)
            frameRect(painter, QRect(QPoint(kHeaderWidth, y), QPoint(width() - 2, y + th)), kSelectedRow);
        else
            painter.fillRect(0, y, width(), 1, Qt::white);
        painter.drawText(QRect(kHeaderWidth + 1, y + 1, width(), th), Qt::AlignLeft | Qt::AlignTop,
                         QString::number(i + 1));
    }
    // Each row draws only its top line, so the last one needs this closing line.
    painter.fillRect(QRect(0, rowTop(geometry_, trackCount()), width(), 1) & rect, Qt::white);
}

// --- mouse ---

void MixWindow::leftDown(int x, int y) {
    selecting_ = true;
    movingClip_ = false;
    selectRowAt(y);
    anchor_ = xToTime(geometry_, x);
    // The press leaves an empty selection at the anchor and drops the clip selection and the
    // group; the cursor mark follows only on release.
    setSelection(anchor_, anchor_);
    if (selectedClip_) selectClipWindow(nullptr, true);
    for (ClipWindow* w : clipWindows_) w->setMultiSelected(false);
}

void MixWindow::mouseMove(int x, int y) {
    if (movingClip_) return dragSelectedClip(x, y);
    if (!selecting_) return;
    const int32_t t = xToTime(geometry_, x);
    if (anchor_ < t)
        setSelection(marks_.selectionStart, t);
    else
        setSelection(t, marks_.selectionEnd);
    emit selectionChanged();
}

void MixWindow::leftUp(int x, int) {
    unsetCursor();
    // Dropping a clip ends here, so it moves neither the cursor mark nor the selection.
    if (movingClip_) return finishClipMove();
    const int32_t t = xToTime(geometry_, x);
    if (selecting_)
        setSelection(std::min(anchor_, t), std::max(anchor_, t));
    else
        anchor_ = t;
    setCursor(t);
    emit cursorMoved();
    selecting_ = false;
}

void MixWindow::dragSelectedClip(int mouseX, int mouseY) {
    if (!selectedClip_) return;
    ClipWindow& lead = *selectedClip_;
    Clip& clip = lead.clip();
    // The lead's old start and track are saved before moveClip changes them, because each group
    // member's move is worked out from the difference between old and new.
    const int32_t s0 = clip.start;
    const int k0 = clip.trackNumber;
    const ClipDrag drag = dragClip(geometry_, mouseX, mouseY, lead.width(), lead.grabRatio());
    moveClip(clip, drag.start, drag.track);
    // While dragged, the window follows the mouse's y freely; finishClipMove puts it back into a
    // row.
    lead.move(drag.x, mouseY);
    lead.update();
    for (ClipWindow* w : clipWindows_) {
        // Locked members stay where they are while the rest of the group moves.
        if (w == &lead || !w->multiSelected() || w->clip().locked) continue;
        Clip& member = w->clip();
        const MemberDrag m = dragGroupMember(geometry_, member.start, member.trackNumber, s0, k0, drag, mouseY);
        moveClip(member, m.start, m.track);
        w->move(m.x, m.y);
    }
}

void MixWindow::linkToTrack(ClipWindow& window) {
    const TrackHeader* header = trackHeaderAt(window.clip().trackNumber);
    // A clip dropped below the last track has no header yet and keeps its present look.
    if (!header) return;
    window.setMutedTrack(header->track().mute);
}

void MixWindow::finishClipMove() {
    movingClip_ = false;
    if (!selectedClip_) return;
    ClipWindow& lead = *selectedClip_;
    const Clip& clip = lead.clip();
    for (ClipWindow* w : clipWindows_)
        if (w == &lead || w->multiSelected()) linkToTrack(*w);
    const DropResult drop = dropClip(geometry_, clip.start, clipLength(clip), lead.width(), clip.trackNumber);
    if (drop.mixLength) setMixLength(*drop.mixLength);
    // The drag left the windows at mouse positions, so they are always placed again, even when
    // setMixLength has not done so.
    placeClipWindows();
    for (ClipWindow* w : clipWindows_)
        if (w->multiSelected()) w->update();
    emit projectChanged(Change::ClipMoved);
    // The request for a new track goes out last, after the move itself has been reported.
    if (drop.addTrack) emit addTrackRequest();
}

void MixWindow::contextMenuEvent(QContextMenuEvent* event) {
    selectRowAt(event->pos().y());
    emit contextMenuRequested(event->globalPos());
}

void MixWindow::requestClipContextMenu(QPoint local, QPoint global) {
    // The local position must be in this window's coordinates, not the clip window's, since it
    // picks the row.
    selectRowAt(local.y());
    emit clipContextMenuRequested(global);
}

void MixWindow::showPointTip(const ClipWindow& window, int value, QPoint at) {
    // The label is made on first use and kept as a child, so later tips only change its text and
    // place.
    if (!tip_) {
        tip_ = new QLabel(this, Qt::ToolTip);
        tip_->setMaximumWidth(kTipMaxWidth);
        tip_->setMargin(2);
        tip_->setStyleSheet(QStringLiteral("QLabel { background: #ffffe1; color: black; border: 1px solid black; }"));
    }
    // The point's position is mapped into the timeline first, so the tip shows time on the
    // timeline and not from the clip's start.
    const int32_t ms = xToTime(geometry_, window.mapTo(this, at).x());
    const QString shown = panEnvelope_ ? QStringLiteral("%1%").arg(value) : levelText(value);
    // One arg call fills both places, so the percent sign of a pan such as 30% cannot be taken for
    // a place marker.
    tip_->setText(QStringLiteral("(%1, %2)").arg(shown, QString::fromStdString(hundredthsText(ms))));
    tip_->adjustSize();
    tip_->move(window.mapToGlobal(at + kTipOffset));
    tip_->show();
}

void MixWindow::hideTip() {
    if (tip_) tip_->hide();
}

QString MixWindow::tipText() const { return tip_ ? tip_->text() : QString(); }

bool MixWindow::tipShown() const { return tip_ && tip_->isVisible(); }

// A trim changed the clip's length: its window is placed anew before the change is told.
void MixWindow::clipChanged(Change change) {
    // Fitting is on, so a trim also returns the rows to the height fitted to the window.
    if (change == Change::ClipTrimmed) relayout(true);
    emit projectChanged(change);
}

void MixWindow::showMessage(const std::string& text, const std::string& title) {
    // Without prompts_ set, the message is dropped.
    if (prompts_) prompts_->message(text, title, PromptIcon::Information);
}

}  // namespace sondel::ui
