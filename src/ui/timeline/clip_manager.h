// The clip manager: every clip of the timeline by name and start time in a dock window; selecting a row
// selects the clip, selecting a clip selects its row, and the rows sort by a column on a header click.
#pragma once

#include <vector>

#include "commands/clip_list.h"
#include "ui/framework/dock_window.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace sondel::ui {

class MixWindow;

inline constexpr const char* kClipManagerTitle = "Clip Manager";

class ClipManager : public DockWindow {
    Q_OBJECT
public:
    ClipManager(MixWindow& timeline, QWidget* owner, QWidget* dockArea);

    // Rebuilds the rows from the timeline's clip windows when they changed, then sorts them.
    void refill();
    // Selects the row of the timeline's selected clip (none when it has none), without selecting back.
    void showSelectedClip();
    // Sorts by a column as a click on its header does.
    void sortBy(int column);
    ClipListSort sort() const { return sort_; }
    bool rowSelected() const;
    QTreeWidget* list() const { return list_; }

signals:
    // A right click in the list: the main window opens the clip commands' menu there.
    void clipMenuRequested(QPoint globalPos);

protected:
    void layout(int width, int height) override;
    void dockChanged() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRows();
    void rowChosen();
    void showSortArrow();
    void paintCaption();

    MixWindow& timeline_;
    QLabel* caption_;
    QPushButton* positionButton_;
    QTreeWidget* list_;
    std::vector<ClipRow> rows_;
    ClipListSort sort_;
    bool filling_ = false;
};

}  // namespace sondel::ui
