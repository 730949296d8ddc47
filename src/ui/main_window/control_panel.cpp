/*
 * Builds the strip as three child blocks and places them by hand, as the strip itself has no
 * layout. blockPlaces works out the geometry for both uses: placedHeight measures its rectangles
 * to get the strip's height, and resizeEvent applies them to the blocks, so height and positions
 * agree as long as both ask for the same number of bands. The buttons are made from kButtons and
 * report through buttonCommand. Callers reach a button or display by its id, which is looked up as
 * an object name.
 */
#include "ui/main_window/control_panel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "commands/command_ids.h"
#include "ui/controls/button_hover.h"
#include "ui/controls/icon_button.h"
#include "ui/controls/ldb_display.h"
#include "ui/controls/ldb_edit.h"
#include "ui/framework/accessible_names.h"
#include "ui/framework/dialog_window.h"
#include "ui/framework/tooltips.h"
#include "ui/resource_images.h"

namespace sondel::ui {

namespace {

struct ButtonFace {
    int id;
    const char* bitmap;
    const char* tip;
    bool held;  // acts while held down (Rewind, Fast Forward)
};

// Only a lookup table: the order of the buttons on the strip comes from the id lists in the
// constructor.
constexpr ButtonFace kButtons[] = {
    {114, "GoToStartBitmap", "Go To Start (Home)", false},
    {115, "RewindBitmap", "Rewind (hold F7 or Left)", true},
    {control::kPlayButton, "PlayBitmap", "Play (F9)", false},
    {control::kScrubButton, "ScrubBitmap", "Scrub (Space)", false},
    {control::kStopButton, "StopBitmap", "Stop (Esc)", false},
    {116, "FastForwardBitmap", "Fast Forward (hold F8 or Right)", true},
    {117, "GoToEndBitmap", "Go To End (End)", false},
    {118, "RecordBitmap", "Record (F5)", false},
    {119, "AddTrackBitmap", "Add Track (Ctrl+T)", false},
    {120, "DeleteTrackBitmap", "Delete Selected Track (Shift+Del)", false},
    {121, "MixTimeIncreaseBitmap", "Increase mix time (Ctrl+I)", false},
    {122, "MixTimeDecreaseBitmap", "Decrease mix time (Ctrl+D)", false},
    {125, "ZoomInBitmap", "Zoom In Horizontally (Ctrl+Plus)", false},
    {126, "ZoomOutBitmap", "Zoom Out Horizontally (Ctrl+Minus)", false},
    {127, "ZoomSelectionBitmap", "Zoom To Selection (Ctrl+Shift+S)", false},
    {128, "ZoomFullBitmap", "Zoom Full Horizontally (Ctrl+Shift+F)", false},
    {140, "VZoomInBitmap", "Zoom In Vertically (Shift+Plus)", false},
    {141, "VZoomOutBitmap", "Zoom Out Vertically (Shift+Minus)", false},
    {142, "VZoomFullBitmap", "Zoom To Full Vertically (Shift+F)", false},
    {143, "ZoomOutAllBitmap", "Zoom Out Full Both Axes (Ctrl+F)", false},
};

// Gives nullptr for an id without an entry. makeButtonRow dereferences the result at once, so an
// id added to its lists needs an entry in kButtons too.
const ButtonFace* faceOf(int id) {
    for (const ButtonFace& face : kButtons)
        if (face.id == id) return &face;
    return nullptr;
}

constexpr int kButtonSize = 28;
constexpr int kMargin = 4;     // around the strip
constexpr int kBlockGap = 12;  // between the blocks of a band
constexpr int kBandGap = 4;    // between the bands
constexpr int kBands = 2;
constexpr int kButtonRowGap = 2;
constexpr int kTimelineRoom = 120;  // the least height of timeline and scroll bar beside a second band

}  // namespace

// The parent should be given here, because bandsAllowed measures the parent's height to decide
// whether the strip may wrap.
ControlPanel::ControlPanel(QWidget* parent) : QWidget(parent) {
    auto* buttons = new QWidget(this);
    auto* rows = new QVBoxLayout(buttons);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(kButtonRowGap);
    rows->addWidget(
        makeButtonRow({114, 115, control::kPlayButton, control::kScrubButton, control::kStopButton, 116, 117, 118}), 0,
        Qt::AlignLeft);
    rows->addWidget(makeButtonRow({119, 120, 121, 122, 125, 126, 127, 128, 140, 141, 142, 143}), 0, Qt::AlignLeft);
    // The order is the order from left to right. The levels must stay last, since blockPlaces
    // moves the last block to the right edge.
    blocks_ = {buttons, makeDisplays(), makeLevels()};
    // A first height for one band at the natural width, so the layout has something to start from;
    // resizeEvent corrects it once the real width is known.
    setFixedHeight(placedHeight(blockPlaces(sizeHint().width(), 1)));
}

// Two bands only when they leave the timeline above the strip a useful height; else one, cut off.
int ControlPanel::bandsAllowed(int width) const {
    // The parent's height is compared, not the strip's own, which would change with the answer. If
    // two bands need 124 and the area is 240 high, 116 would be left, less than 120, so one band
    // is used. When all blocks fit side by side, both answers lead to the same places.
    const QWidget* area = parentWidget();
    if (!area) return kBands;
    const int twoBands = placedHeight(blockPlaces(width, kBands));
    return area->height() - twoBands >= kTimelineRoom ? kBands : 1;
}

// QRect::bottom() is the last row inside the rectangle, hence the + 1: a block at top 4 with
// height 58 has bottom() 61, so the strip is 62 + 4 = 66 high.
int ControlPanel::placedHeight(const std::vector<QRect>& places) {
    int bottom = 0;
    for (const QRect& place : places) bottom = std::max(bottom, place.bottom() + 1);
    return bottom + kMargin;
}

// The blocks keep their natural sizes and go left to right, a block that does not fit the rest of the
// band starting the next band; what does not fit in the last band runs past the right edge and is cut
// off there.
std::vector<QRect> ControlPanel::blockPlaces(int width, int bands) const {
    std::vector<int> bandOf;
    std::vector<int> bandHeights{0};
    std::vector<QRect> places;
    int x = kMargin;
    for (const QWidget* block : blocks_) {
        const QSize size = block->sizeHint();
        // The first test keeps a block at the start of a band where it is, so one wider than the
        // strip opens no empty band. With blocks 400, 250 and 200 wide at width 700, the second
        // ends at 416 + 250 = 666 and fits, while the third would end at 678 + 200 = 878, beyond
        // 696, and starts the second band.
        if (x > kMargin && x + size.width() > width - kMargin && static_cast<int>(bandHeights.size()) < bands) {
            bandHeights.push_back(0);
            x = kMargin;
        }
        bandOf.push_back(static_cast<int>(bandHeights.size()) - 1);
        bandHeights.back() = std::max(bandHeights.back(), size.height());
        // The top stays 0 for now, because the height of a band is known only when its last block
        // has been seen.
        places.emplace_back(QPoint(x, 0), size);
        x += size.width() + kBlockGap;
    }
    // The last block (the levels) keeps to the right edge when its band has room.
    QRect& last = places.back();
    // The larger of the two values means the block only moves right, so it cannot slide over its
    // neighbour in a band that is too narrow. In the example above it goes from 4 to 700 - 4 - 200
    // = 496.
    last.moveLeft(std::max(last.left(), width - kMargin - last.width()));
    // Each block sits in the middle of its band's height.
    for (size_t i = 0; i < places.size(); ++i) {
        // Adds up the bands above: after a first band 58 high, the second starts at 4 + 58 + 4 =
        // 66. A block 46 high in that first band gets the top 4 + (58 - 46) / 2 = 10.
        int top = kMargin;
        for (int band = 0; band < bandOf[i]; ++band) top += bandHeights[static_cast<size_t>(band)] + kBandGap;
        places[i].moveTop(top + (bandHeights[static_cast<size_t>(bandOf[i])] - places[i].height()) / 2);
    }
    return places;
}

int ControlPanel::heightForWidth(int width) const { return placedHeight(blockPlaces(width, bandsAllowed(width))); }

// The loop adds a gap after the last block as well, and the line after it trades that gap for the
// right margin. Blocks of 400, 250 and 200 give 890 - 8 = 882, where the last one ends at 878,
// exactly the limit blockPlaces allows, so nothing wraps at the natural width.
QSize ControlPanel::sizeHint() const {
    int width = kMargin;
    for (const QWidget* block : blocks_) width += block->sizeHint().width() + kBlockGap;
    width += kMargin - kBlockGap;
    return {width, heightForWidth(width)};
}

// Any width will do: the strip wraps and cuts off rather than pressing its controls together.
QSize ControlPanel::minimumSizeHint() const { return {0, height()}; }

// Setting the height can bring another resize event. That comes to rest, because the needed height
// follows from the width and the parent's height and not from the height just set.
void ControlPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const std::vector<QRect> places = blockPlaces(width(), bandsAllowed(width()));
    for (size_t i = 0; i < blocks_.size(); ++i) blocks_[i]->setGeometry(places[i]);
    // The window's layout gives the strip the height its bands need at this width.
    if (const int needed = heightForWidth(width()); needed != height()) setFixedHeight(needed);
}

