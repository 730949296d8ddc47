/*
 * Fills the settings windows of six encoders and reads them back. Each constructor adds its rows
 * from top to bottom and ends with finishButtons(); showValues() then copies the rules object into
 * the controls and readControls() copies the controls back. The two must mirror each other, since
 * the base window reads the controls again after commands and on OK. Numeric rates are matched by
 * their text, while most other lists store a row index or a value derived from it.
 */
#include "ui/dialogs/encoder_settings_dialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace sondel::ui {

namespace {

// The cast is unchecked, so id must belong to a control that the constructor added, and T must be
// its class or a base of it.
template <typename T>
T* control(const QWidget* window, int id) {
    return static_cast<T*>(findControl(window, id));
}
QComboBox* list(const QWidget* window, int id) { return control<QComboBox>(window, id); }
// QAbstractButton is the common base of check boxes and radio buttons, so this serves both.
bool checked(const QWidget* window, int id) { return control<QAbstractButton>(window, id)->isChecked(); }
void setChecked(const QWidget* window, int id, bool on) { control<QAbstractButton>(window, id)->setChecked(on); }

// The profile names of the Musepack qualities 0 to 6.
constexpr const char* kMpcProfiles[] = {"Telephone", "Thumb", "Radio", "Standard", "Xtreme", "Insane", "Braindead"};

}  // namespace

// The rows that belong to a bitrate mode are indented under its radio button; Channels and the CRC
// box apply to both modes and are not. The three bitrate lists share the same entries.
Mp3SettingsWindow::Mp3SettingsWindow(Mp3Dialog& rules, QWidget* parent)
    : RulesWindow(rules, QString::fromUtf8(Mp3Dialog::kCaption), parent) {
    using D = Mp3Dialog;
    const QStringList rates = entryTexts(D::kBitRates);
    addRadio(D::kConstantRadio, QStringLiteral("Constant Bitrate (CBR)"));
    addList(D::kBitRate, QStringLiteral("Bitrate (kbps):"), rates, true);
    addCheck(D::kHighQuality, QStringLiteral("High quality encoding (slower)"), true);
    addRadio(D::kVariableRadio, QStringLiteral("Variable Bitrate (VBR)"));
    addList(D::kMinBitRate, QStringLiteral("Minimum Bitrate (kbps)"), rates, true);
    addList(D::kMaxBitRate, QStringLiteral("Maximum Bitrate (kbps)"), rates, true);
    addList(D::kQuality, QStringLiteral("Quality"), entryTexts(D::kQualities), true);
    addList(D::kChannels, QStringLiteral("Channels"), entryTexts(D::kChannelModes));
    addCheck(D::kCrc, QStringLiteral("Include CRC to detect errors"));
    finishButtons(D::kRestoreDefaults);
}

void Mp3SettingsWindow::showValues() {
    using D = Mp3Dialog;
    const Mp3Settings& v = rules_.values;
    // The radio buttons have the same parent, so Qt keeps them exclusive and ignores unchecking
    // the checked one. Setting both still works: whichever call passes true unchecks the other
    // button.
    setChecked(this, D::kConstantRadio, v.constantBitRate);
    setChecked(this, D::kVariableRadio, !v.constantBitRate);
    // A rate without an entry of its own leaves the list unselected, and readControls() then keeps
    // the stored rate.
    selectNumber(list(this, D::kBitRate), v.cbrBitRate);
    setChecked(this, D::kHighQuality, v.highQuality);
    selectNumber(list(this, D::kMinBitRate), v.vbrMinBitRate);
    selectNumber(list(this, D::kMaxBitRate), v.vbrMaxBitRate);
    // The stored quality is the row number, so reordering kQualities would change what saved
    // values mean.
    list(this, D::kQuality)->setCurrentIndex(v.vbrQuality);
    list(this, D::kChannels)->setCurrentIndex(v.channelMode);
    setChecked(this, D::kCrc, v.errorProtection);
}

// Each list falls back to the stored value when nothing is selected, so a value that the window
// cannot show survives being read back.
void Mp3SettingsWindow::readControls() {
    using D = Mp3Dialog;
    Mp3Settings& v = rules_.values;
    v.constantBitRate = checked(this, D::kConstantRadio);
    v.cbrBitRate = selectedNumber(list(this, D::kBitRate), v.cbrBitRate);
    v.highQuality = checked(this, D::kHighQuality);
    v.vbrMinBitRate = selectedNumber(list(this, D::kMinBitRate), v.vbrMinBitRate);
    v.vbrMaxBitRate = selectedNumber(list(this, D::kMaxBitRate), v.vbrMaxBitRate);
    // Without the test, an empty selection would store -1 as the quality.
    if (list(this, D::kQuality)->currentIndex() >= 0) v.vbrQuality = list(this, D::kQuality)->currentIndex();
    if (list(this, D::kChannels)->currentIndex() >= 0) v.channelMode = list(this, D::kChannels)->currentIndex();
    v.errorProtection = checked(this, D::kCrc);
}

