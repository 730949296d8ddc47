/*
 * Edits one fade point through a volume slider and a pan trackbar laid out by hand. The
 * constructor fills the controls from the point and only then connects the two change flags, so
 * that filling them does not count as an edit. onOk() consults the flags and writes through the
 * reference only when one is set, so the point must outlive the dialog. resizeEvent() places the
 * controls by the line height, with sliderLeft() giving the column the captions need.
 */
#include "ui/dialogs/fade_point_dialog.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSlider>
#include <QStyleOptionSlider>
#include <algorithm>

#include "commands/window_texts.h"
#include "project/level.h"
#include "ui/controls/ldb_edit.h"
#include "ui/framework/line_height.h"
#include "ui/framework/tooltips.h"
#include "ui/resource_images.h"
#include "ui/timeline/envelope_geometry.h"

namespace sondel::ui {

namespace {

constexpr int kNameId = 80, kVolumeId = 81, kPanId = 82, kPanLabelId = 85, kVolumeLabelId = 86;
constexpr int kPanTicks = 50;
constexpr int kVolumeLabelWidth = 35;
constexpr int kPanLabelWidth = 30;
constexpr int kSliderLeft = 38;
constexpr int kEdge = 6;  // the dialog's margin left and right of its controls

}  // namespace

FadePointDialog::FadePointDialog(const Clip& clip, FadePoint& point, QWidget* parent)
    : DialogWindow(parent),
      point_(point),
      name_(new QLineEdit(this)),
      volumeLabel_(new QLabel(QStringLiteral("Volume2"), this)),
      volume_(new LDBEdit(false, this)),
      panLabel_(new QLabel(QStringLiteral("Pan "), this)),
      pan_(new QSlider(Qt::Horizontal, this)),
      ok_(new QPushButton(QStringLiteral("OK"), this)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), this)) {
    setWindowTitle(QStringLiteral("Edit Fade Point"));
    setWindowIcon(resourceIcon(QStringLiteral("icons/19")));
    setControlId(name_, kNameId);
    setControlId(volumeLabel_, kVolumeLabelId);
    setControlId(volume_, kVolumeId);
    setControlId(panLabel_, kPanLabelId);
    setControlId(pan_, kPanId);
    setControlId(ok_, kIdOk);
    setControlId(cancel_, kIdCancel);
    ok_->setDefault(true);
    name_->setReadOnly(true);
    name_->setText(QString::fromStdString(clip.name + "@" + hundredthsText(point.time)));
    // One slider stands for both channels, so it shows the higher of the two levels and the pan
    // carries their difference.
    volume_->setLevel(std::max(point.levelLeft, point.levelRight));
    // The range comes before the value: a new QSlider ends at 99 and would cut a pan of 100. Ticks
    // every 50 mark 0, 50 and 100.
    pan_->setRange(0, 100);
    pan_->setTickInterval(kPanTicks);
    pan_->setTickPosition(QSlider::TicksBelow);
    pan_->setValue(volumePanFromLevels(point.levelLeft, point.levelRight).pan);
    connect(volume_, &LDBEdit::changed, this, [this] { volumeChanged_ = true; });
    connect(pan_, &QSlider::valueChanged, this, [this] { panChanged_ = true; });
    addTooltips(this, {{kNameId, QStringLiteral("Name")},
                       {kVolumeId, QStringLiteral("Volume")},
                       {kPanId, QStringLiteral("Stereo Pan")}});
    // Sums the rows of resizeEvent(): with a line height of 16 the buttons start at 87, are 26
    // high and leave 8 below, 121 in all.
    resize(260, 3 * lineHeight(this) + 39 + lineHeight(this) + 10 + 8);
}

// The slider covers -36..+12 dB: a point's level outside that range (silence, say) is kept unless the
// user moves the slider.
bool FadePointDialog::onOk() {
    if (!volumeChanged_ && !panChanged_) return true;
    // A volume change alone still takes the pan from the trackbar, which holds the value the
    // constructor set.
    const int volume = volumeChanged_ ? volume_->getLevel() : std::max(point_.levelLeft, point_.levelRight);
    setVolumePan(point_, volume, pan_->value());
    return true;
}

// The captions' column is as wide as its captions in the dialog's font, so that "Volume2" is shown
// whole; the slider and the trackbar start right of it and end inside the dialog's right edge.
int FadePointDialog::sliderLeft() const {
    const QFontMetrics metrics(font());
    const int captions = std::max({kVolumeLabelWidth, metrics.horizontalAdvance(volumeLabel_->text()),
                                   metrics.horizontalAdvance(panLabel_->text())});
    // A widest caption of 50 pixels gives 6 + 50 + 2 = 58.
    return std::max(kSliderLeft, kEdge + captions + 2);
}

void FadePointDialog::resizeEvent(QResizeEvent* event) {
    DialogWindow::resizeEvent(event);
    const int lh = lineHeight(this), w = event->size().width(), left = sliderLeft();
    name_->setGeometry(4, 4, w - 8, lh + 2);
    volumeLabel_->setGeometry(kEdge, lh + 20, left - kEdge - 2, lh + 2);
    panLabel_->setGeometry(kEdge, 2 * lh + 22, std::max(kPanLabelWidth, left - kEdge - 2), lh + 17);
    pan_->setGeometry(left, 2 * lh + 24, w - left - kEdge, lh + 15);
    // The volume slider is lined up with the trackbar's groove, not its outer edge. The groove
    // comes in the trackbar's own coordinates, hence the added left, and pan_ must have its
    // geometry by now because initFrom() copies its rectangle.
    QStyleOptionSlider option;
    option.initFrom(pan_);
    option.orientation = Qt::Horizontal;
    option.minimum = pan_->minimum();
    option.maximum = pan_->maximum();
    option.tickPosition = pan_->tickPosition();
    const QRect channel = pan_->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, pan_);
    volume_->setGeometry(left + channel.left(), lh + 20, channel.width(), lh + 2);
    // At a width of 260 each button is 124 wide: OK spans 6 to 130 and Cancel 132 to 256.
    const int half = (w - 12) / 2;
    ok_->setGeometry(6, 3 * lh + 39, half, lh + 10);
    cancel_->setGeometry(half + 8, 3 * lh + 39, half, lh + 10);
}

}  // namespace sondel::ui
