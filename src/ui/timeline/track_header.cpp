/*
 * Binds one track's fields to a column of controls, in both directions. An edit goes from the
 * control's signal to a slot, which writes into track_ and then emits changed with the kind of
 * change. refreshFromTrack goes the other way and puts the track's values into the controls. The
 * controls are created first, then connected, filled and placed; their boxes come from
 * trackHeaderLayout and are matched to widgets by control id. While flashTimer_ runs, the Rec
 * button's icon belongs to flashStep, and refreshSwitches leaves that button alone.
 */
#include "ui/timeline/track_header.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSlider>
#include <QToolTip>
#include <algorithm>

#include "commands/track_switches.h"
#include "devices/input_lines.h"
#include "devices/sound_devices.h"
#include "shell/text_limits.h"
#include "ui/controls/button_hover.h"
#include "ui/controls/icon_button.h"
#include "ui/controls/ldb_display.h"
#include "ui/controls/ldb_edit.h"
#include "ui/dialogs/effect_chain_dialog.h"
#include "ui/framework/accessible_names.h"
#include "ui/framework/dialog_window.h"
#include "ui/framework/line_height.h"
#include "ui/framework/tooltips.h"
#include "ui/resource_images.h"
#include "ui/timeline/track_header_layout.h"

namespace sondel::ui {

namespace {

const QColor kNameBackground(63, 130, 217);
const QColor kNameText(250, 245, 233);
const QColor kDisabledFace(128, 128, 128);
constexpr int kControlFontPoints = 9;
constexpr int kNameFontCell = 14;  // pixels from the top of the tallest letter to the bottom of the lowest
constexpr int kFlashMs = 300;
constexpr int kPanTick = 50;
constexpr int kPanPage = 20;
constexpr int kIconPixels = 10;
constexpr int kIconGap = 3;
constexpr int kSmallestCaption = 8;

QFont controlFont() {
    QFont font = QApplication::font();
    font.setPointSize(kControlFontPoints);
    return font;
}

// A font of the default face whose lines are kNameFontCell pixels high.
QFont nameFont() {
    QFont font = QApplication::font();
    font.setPixelSize(kNameFontCell);
    const int cell = QFontMetrics(font).height();
    // Scales the size by the wanted height over the measured one: a face 17 pixels high at size 14
    // gets 14 * 14 / 17 = 11. The division rounds down, so the result leans to the small side.
    if (cell > kNameFontCell) font.setPixelSize(kNameFontCell * kNameFontCell / cell);
    font.setWeight(QFont::Normal);
    return font;
}

QIcon iconOf(int id) { return resourceIcon(QStringLiteral("icons/%1").arg(id)); }

IconButton* switchButton(QWidget* parent, int id, const char* caption) {
    auto* button = new IconButton(IconButton::Layout::ImageAndText, parent);
    setControlId(button, id);
    button->setText(QString::fromUtf8(caption));
    button->setIconSize(QSize(kIconPixels, kIconPixels));
    button->setIcon(iconOf(kOffIcon));
    // Tab reaches the button but a click does not give it the focus, so switching Mute with the
    // mouse leaves the keyboard where it was, for example in the name field.
    button->setFocusPolicy(Qt::TabFocus);
    subclassHover(button);
    return button;
}

QLabel* label(QWidget* parent, int id, const char* text) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    setControlId(l, id);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

}  // namespace

TrackHeader::TrackHeader(Track& track, Project* project, QWidget* parent)
    : CustomWindow(parent), track_(track), project_(project) {
    createControls();
    connectControls();
    flashTimer_.setInterval(kFlashMs);
    connect(&flashTimer_, &QTimer::timeout, this, &TrackHeader::flashStep);
    effectsDialog_ = new EffectChainDialog(this);
    // The pressed look of Fx depends on whether the chain is empty, so it is brought up to date
    // before listeners hear of the change.
    connect(effectsDialog_, &EffectChainDialog::chainChanged, this, [this] {
        refreshSwitches();
        emit changed(Change::TrackEffects);
    });
    refreshFromTrack();
    layoutControls();
    update();
}

void TrackHeader::createControls() {
    name_ = new QLineEdit(QString::fromStdString(track_.name), this);
    setControlId(name_, kNameEditId);
    // Qt counts UTF-16 units here while the limit is in bytes, and one unit can take up to three
    // bytes in UTF-8. The field's limit is therefore not enough alone, and nameEdited passes the
    // text through cutUtf8 as well.
    name_->setMaxLength(static_cast<int>(kMaxTextBytes));
    volumeLabel_ = label(this, kVolumeLabelId, "Play Vol");
    volume_ = new LDBEdit(false, this);
    setControlId(volume_, kVolumeEditId);
    panLabel_ = label(this, kPanLabelId, "Pan");
    pan_ = new QSlider(Qt::Horizontal, this);
    setControlId(pan_, kPanBarId);
    pan_->setRange(0, 100);
    pan_->setTickInterval(kPanTick);
    pan_->setTickPosition(QSlider::TicksBelow);
    pan_->setPageStep(kPanPage);
    mute_ = switchButton(this, kMuteButtonId, "Mute");
    solo_ = switchButton(this, kSoloButtonId, "Solo");
    effects_ = switchButton(this, kEffectsButtonId, "Fx");
    record_ = switchButton(this, kRecordButtonId, "Rec");
    meter_ = new LDBDisplay(this);
    setControlId(meter_, kMeterId);
    recordLevelLabel_ = label(this, kRecordLevelLabelId, "Rec Level");
    recordLevel_ = new LDBEdit(false, this);
    setControlId(recordLevel_, kRecordLevelEditId);
    // Matches the icon that switchButton has just given the Rec button; flashStep decides its next
    // icon from this field.
    recordIcon_ = kOffIcon;

    // Has to follow the creation of the controls, since it sets the font of the children that
    // exist now. The name field is one of them, so its own font must be set after this loop or it
    // would be overwritten.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->setFont(controlFont());
    name_->setFont(nameFont());
    QPalette namePalette = name_->palette();
    namePalette.setColor(QPalette::Base, kNameBackground);
    namePalette.setColor(QPalette::Text, kNameText);
    name_->setPalette(namePalette);

    addTooltips(this, {{kNameEditId, QStringLiteral("Track Name")},
                       {kVolumeEditId, QStringLiteral("Track Master Volume")},
                       {kPanBarId, QStringLiteral("Stereo Left Right Pan")},
                       {kMuteButtonId, QStringLiteral("Mute this track so that all its clip do not play")},
                       {kSoloButtonId, QStringLiteral("Only play this track and other solo tracks")},
                       {kEffectsButtonId, QStringLiteral("Apply live effects to all clips in this track")},
                       {kRecordButtonId, QStringLiteral("Record into this track")}});
    // Comes after the tooltips because the name field has no caption label and takes the words of
    // its accessible name from its tooltip.
    nameControls();
}

// The panel and each control carry the track's name, so that a reader tells the tracks apart.
void TrackHeader::nameControls() {
    const QString track = QString::fromStdString(track_.name);
    setAccessibleName(track);
    name_->setAccessibleName(trackControlName(track, name_->toolTip()));
    for (auto [control, caption] :
         {std::pair<QWidget*, QLabel*>{volume_, volumeLabel_}, {pan_, panLabel_}, {recordLevel_, recordLevelLabel_}})
        control->setAccessibleName(trackControlName(track, caption->text()));
    // The inner edit boxes, and the meter below, copy names given in the loop above, so these
    // lines must stay after it.
    for (LDBEdit* level : {volume_, recordLevel_}) level->edit()->setAccessibleName(level->accessibleName());
    for (IconButton* button : {mute_, solo_, effects_, record_})
        button->setAccessibleName(trackControlName(track, button->text()));
    meter_->setAccessibleName(recordLevel_->accessibleName());
}

void TrackHeader::connectControls() {
    connect(name_, &QLineEdit::textEdited, this, &TrackHeader::nameEdited);
    connect(volume_, &LDBEdit::changed, this, &TrackHeader::storeLevels);
    connect(recordLevel_, &LDBEdit::changed, this, &TrackHeader::recordLevelEdited);
    // The pan is taken when a movement ends: a drag when it is let go, a click or a key at once.
    connect(pan_, &QSlider::valueChanged, this, [this] {
        // By default a slider also sends valueChanged during a drag. Those values are held back
        // here, and sliderReleased stores the final one, so a drag gives one change rather than
        // one for every step.
        if (!pan_->isSliderDown()) storeLevels();
    });
    connect(pan_, &QSlider::sliderReleased, this, &TrackHeader::storeLevels);
    connect(pan_, &QSlider::sliderMoved, this, &TrackHeader::panMoved);
    connect(mute_, &QAbstractButton::clicked, this, &TrackHeader::toggleMute);
    connect(solo_, &QAbstractButton::clicked, this, &TrackHeader::toggleSolo);
    connect(effects_, &QAbstractButton::clicked, this, &TrackHeader::openEffects);
    connect(record_, &QAbstractButton::clicked, this, &TrackHeader::toggleRecordArm);
}

void TrackHeader::resizeEvent(QResizeEvent* event) {
    CustomWindow::resizeEvent(event);
    layoutControls();
}

// Called from the constructor and on every resize. A box whose id finds no child is skipped.
void TrackHeader::layoutControls() {
    for (const ControlBox& box : trackHeaderLayout(width(), lineHeight(this), fourUnitsWidth(this)))
        if (QWidget* control = findControl(this, box.id)) control->setGeometry(box.x, box.y, box.width, box.height);
    // Must follow the placing of the controls, because it measures the new width of the Mute
    // button.
    fitCaptions();
}

// The captions take the name font, made smaller when the widest of them would not fit beside its icon
// (the default face may be wider than the one the buttons were measured for).
void TrackHeader::fitCaptions() {
    // Starts from the full size each time, so captions that were shrunk in a narrow panel grow
    // again when it widens.
    QFont font = nameFont();
    // One button stands for the four, as the layout gives them equal widths. In a panel 170 wide a
    // button has 40 pixels, which leaves 40 - 4 - 10 - 3 = 23 for the text.
    const int room = mute_->width() - 4 - kIconPixels - kIconGap;
    // Holds the font by reference and builds new metrics on each call, so the loop below measures
    // the size it has just set. That loop stops at kSmallestCaption even if a caption is still too
    // wide.
    const auto widest = [&] {
        const QFontMetrics metrics(font);
        int most = 0;
        for (IconButton* button : {mute_, solo_, effects_, record_})
            most = std::max(most, metrics.horizontalAdvance(button->text()));
        return most;
    };
    while (font.pixelSize() > kSmallestCaption && widest() > room) font.setPixelSize(font.pixelSize() - 1);
    for (IconButton* button : {mute_, solo_, effects_, record_}) button->setFont(font);
}

void TrackHeader::paint(QPainter& painter, const QRect& rect) {
    painter.fillRect(rect, isEnabled() ? palette().color(QPalette::Button) : kDisabledFace);
}

// --- values ---

void TrackHeader::showLevelPair() {
    // The track keeps a left and a right level, not a volume and a pan, so both shown values are
    // worked out from that pair.
    const VolumePan shown = volumePanFromLevels(track_.levelLeft, track_.levelRight);
    // Without the blocker, setValue would reach storeLevels while volume_ still shows its old
    // level, and that level would be written over the track's.
    const QSignalBlocker blockPan(pan_);
    pan_->setValue(shown.pan);
    volume_->setLevel(shown.volume);
}

// Volume and pan together make the pair, so a change of either control reads both and writes both
// levels. The signal comes last, when the track already holds the new values.
void TrackHeader::storeLevels() {
    const LevelPair levels = levelsFromVolumePan(volume_->getLevel(), pan_->value());
    track_.levelLeft = levels.left;
    track_.levelRight = levels.right;
    emit changed(Change::TrackLevels);
}

void TrackHeader::panMoved(int value) { QToolTip::showText(QCursor::pos(), QString::number(value), pan_); }

void TrackHeader::recordLevelEdited() {
    track_.recordLevel = static_cast<Level>(recordLevel_->getLevel());
    // The level goes to the input line at once, besides being kept in the track. The track's
    // channel is passed less one: channel 1 becomes 0.
    applyInputLine(inputDeviceNumber(track_.recordInput.deviceNumber), track_.recordInput.inputChannel - 1,
                   track_.recordLevel);
    emit changed(Change::TrackRecordInput);
}

void TrackHeader::nameEdited(const QString& text) {
    // Stored before nameControls runs, since the accessible names are built from track_.name and
    // not from the field.
    track_.name = cutUtf8(text.toStdString());
    nameControls();
    emit changed(Change::TrackName);
}

void TrackHeader::refreshFromTrack() {
    // setText does not send textEdited, so showing the name does not come back through nameEdited.
    name_->setText(QString::fromStdString(track_.name));
    nameControls();
    recordLevel_->setLevel(track_.recordLevel);
    showLevelPair();
    refreshSwitches();
}

// --- switches ---

void TrackHeader::setButtonLook(IconButton* button, int icon, bool pressed) {
    button->setIcon(iconOf(icon));
    button->setPressedLook(pressed);
}

void TrackHeader::refreshSwitches() {
    setButtonLook(mute_, switchIcon(kMuteButtonId, track_.mute), track_.mute);
    setButtonLook(solo_, switchIcon(kSoloButtonId, track_.solo), track_.solo);
    // Effects have no icon for their on state; a chain that is not empty shows by the pressed look
    // alone.
    setButtonLook(effects_, kOffIcon, !track_.effects.empty());
    // A refresh during recording, such as after a click on Mute, must not disturb the flash. An
    // arm state changed meanwhile is shown once endRecordFlash refreshes.
    if (!recordFlashing()) {
        recordIcon_ = switchIcon(kRecordButtonId, track_.recordArmed);
        setButtonLook(record_, recordIcon_, track_.recordArmed);
    }
}

// The sondel:: prefix is needed: inside this member the plain name would find the member itself.
// With a project, the command also gets the other tracks to apply the solo rule; just this
// header's buttons are refreshed here.
void TrackHeader::toggleMute() {
    if (project_)
        sondel::toggleMute(*project_, track_);
    else
        sondel::toggleMute(track_);
    refreshSwitches();
    emit changed(Change::TrackSwitches);
}

void TrackHeader::toggleSolo() {
    if (project_)
        sondel::toggleSolo(*project_, track_);
    else
        sondel::toggleSolo(track_);
    refreshSwitches();
    emit changed(Change::TrackSwitches);
}

void TrackHeader::toggleRecordArm() {
    track_.recordArmed = !track_.recordArmed;
    refreshSwitches();
    emit changed(Change::TrackRecordArm);
}

void TrackHeader::openEffects() { effectsDialog_->openOn(track_.effects); }

// --- recording ---

void TrackHeader::beginRecordFlash() { flashTimer_.start(); }

// The timer must stop first, because refreshSwitches skips the Rec button for as long as it is
// active.
void TrackHeader::endRecordFlash() {
    flashTimer_.stop();
    refreshSwitches();
}

// Changes the icon but not the pressed look. Each icon stays for kFlashMs, so a full cycle takes
// 600 ms, and the first change comes 300 ms after the start.
void TrackHeader::flashStep() {
    recordIcon_ = recordIcon_ == kRecordOnIcon ? kOffIcon : kRecordOnIcon;
    record_->setIcon(iconOf(recordIcon_));
}

void TrackHeader::showLevels(std::span<const std::uint8_t> levels) { meter_->setLevels(levels); }

void TrackHeader::clearLevels() {
    // A count of zero with no channel values after it, which is the recorder's format for no
    // channels.
    const std::uint8_t none[] = {0};
    meter_->setLevels(none);
}

}  // namespace sondel::ui