// Quality mode and bitrate mode each have their own indented rows, as in the MP3 window. The first
// radio button stands for values.quality being true.
OggSettingsWindow::OggSettingsWindow(OggDialog& rules, QWidget* parent)
    : RulesWindow(rules, QString::fromUtf8(OggDialog::kCaption), parent) {
    using D = OggDialog;
    const QStringList rates = entryTexts(D::kBitRates);
    addRadio(D::kQualityRadio, QStringLiteral("Quality"));
    addList(D::kQuality, QStringLiteral("Quality level"), entryTexts(D::kQualities), true);
    addRadio(D::kBitRateRadio, QStringLiteral("Variable Bitrate (VBR)"));
    addList(D::kMinBitRate, QStringLiteral("Minimum Bitrate (kbps)"), rates, true);
    addList(D::kMaxBitRate, QStringLiteral("Maximum Bitrate (kbps)"), rates, true);
    addList(D::kChannels, QStringLiteral("Channels"), entryTexts(D::kChannelNames));
    addCheck(D::kDiscardComments, QStringLiteral("Discard Comments"));
    finishButtons(D::kRestoreDefaults);
}

void OggSettingsWindow::showValues() {
    using D = OggDialog;
    const OggSettings& v = rules_.values;
    setChecked(this, D::kQualityRadio, v.quality);
    setChecked(this, D::kBitRateRadio, !v.quality);
    list(this, D::kQuality)->setCurrentIndex(v.vbrQuality);
    selectNumber(list(this, D::kMinBitRate), v.vbrMinBitRate);
    selectNumber(list(this, D::kMaxBitRate), v.vbrMaxBitRate);
    // Channels are stored as a count, one more than the row: 2 channels select row 1. A stored 0
    // gives -1, which selects nothing.
    list(this, D::kChannels)->setCurrentIndex(v.channels - 1);
    setChecked(this, D::kDiscardComments, v.stripComments);
}

void OggSettingsWindow::readControls() {
    using D = OggDialog;
    OggSettings& v = rules_.values;
    v.quality = checked(this, D::kQualityRadio);
    if (list(this, D::kQuality)->currentIndex() >= 0) v.vbrQuality = list(this, D::kQuality)->currentIndex();
    v.vbrMinBitRate = selectedNumber(list(this, D::kMinBitRate), v.vbrMinBitRate);
    v.vbrMaxBitRate = selectedNumber(list(this, D::kMaxBitRate), v.vbrMaxBitRate);
    // Turns the row back into a count, so row 0 stores 1 channel. The test keeps an empty
    // selection from storing 0.
    if (list(this, D::kChannels)->currentIndex() >= 0) v.channels = list(this, D::kChannels)->currentIndex() + 1;
    v.stripComments = checked(this, D::kDiscardComments);
}

// There are no modes here, so no row is indented.
FlacSettingsWindow::FlacSettingsWindow(FlacDialog& rules, QWidget* parent)
    : RulesWindow(rules, QString::fromUtf8(FlacDialog::kCaption), parent) {
    using D = FlacDialog;
    addList(D::kCompression, QStringLiteral("Compression Level"), entryTexts(D::kCompressions));
    addList(D::kSampleRate, QStringLiteral("Sample Rate"), entryTexts(D::kSampleRates));
    addList(D::kChannels, QStringLiteral("Channels"), entryTexts(D::kChannelNames));
    finishButtons(D::kRestoreDefaults);
}

void FlacSettingsWindow::showValues() {
    using D = FlacDialog;
    list(this, D::kCompression)->setCurrentIndex(rules_.values.compression);
    // A stored rate that is not in the list selects nothing, and the next readControls() replaces
    // it with 0.
    selectNumber(list(this, D::kSampleRate), rules_.values.sampleRate);
    list(this, D::kChannels)->setCurrentIndex(rules_.values.channels - 1);
}

// A list without a selection gives what the rules make of nothing: rate 0, and the stored values else.
void FlacSettingsWindow::readControls() {
    using D = FlacDialog;
    FlacSettings& v = rules_.values;
    if (list(this, D::kCompression)->currentIndex() >= 0) v.compression = list(this, D::kCompression)->currentIndex();
    v.sampleRate = selectedNumber(list(this, D::kSampleRate), 0);
    if (list(this, D::kChannels)->currentIndex() >= 0) v.channels = list(this, D::kChannels)->currentIndex() + 1;
}

