// The timeline: track rows with their headers and clip windows, the cursor and the time selection, zoom
// and scrolling, and moving clips between times and tracks with the mouse.
#pragma once

#include <QPoint>
#include <QString>
#include <string>
#include <vector>

#include "commands/project_changes.h"
#include "commands/timeline_control.h"
#include "project/project.h"
#include "ui/framework/custom_window.h"
#include "ui/timeline/clip_host.h"
#include "ui/timeline/timeline_geometry.h"

class QLabel;

namespace sondel::ui {

class ClipWindow;
class TrackHeader;

class MixWindow : public CustomWindow, public TimelineControl, private ClipHost {
    Q_OBJECT
public:
    explicit MixWindow(QWidget* parent = nullptr);
    ~MixWindow() override;

    // Where messages for the user go (the lock message of a clip); none shows nothing.
    void setPrompts(Prompts* prompts) { prompts_ = prompts; }

    // TimelineControl
    int32_t cursor() const override { return marks_.cursor; }
    void setCursor(int32_t ms) override;
    int32_t selectionStart() const override { return marks_.selectionStart; }
    int32_t selectionEnd() const override { return marks_.selectionEnd; }
    void setSelection(int32_t start, int32_t end) override;
    int32_t mixLength() const override { return geometry_.mixLength; }
    void setMixLength(int32_t ms) override;
    int selectedTrack() const override { return selectedTrack_; }
    void selectTrack(int index) override;
    Clip* selectedClip() const override;
    void selectClip(Clip* clip, bool notify) override;
    void selectAllClips() override;
    void selectAllClipsOfTrack(int index) override;
    int hoverPointIndex() const override;
    void zoom(ZoomCommand command) override;
    // Also makes this window the project's listener.
    void rebuildWindows(Project& project) override;
    void relayout(bool fit) override;
    void repaintClips() override;
    void scrollToLastTrack() override;
    void setSourceModified(Clip& clip, bool flag) override;
    bool sourceModified(const Clip& clip) const override;
    void refreshTrack(int index) override;
    void openEffectChain(int index) override;
    bool addFadePointAtContextPoint() override;
    bool deleteHoveredFadePoint() override;
    bool editHoveredFadePoint() override;

    void addTrackHeader(Track& track);
    // Nothing happens for a negative or missing index.
    void removeTrackHeader(int index);
    ClipWindow& addClipWindow(Clip& clip);
    void removeClipWindow(const Clip& clip);
    ClipWindow* findClipWindow(const Clip& clip) const;
    TrackHeader* trackHeaderAt(int index) const;
    const std::vector<ClipWindow*>& clipWindows() const { return clipWindows_; }
    int trackCount() const { return static_cast<int>(trackHeaders_.size()); }
    // Shades the clips of a track grey, or not, after its mute changed.
    void setTrackMuted(int index, bool muted);
    void repaintRow(int row);

    void setView(int32_t start, int32_t end);
    const TimelineGeometry& layoutState() const { return geometry_; }
    int totalHeight() const { return ui::totalHeight(geometry_); }

    // The scroll bars 90 (tracks) and 91 (time) of the main window, range 0..100.
    ScrollBarState horizontalBar() const { return ui::horizontalBar(geometry_); }
    ScrollBarState verticalBar() const { return {verticalPosition_, ui::verticalPage(geometry_)}; }
    void horizontalScrolled(int position);
    void verticalScrolled(int position);
    // One wheel message over the main window: a step of the track bar.
    void wheel(int delta);

