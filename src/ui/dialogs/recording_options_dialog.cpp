/*
 * Lets the user pick a record device and one of its input lines, both handled as list positions.
 * The line list depends on the device: listLines() refills it at the start and again whenever the
 * device selection changes. The caller's RecordInput is copied in, and replaced only after OK.
 */
#include "ui/dialogs/recording_options_dialog.h"

#include <algorithm>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "devices/input_lines.h"
#include "devices/sound_devices.h"

namespace sondel::ui {

namespace {

constexpr int kTemplateId = 40;
constexpr int kDeviceCombo = 102;
constexpr int kLineCombo = 104;

// Replaces the entries; on a connected combo box this changes the current index and so emits
// signals.
void fill(QComboBox* combo, const std::vector<std::string>& entries) {
    combo->clear();
    for (const std::string& entry : entries) combo->addItem(QString::fromStdString(entry));
}

}  // namespace

RecordingOptionsDialog::RecordingOptionsDialog(const RecordInput& input, QWidget* parent)
    : DialogWindow(parent), shown_(input), device_(new QComboBox(this)), line_(new QComboBox(this)) {
    setObjectName(QStringLiteral("dialog%1").arg(kTemplateId));
    setWindowTitle(QStringLiteral("Recording Options"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Record device options"), this);
    auto* grid = new QGridLayout(group);
    setControlId(device_, kDeviceCombo);
    setControlId(line_, kLineCombo);
    grid->addWidget(new QLabel(QStringLiteral("Device: "), group), 0, 0);
    grid->addWidget(device_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Channel: "), group), 1, 0);
    grid->addWidget(line_, 1, 1);
    grid->setColumnStretch(1, 1);
    layout->addWidget(group);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    setControlId(buttons->button(QDialogButtonBox::Ok), kIdOk);
    setControlId(buttons->button(QDialogButtonBox::Cancel), kIdCancel);
    setControlId(buttons->button(QDialogButtonBox::Help), kIdHelp);
    layout->addWidget(buttons);
    setMinimumWidth(360);
}

void RecordingOptionsDialog::init() {
    fill(device_, listInputDevices());
    // A stored number beyond the list selects the nearest entry: with three devices, 5 becomes 2
    // and -1 becomes 0.
    device_->setCurrentIndex(std::clamp(shown_.deviceNumber, 0, device_->count() - 1));
    listLines();
    line_->setCurrentIndex(std::clamp(shown_.inputChannel, 0, line_->count() - 1));
    // Connected last, so that selecting the stored device above does not list the lines an extra
    // time.
    connect(device_, &QComboBox::currentIndexChanged, this, &RecordingOptionsDialog::listLines);
}

// The lines of the selected device, keeping the line selected so far.
void RecordingOptionsDialog::listLines() {
    // Read before fill(), which clears the list and with it the selection.
    const int kept = line_->currentIndex();
    fill(line_, inputLineList(device_->currentIndex()));
    // The line is kept by position, not by name: position 4 becomes 1 on a device with two lines.
    line_->setCurrentIndex(std::clamp(kept, 0, line_->count() - 1));
}

// Positions are returned unchanged, so both lists must stay in the order of the device and line
// numbers.
RecordInput RecordingOptionsDialog::choice() const { return {device_->currentIndex(), line_->currentIndex()}; }

bool chooseRecordInputInDialog(QWidget* parent, RecordInput& input) {
    RecordingOptionsDialog dialog(input, parent);
    if (!dialog.showModal()) return false;
    input = dialog.choice();
    return true;
}

}  // namespace sondel::ui