// The last argument of the Quality list makes it editable, so the user can type a quality that is
// not among the entries. The bitrate list allows only its entries.
AacSettingsWindow::AacSettingsWindow(AacDialog& rules, QWidget* parent)
    : RulesWindow(rules, QString::fromUtf8(AacDialog::kCaption), parent) {
    using D = AacDialog;
    addRadio(D::kAverageRadio, QStringLiteral("Average Bitrate (ABR)"));
    addList(D::kBitRate, QStringLiteral("Bitrate (kbps):"), entryTexts(D::kBitRates), true);
    addRadio(D::kVariableRadio, QStringLiteral("Variable Bitrate (VBR)"));
    addList(D::kQuality, QStringLiteral("Quality"), entryTexts(D::kQualities), true, true);
    addCheck(D::kForceMpeg2, QStringLiteral("Force MPEG2 Output"));
    addCheck(D::kDisableTns, QStringLiteral("Disable Temporal Noise Shaping"));
    finishButtons(D::kRestoreDefaults);
}

void AacSettingsWindow::showValues() {
    using D = AacDialog;
    const AacSettings& v = rules_.values;
    setChecked(this, D::kAverageRadio, v.averageBitRate);
    setChecked(this, D::kVariableRadio, !v.averageBitRate);
    selectNumber(list(this, D::kBitRate), v.abrBitRate);
    // Set as text, not by index, so a typed quality that matches no entry is shown again
    // unchanged. setEditText() needs the editable list that the constructor makes.
    list(this, D::kQuality)->setEditText(QString::fromStdString(rules_.qualityText));
    setChecked(this, D::kForceMpeg2, v.forceMpeg2);
    setChecked(this, D::kDisableTns, v.disableTns);
}

void AacSettingsWindow::readControls() {
    using D = AacDialog;
    AacSettings& v = rules_.values;
    v.averageBitRate = checked(this, D::kAverageRadio);
    v.abrBitRate = selectedNumber(list(this, D::kBitRate), v.abrBitRate);
    // The text is handed to the rules unparsed; nothing here checks that it is a number.
    rules_.qualityText = list(this, D::kQuality)->currentText().toStdString();
    v.forceMpeg2 = checked(this, D::kForceMpeg2);
    v.disableTns = checked(this, D::kDisableTns);
}

// A single list without a mode, and finishButtons() gets no id for a Restore Defaults button.
AmrSettingsWindow::AmrSettingsWindow(AmrDialog& rules, QWidget* parent)
    : RulesWindow(rules, QString::fromUtf8(AmrDialog::kCaption), parent) {
    addList(AmrDialog::kBitRate, QStringLiteral("Encoding Bitrate (kbps):"), entryTexts(AmrDialog::kBitRates));
    finishButtons();
}

void AmrSettingsWindow::showValues() {
    // The stored value is the row itself, not the bitrate that the row shows.
    list(this, AmrDialog::kBitRate)->setCurrentIndex(rules_.values.modeRateSelection);
}

void AmrSettingsWindow::readControls() {
    const int index = list(this, AmrDialog::kBitRate)->currentIndex();
    // An empty selection has index -1 and leaves the stored mode as it was.
    if (index >= 0) rules_.values.modeRateSelection = index;
}

// Quality n gets the id kFirstRadio + n, so the ids must stay consecutive; quality 3 reads
// "Quality 3 (Standard)". kMpcProfiles needs a name for each of the kQualityCount qualities.
MpcSettingsWindow::MpcSettingsWindow(MpcDialog& rules, QWidget* parent)
    : RulesWindow(rules, QStringLiteral("Musepack Encoder Settings"), parent) {
    for (int quality = 0; quality < MpcDialog::kQualityCount; ++quality)
        addRadio(MpcDialog::kFirstRadio + quality,
                 QStringLiteral("Quality %1 (%2)").arg(quality).arg(QString::fromUtf8(kMpcProfiles[quality])));
    finishButtons();
}

// Walks the whole id range and checks the one button that the rules name. A false for the button
// checked so far has no effect in an exclusive group; it goes off when the new one is checked.
void MpcSettingsWindow::showValues() {
    const int checkedId = rules_.checkedRadio();
    for (int id = MpcDialog::kFirstRadio; id < MpcDialog::kFirstRadio + MpcDialog::kQualityCount; ++id)
        control<QRadioButton>(this, id)->setChecked(id == checkedId);
}

// The buttons are exclusive, so checkRadio() runs at most once, and with none checked the rules
// keep their quality.
void MpcSettingsWindow::readControls() {
    for (int id = MpcDialog::kFirstRadio; id < MpcDialog::kFirstRadio + MpcDialog::kQualityCount; ++id)
        if (checked(this, id)) rules_.checkRadio(id);
}

}  // namespace sondel::ui