QWidget* ControlPanel::makeButtonRow(std::initializer_list<int> ids) {
    // The strip is only the first parent: adding the row to the layout of the buttons block hands
    // it over to that block.
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    // Holds the row at the exact size of its buttons: eight of 28 with a spacing of 1 make 8 * 28
    // + 7 = 231.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    for (const int id : ids) {
        const ButtonFace& face = *faceOf(id);
        auto* button = new IconButton(IconButton::Layout::Centred, row);
        setControlId(button, id);
        button->setFixedSize(kButtonSize, kButtonSize);
        button->setIcon(resourceIcon(QStringLiteral("bitmaps/") + face.bitmap));
        button->setIconSize(QSize(20, 20));
        // A click leaves the keyboard focus where it was, so the window's keys go on working.
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolTip(face.tip);
        // A held button reports going down and coming up with its own codes. The others report a
        // finished click with code 0, which is how the receiver tells the two kinds apart.
        if (face.held) {
            connect(subclassPress(button), &ButtonHover::command, this, &ControlPanel::buttonCommand);
        } else {
            subclassHover(button);
            connect(button, &QPushButton::clicked, this, [this, id] { emit buttonCommand(id, 0); });
        }
        layout->addWidget(button);
    }
    return row;
}

QLabel* ControlPanel::makeDisplay(int id, QWidget* parent) {
    auto* label = new QLabel(parent);
    setControlId(label, id);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Measured from a sample text in the label's font, so shorter times do not make the columns
    // narrower.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("-0:00:00.000")) + 8);
    return label;
}