    bool movingClip() const override { return movingClip_; }
    // A click on the timeline: the cursor moves there, and the main window hears of it.
    void setCursorTime(int32_t ms) override;
    // The envelope the clips show and edit: the setting "Envelope", read again by repaintClips().
    bool panEnvelope() const override { return panEnvelope_; }
    // The one tooltip of the clip windows: a point's value and the time under the mouse.
    QString tipText() const;
    bool tipShown() const;

signals:
    // A header's control or a gesture in the timeline changed the project; the one path of the main
    // window takes it from here.
    void projectChanged(sondel::Change change);
    void deleteClipRequest(Clip* clip);
    void clipSelectionChanged();
    void reloadClipRequest(Clip* clip);
    // A clip was dropped beyond the last track (after its move was told).
    void addTrackRequest();
    void cursorMoved();       // code 2
    void selectionChanged();  // code 8
    // A right click: the main window opens menu 2 at this screen position.
    void contextMenuRequested(QPoint globalPos);
    // A right click on a clip window (already selected): the main window opens the clip's menu here.
    void clipContextMenuRequested(QPoint globalPos);
    void horizontalBarChanged(int position, int page);
    void verticalBarChanged(int position, int page);

protected:
    void paint(QPainter& painter, const QRect& rect) override;
    void leftDown(int x, int y) override;
    void mouseMove(int x, int y) override;
    void leftUp(int x, int y) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The project's structural changes, heard on the timeline's behalf.
    class ProjectView final : public ProjectListener {
    public:
        explicit ProjectView(MixWindow& mix) : mix_(mix) {}
        void trackAdded(Track& track) override { mix_.addTrackHeader(track); }
        void trackRemoved(int number) override;
        void clipInserted(Clip& clip, bool trackMuted) override;
        void clipRemoved(Clip& clip) override { mix_.removeClipWindow(clip); }
        void setMixLength(int32_t ms) override { mix_.setMixLength(ms); }

    private:
        MixWindow& mix_;
    };

    // ClipHost
    const TimeMarks& marks() const override { return marks_; }
    void beginSelectionAt(int32_t ms) override;
    void setSelectionEverywhere(int32_t start, int32_t end) override;
    void selectClipWindow(ClipWindow* window, bool notify) override;
    void groupSelectedClip() override;
    void startClipMove() override { movingClip_ = true; }
    void requestClipContextMenu(QPoint local, QPoint global) override;
    void showPointTip(const ClipWindow& window, int value, QPoint at) override;
    void hideTip() override;
    void showMessage(const std::string& text, const std::string& title) override;
    Prompts* prompts() const override { return prompts_; }
    void clipChanged(Change change) override;
    void deleteClip(Clip& clip) override { emit deleteClipRequest(&clip); }
    void reloadClip(Clip& clip) override { emit reloadClipRequest(&clip); }

    int32_t timeToX(int32_t ms) const { return ui::timeToX(geometry_, ms); }
    void repaintColumns(int32_t from, int32_t to);
    // Moves the marks, repainting what they left and reached here and in every clip window.
    void setMarks(const TimeMarks& marks);
    void connectHeader(TrackHeader* header);
    void paintRows(QPainter& painter, const QRect& rect);
    void placeHeaders();
    void placeClipWindows();
    void placeClipWindow(ClipWindow& window);
    void destroyWindows();
    void stackBelowHeaders(ClipWindow& window);
    QString firstFreeId(int base) const;
    void dragSelectedClip(int mouseX, int mouseY);
    void finishClipMove();
    // Gives a clip window the mute shading of the track its clip now lies on.
    void linkToTrack(ClipWindow& window);
    void selectRowAt(int y);
    void refreshHorizontalBar();
    void refreshVerticalBar();
    void repaintCursorAndSelection();
    void readEnvelopeSetting();

    TimelineGeometry geometry_;
    ProjectView projectView_{*this};
    TimeMarks marks_;
    Project* project_ = nullptr;
    Prompts* prompts_ = nullptr;
    std::vector<TrackHeader*> trackHeaders_;
    std::vector<ClipWindow*> clipWindows_;
    ClipWindow* selectedClip_ = nullptr;
    int selectedTrack_ = 0;
    int verticalPosition_ = 0;
    bool selecting_ = false;
    bool movingClip_ = false;
    int32_t anchor_ = 0;
    bool panEnvelope_ = false;
    QLabel* tip_ = nullptr;
};

}  // namespace sondel::ui
