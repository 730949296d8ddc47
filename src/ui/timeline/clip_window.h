// A clip on the timeline: a framed box with the clip's name in its caption bar, its time span below,
// the cursor, the selection and the punch marks; grabbing the caption moves the clip.
#pragma once

#include "project/project.h"
#include "ui/framework/custom_window.h"
#include "ui/timeline/time_view.h"

namespace sondel::ui {

class MixWindow;

class ClipWindow : public CustomWindow, public TimeView {
    Q_OBJECT
public:
    static constexpr int kCaptionHeight = 17;  // lineHeight + 7 of a window that is not a dialog

    ClipWindow(Clip& clip, MixWindow& mixWindow);

    Clip& clip() const { return clip_; }

    bool selected() const { return selected_; }
    void setSelected(bool selected);
    // A member of the group that moves together; drawn with eight handles.
    bool multiSelected() const { return multiSelected_; }
    void setMultiSelected(bool multiSelected);
    bool sourceModified() const { return sourceModified_; }
    void setSourceModified(bool sourceModified);
    // The clip's track is muted: the clip is shaded grey.
    bool mutedTrack() const { return mutedTrack_; }
    void setMutedTrack(bool muted);
    // The width of the clip's time span on the timeline, set at every layout.
    int pixelWidth() const { return pixelWidth_; }
    void setPixelWidth(int pixels) { pixelWidth_ = pixels; }
    // Where the caption was grabbed, as a fraction of the width, while the clip is moved.
    double grabRatio() const { return grabRatio_; }
    int hoverPointIndex() const { return hoverPointIndex_; }

protected:
    int32_t timeToX(int32_t ms) const override;
    void repaintColumns(int32_t from, int32_t to) override;
    int32_t xToTime(int x) const;

    void paint(QPainter& painter, const QRect& rect) override;
    void leftDown(int x, int y) override;
    void mouseMove(int x, int y) override;
    void leftUp(int x, int y) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // While the timeline moves the clip, the mouse belongs to it.
    bool forwardedToTimeline(QMouseEvent* event);
    void dragCaption(int x);
    void extendSelection(int x);
    void paintWaveArea(QPainter& painter, const QRect& area);
    void paintPunchMark(QPainter& painter, const QRect& area, int32_t ms);
    void paintHandles(QPainter& painter);

    Clip& clip_;
    MixWindow& mixWindow_;
    bool selected_ = false;
    bool multiSelected_ = false;
    bool sourceModified_ = false;
    bool mutedTrack_ = false;
    int pixelWidth_ = 0;
    double grabRatio_ = 0;
    int hoverPointIndex_ = -1;
    bool inCaption_ = false;  // the press was on the caption bar
    bool selecting_ = false;
    bool lockShown_ = false;  // the lock message was shown for this press
    int32_t anchor_ = 0;
    Qt::MouseButtons buttons_;
    Qt::KeyboardModifiers modifiers_;
};

}  // namespace sondel::ui