QWidget* ControlPanel::makeDisplays() {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(1);
    QLabel* position = makeDisplay(control::kPositionDisplay, box);
    // makeDisplay measured with the ordinary font, so the minimum width is set again below, after
    // the larger font is in place.
    QFont big = position->font();
    big.setPixelSize(20);
    big.setBold(true);
    position->setFont(big);
    position->setMinimumWidth(position->fontMetrics().horizontalAdvance(QStringLiteral("-0:00:00.00")) + 10);
    grid->addWidget(position, 0, 0, 2, 1);
    const struct {
        int id;
        const char* caption;
        int row, column;
    } displays[] = {{control::kSelectionStartDisplay, "Start", 0, 1},
                    {control::kSelectionLengthDisplay, "Sel Length", 1, 1},
                    {control::kSelectionEndDisplay, "End", 0, 3},
                    {control::kFileLengthDisplay, "File Length", 1, 3}};
    // The caption takes the given column and the display the one after it, so the pairs fill
    // columns 1 to 4 beside the position, which spans both rows.
    for (const auto& d : displays) {
        grid->addWidget(new QLabel(d.caption, box), d.row, d.column, Qt::AlignRight);
        grid->addWidget(makeDisplay(d.id, box), d.row, d.column + 1);
    }
    return box;
}

// Sets masterVolume_, meter_ and envelopeMode_, which are null until the constructor has come this
// far.
QWidget* ControlPanel::makeLevels() {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    masterVolume_ = new LDBEdit(false, box);
    setControlId(masterVolume_, 102);
    masterVolume_->setFixedSize(150, 20);
    masterVolume_->setToolTip(QStringLiteral("Master volume"));
    meter_ = new LDBDisplay(box);
    setControlId(meter_, 101);
    meter_->setFixedSize(150, 12);
    envelopeMode_ = new QComboBox(box);
    setControlId(envelopeMode_, 131);
    // The order matters to the window, which uses the index as the envelope mode: 0 is Volume and
    // 1 is Pan.
    envelopeMode_->addItems({QStringLiteral("Volume"), QStringLiteral("Pan")});
    envelopeMode_->setFocusPolicy(Qt::NoFocus);
    envelopeMode_->setToolTip(
        QStringLiteral("Select whether to show the volume envelope or the left right pan on the clip window"));
    // The slider and the meter are read by the caption beside them.
    auto* master = new QLabel(QStringLiteral("Master"), box);
    // A label has one buddy only, so the slider gets it and the meter takes its accessible name
    // from the same caption directly.
    master->setBuddy(masterVolume_);
    meter_->setAccessibleName(spokenCaption(master->text()));
    grid->addWidget(master, 0, 0);
    grid->addWidget(masterVolume_, 0, 1);
    grid->addWidget(meter_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Envelope"), box), 2, 0);
    grid->addWidget(envelopeMode_, 2, 1);
    return box;
}

// Searches all levels of children by name and type, and gives nullptr when none has both.
IconButton* ControlPanel::button(int id) const { return findChild<IconButton*>(QStringLiteral("id%1").arg(id)); }

QLabel* ControlPanel::display(int id) const { return findChild<QLabel*>(QStringLiteral("id%1").arg(id)); }

}  // namespace sondel::ui
