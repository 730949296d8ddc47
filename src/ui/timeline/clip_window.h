// A clip on the timeline: a small window with a caption (icon, name, lock and close buttons), a frame,
// and a wave area with the clip's waveform columns, its envelope, the cursor, the time
// selection and the punch marks; it trims the clip by its edges and edits its fade points.
#pragma once

#include <QPixmap>
#include <QPoint>
#include <optional>
#include <string>
#include <vector>

#include "project/project.h"
#include "ui/framework/custom_window.h"
#include "ui/timeline/clip_caption.h"
#include "ui/timeline/clip_geometry.h"
#include "ui/timeline/clip_host.h"
#include "ui/timeline/clip_peaks.h"
#include "ui/timeline/envelope_geometry.h"
#include "ui/timeline/time_view.h"

namespace sondel::ui {

class IconButton;

class ClipWindow : public CustomWindow {
    Q_OBJECT
public:
    static constexpr int kCaptionHeight = kClipCaptionHeight;

    ClipWindow(Clip& clip, ClipHost& host, QWidget* parent);

    Clip& clip() const { return clip_; }

    bool selected() const { return selected_; }
    void setSelected(bool selected);
    // A member of the group that moves together; drawn with eight handles.
    bool multiSelected() const { return multiSelected_; }
    void setMultiSelected(bool multiSelected);
    // The clip's audio may have changed outside: shows the reload button. Clearing it rebuilds the
    // waveform from the (reloaded) audio.
    bool sourceModified() const { return sourceModified_; }
    void setSourceModified(bool sourceModified);
    // The clip's track is muted: the waveform is grey.
    bool mutedTrack() const { return mutedTrack_; }
    void setMutedTrack(bool muted);
    // The width of the clip's time span on the timeline, set at every layout.
    int64_t pixelWidth() const { return pixelWidth_; }
    void setPixelWidth(int64_t pixels) { pixelWidth_ = pixels; }
    // A clip far wider than the timeline has a window over the part around the timeline only: the
    // pixels of the whole window left of this one. Set at every layout.
    int64_t hiddenLeft() const { return hiddenLeft_; }
    void setHiddenLeft(int64_t pixels);
    // Where the caption was grabbed, as a fraction of the width, while the clip is moved.
    double grabRatio() const { return grabRatio_; }
    // The fade point under the mouse (index in the clip's whole list), or -1.
    int hoverPointIndex() const { return hoverPointIndex_; }
    // Shows the lock button as the clip's lock stands (after the lock command).
    void refreshLockButton();

    // The fade point commands: true when the clip's points changed.
    // Adds a point where the clip was last right-clicked, if that lies on the clip.
    bool addPointAtContextPoint();
    bool deleteHoveredPoint();
    // Opens the "Edit Fade Point" dialog for the hovered point.
    bool editHoveredPoint();

    // The peak bytes drawn, one per column of the window's wave area, from x peakCacheFirst().
    const std::vector<uint8_t>& peakCache() const { return peakCache_; }
    int peakCacheFirst() const { return peakCacheFirst_; }
    QSize waveCacheSize() const { return waveCache_.size(); }
    EnvelopeFrame envelopeFrame() const;

    // The timeline's marks as this window draws them.
    int32_t cursorMs() const { return host_.marks().cursor; }
    int32_t selectionStartMs() const { return host_.marks().selectionStart; }
    int32_t selectionEndMs() const { return host_.marks().selectionEnd; }
    // Repaints the columns of this window that the move of the marks touches.
    void repaintMarks(const TimeMarks& before, const TimeMarks& after);

protected:
    int32_t timeToX(int32_t ms) const;
    void repaintColumns(int32_t from, int32_t to);
    int32_t xToTime(int x) const;

    void paint(QPainter& painter, const QRect& rect) override;
    void leftDown(int x, int y) override;
    void mouseMove(int x, int y) override;
    void leftUp(int x, int y) override;
    void mouseLeave() override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // While the timeline moves the clip, the mouse belongs to it.
    bool forwardedToTimeline(QMouseEvent* event);
    void placeButtons();
    void toggleLock();
    void dragCaption(int x);
    // The hover tests of a move that is not part of a gesture: caption, edge, fade point.
    void updateHover(int x, int y);
    void clearPointHover();
    void extendSelection(int x);
    void beginSelection(int x, int y);
    void endSelection(int x);
    void dragPoint(int x, int y);
    void endPointDrag();
    void moveTrimLine(int x);
    void finishTrim(ClipEdge edge, int x);
    bool trimConfirmed();
    void dropPeaks();
    void refreshPeakCache(int first, int last);
    // x of the whole window in this one, and the whole window's width.
    int shownX(int64_t x) const { return ui::shownX(x, hiddenLeft_); }
    int64_t wholeWidth() const { return pixelWidth_ + 2 * kClipBorder; }

    void paintFrameAndCaption(QPainter& painter);
    void paintWave(QPainter& painter, const QRect& rect);
    void paintWaveColumns(QPainter& painter, int first, int last, int shift, const QColor& background,
                          const QColor& wave) const;
    void paintEnvelope(QPainter& painter);
    void paintDottedLine(QPainter& painter, int x, const QColor& color);
    void paintPunchMark(QPainter& painter, int32_t ms);
    void paintHandles(QPainter& painter);

    Clip& clip_;
    ClipHost& host_;
    IconButton* closeButton_;
    IconButton* lockButton_;
    IconButton* reloadButton_;
    bool selected_ = false;
    bool multiSelected_ = false;
    bool sourceModified_ = false;
    bool mutedTrack_ = false;
    int64_t pixelWidth_ = 0;
    int64_t hiddenLeft_ = 0;
    double grabRatio_ = 0;
    std::optional<ClipPeaks> peaks_;
    std::vector<uint8_t> peakCache_;
    int peakCacheFirst_ = kClipBorder;
    int64_t peakCacheColumns_ = 0;  // the width of the span the cached columns divide
    int64_t peakCacheHidden_ = 0;   // and the hiddenLeft they were made for
    // The caption bar, and a picture of the wave area (from x peakCacheFirst_), drawn again only when
    // what they show changed.
    ClipCaption caption_;
    QPixmap waveCache_;
    bool waveCacheMuted_ = false;
    bool waveCacheStale_ = true;
    // What the mouse is over while no button is held, and what the held left button does.
    enum class Hover { None, Caption, Edge, Point };
    enum class Gesture { None, Move, TrimLeft, TrimRight, DragPoint, Select };
    Hover hover_ = Hover::None;
    Gesture gesture_ = Gesture::None;
    int32_t anchor_ = 0;
    int trimX_ = 0;
    int hoverPointIndex_ = -1;
    QPoint contextPoint_;     // screen position of the last right click
    bool lockShown_ = false;  // the lock message was shown for this press
    Qt::MouseButtons buttons_;
    Qt::KeyboardModifiers modifiers_;
};

}  // namespace sondel::ui
