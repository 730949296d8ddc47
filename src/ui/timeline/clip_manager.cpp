/*
 * Lists the timeline's clips in a sortable two-column table and keeps the chosen row and the
 * timeline's selected clip in step. refill reads the clip windows into rows_, which is held in
 * sort order, and showRows turns those rows into list items. Selection runs both ways: rowChosen
 * passes the user's choice to the timeline, and showSelectedClip brings the timeline's choice into
 * the list. A flag and a signal blocker keep the list's own updates from being taken for a user's
 * choice.
 */
#include "ui/timeline/clip_manager.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QTreeWidget>

#include "ui/controls/icon_button.h"
#include "ui/framework/dialog_window.h"
#include "ui/framework/line_height.h"
#include "ui/resource_images.h"
#include "ui/timeline/clip_window.h"
#include "ui/timeline/mix_window.h"

namespace sondel::ui {

namespace {

constexpr int kListId = 101;
constexpr int kCaptionId = 102;
constexpr int kPositionButtonId = 103;
constexpr int kButtonWidth = 16;
constexpr int kClipColumnWidth = 50;
constexpr int kTimeColumnWidth = 70;
constexpr int kLeastClipColumnWidth = 30;
const QColor kCaptionColour(63, 130, 217);
// Each item carries the control id of its clip window under this role, the only link from a row
// back to its clip.
constexpr Qt::ItemDataRole kWindowIdRole = Qt::UserRole;

}  // namespace

ClipManager::ClipManager(MixWindow& timeline, QWidget* owner, QWidget* dockArea)
    : DockWindow(owner, dockArea, QStringLiteral("ClipManagerWin"), false, true),
      timeline_(timeline),
      caption_(new QLabel(QString::fromUtf8(kClipManagerTitle), this)),
      positionButton_(new IconButton(IconButton::Layout::Centred, this)),
      list_(new QTreeWidget(this)) {
    setWindowTitle(QString::fromUtf8(kClipManagerTitle));
    setAccessibleName(QString::fromUtf8(kClipManagerTitle));
    QFont font = this->font();
    font.setPointSize(9);
    font.setWeight(QFont::Normal);
    setFont(font);
    setControlId(caption_, kCaptionId);
    caption_->setAlignment(Qt::AlignCenter);
    // Without the fill the label would not paint the background colour that paintCaption puts in
    // its palette.
    caption_->setAutoFillBackground(true);
    // A QLabel has no clicked signal, so presses on the strip are caught in eventFilter.
    caption_->installEventFilter(this);
    setControlId(positionButton_, kPositionButtonId);
    positionButton_->setIcon(resourceIcon(QStringLiteral("icons/26")));
    positionButton_->setIconSize(QSize(12, 12));
    positionButton_->setToolTip(QStringLiteral("Change Clip Manager Window Position"));
    positionButton_->setAccessibleName(positionButton_->toolTip());
    // Pressing the button leaves the keyboard focus where it was.
    positionButton_->setFocusPolicy(Qt::NoFocus);
    // The menu opens at the button's lower left corner, given in screen coordinates.
    connect(positionButton_, &QPushButton::clicked, this,
            [this] { openDockMenu(positionButton_->mapToGlobal(QPoint(0, positionButton_->height()))); });

    setControlId(list_, kListId);
    list_->setAccessibleName(QStringLiteral("Clips"));
    // The columns must exist before the header calls below address their sections by index.
    list_->setColumnCount(2);
    list_->setHeaderLabels({QStringLiteral("Clip"), QStringLiteral("Time")});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setContextMenuPolicy(Qt::DefaultContextMenu);
    // Mouse and context menu events over the rows reach the viewport, not the list itself, so the
    // filter goes there.
    list_->viewport()->installEventFilter(this);
    QHeaderView* header = list_->header();
    header->setStretchLastSection(false);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setMinimumSectionSize(kLeastClipColumnWidth);
    header->resizeSection(kClipColumn, kClipColumnWidth);
    // At least wide enough for a whole time text in this build's font.
    const int timeText = list_->fontMetrics().horizontalAdvance(QStringLiteral("0:00:00.00")) + 14;
    header->resizeSection(kTimeColumn, std::max(kTimeColumnWidth, timeText));
    // The "Clip" column takes the width the "Time" column leaves.
    header->setSectionResizeMode(kClipColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(kTimeColumn, QHeaderView::Interactive);
    header->installEventFilter(this);
    connect(header, &QHeaderView::sectionClicked, this, &ClipManager::sortBy);
    connect(list_, &QTreeWidget::currentItemChanged, this, &ClipManager::rowChosen);
    showSortArrow();
}

bool ClipManager::rowSelected() const { return !list_->selectedItems().isEmpty(); }

// Rebuilds the rows from the timeline's present clip windows; to be called after clips were added,
// removed or changed.
void ClipManager::refill() {
    std::vector<ClipRow> rows;
    for (const ClipWindow* window : timeline_.clipWindows())
        rows.push_back(clipRow(window->clip(), controlIdOf(window)));
    // Sorted before the comparison because rows_ is kept sorted; unsorted rows would look changed
    // when only their order differs.
    sortClipRows(rows, sort_);
    // Equal rows leave the list items alone, so the list isn't rebuilt for nothing, but the
    // selected clip may still have changed.
    if (rows == rows_) return showSelectedClip();
    rows_ = std::move(rows);
    showRows();
}

// Reorders the rows already held, without reading the timeline again; the new order also applies
// to the next refill.
void ClipManager::sortBy(int column) {
    sort_ = sortAfterHeaderClick(sort_, column);
    sortClipRows(rows_, sort_);
    showSortArrow();
    showRows();
}

void ClipManager::showRows() {
    // Clearing the list can change its current item, and rowChosen would then select a clip that
    // the user didn't choose. The flag must be down again before the user can pick a row.
    filling_ = true;
    list_->clear();
    for (const ClipRow& row : rows_) {
        auto* item = new QTreeWidgetItem({QString::fromStdString(row.name), QString::fromStdString(row.time)});
        // An id instead of a pointer: a row may outlive its window until the next refill, and a
        // stale id merely finds no match.
        item->setData(kClipColumn, kWindowIdRole, row.windowId);
        list_->addTopLevelItem(item);
    }
    filling_ = false;
    // The new items start out unselected, so the selection is put back from the timeline.
    showSelectedClip();
}

void ClipManager::showSelectedClip() {
    const Clip* clip = timeline_.selectedClip();
    const ClipWindow* window = clip ? timeline_.findClipWindow(*clip) : nullptr;
    // -1 stands for no selected clip, or for one without a window.
    const int id = window ? controlIdOf(window) : -1;
    const QTreeWidgetItem* current = list_->currentItem();
    // Stops when the right row is already shown, which is the usual case after rowChosen, and so
    // avoids needless scrolling. The current item can be unselected, hence both tests.
    if (current && current->isSelected() && current->data(kClipColumn, kWindowIdRole).toInt() == id) return;
    if (!current && id < 0) return;
    // Holds back currentItemChanged, which would run rowChosen and send the selection back to the
    // timeline it came from.
    const QSignalBlocker blocker(list_);
    list_->clearSelection();
    list_->setCurrentItem(nullptr);
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        if (item->data(kClipColumn, kWindowIdRole).toInt() != id) continue;
        list_->setCurrentItem(item);
        item->setSelected(true);
        list_->scrollToItem(item);
    }
    list_->viewport()->update();
}

// The clip window whose id the focused row holds becomes the timeline's selected clip; a row whose
// window is gone selects nothing.
void ClipManager::rowChosen() {
    // The list is being rebuilt, so the change of current item is not a choice.
    if (filling_) return;
    const QTreeWidgetItem* item = list_->currentItem();
    if (!item) return;
    const int id = item->data(kClipColumn, kWindowIdRole).toInt();
    for (ClipWindow* window : timeline_.clipWindows())
        if (controlIdOf(window) == id) return timeline_.selectClip(&window->clip(), false);
}

// The header's arrow points down while the rows ascend, up while they descend.
void ClipManager::showSortArrow() {
    list_->header()->setSortIndicator(sort_.column, sort_.ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// Docked, the strip and the button share the top row and the list lies below: at width 200 and
// line height 14 the strip is 184 by 20, the button starts at x 184 and the list at y 20.
// Floating, the caption height is 0, which hides both and gives the list the whole window.
void ClipManager::layout(int width, int height) {
    const int caption = floating() ? 0 : lineHeight(this) + 6;
    caption_->setGeometry(0, 0, width - kButtonWidth, caption);
    caption_->setVisible(caption > 0);
    positionButton_->setGeometry(width - kButtonWidth, 0, kButtonWidth, caption);
    positionButton_->setVisible(caption > 0);
    list_->setGeometry(0, caption, width, height - caption);
    paintCaption();
}

// Docking or floating changes the caption height even if the window keeps its size, so the layout
// is redone at the present size.
void ClipManager::dockChanged() { layout(width(), height()); }

// While docked the caption strip is white text on the caption blue.
void ClipManager::paintCaption() {
    QPalette palette = caption_->palette();
    palette.setColor(QPalette::Window, kCaptionColour);
    palette.setColor(QPalette::WindowText, Qt::white);
    caption_->setPalette(palette);
    caption_->update();
}

// A click or a context menu on the caption strip opens the dock menu, and so does a right click on the
// list's header (the floating window's title bar belongs to the window manager); a right click in the
// list asks for the clip commands.
bool ClipManager::eventFilter(QObject* watched, QEvent* event) {
    // Null for other event types, so the test of mouse below also checks the type before the
    // button is read.
    const auto* mouse = event->type() == QEvent::MouseButtonPress ? static_cast<QMouseEvent*>(event) : nullptr;
    const bool context = event->type() == QEvent::ContextMenu;
    // Only the left button is taken here; a right press goes on, and its context menu event opens
    // the menu instead.
    if (watched == caption_ && mouse && mouse->button() == Qt::LeftButton) {
        openDockMenu(mouse->globalPosition().toPoint());
        return true;
    }
    if (watched == caption_ && context) {
        openDockMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    if (watched == list_->header() && context) {
        openDockMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    if (watched == list_->viewport() && context) {
        // Only the position is sent; whoever is connected to the signal shows the clip commands.
        emit clipMenuRequested(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    // Events not handled above, such as other mouse presses, still get the base class's treatment.
    return DockWindow::eventFilter(watched, event);
}

}  // namespace sondel::ui
