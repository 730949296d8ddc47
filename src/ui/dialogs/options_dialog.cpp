/*
 * Builds the two pages of the settings sheet and the function that shows them. Each page loads the
 * stored options into its controls in init() and writes the controls back in onOk(), so nothing is
 * stored while the user edits. In between, a change only tells the surrounding PropertySheet that
 * it is modified. Loading must not count as such a change: the General page connects its signals
 * after filling the controls, while the Messages page connects them in its constructor and blocks
 * them while filling.
 */
#include "ui/dialogs/options_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "devices/sound_devices.h"
#include "ui/framework/property_sheet.h"
#include "ui/framework/qt_prompts.h"

namespace sondel::ui {

namespace {

// These numbers end up in object names: the pages become "dialog43" and "dialog44", the controls
// "id103" and so on, which is how findControl() looks a control up.
constexpr int kGeneralTemplate = 43;
constexpr int kMessagesTemplate = 44;
constexpr int kDeviceCombo = 103;
constexpr int kUseDefaultRadio = 106;
constexpr int kUseSpecifiedRadio = 107;
constexpr int kPathEdit = 109;
constexpr int kBrowseButton = 112;
constexpr int kWarnClipCheck = 113;
constexpr int kWarnTrackCheck = 114;
constexpr int kWarnTrimCheck = 115;

// Works through the page's top-level window, so it takes effect once the page sits inside a
// PropertySheet; elsewhere the cast gives null and the call does nothing.
void markSheetModified(QWidget* page) {
    if (auto* sheet = qobject_cast<PropertySheet*>(page->window())) sheet->setModified();
}

}  // namespace

OptionsGeneralPage::OptionsGeneralPage(QWidget* parent)
    : DialogWindow(parent),
      device_(new QComboBox(this)),
      useDefault_(new QRadioButton(QStringLiteral("Use default user data folder"), this)),
      useSpecified_(new QRadioButton(QStringLiteral("Use this specified folder"), this)),
      path_(new QLineEdit(this)),
      browse_(new QPushButton(QStringLiteral("..."), this)) {
    setObjectName(QStringLiteral("dialog%1").arg(kGeneralTemplate));
    setHelpTopic(QStringLiteral("lgeneral"));
    setControlId(device_, kDeviceCombo);
    setControlId(useDefault_, kUseDefaultRadio);
    setControlId(useSpecified_, kUseSpecifiedRadio);
    setControlId(path_, kPathEdit);
    setControlId(browse_, kBrowseButton);
    // The caption "..." would otherwise be what a screen reader announces, as
    // nameUnnamedControls() leaves captioned buttons alone.
    browse_->setAccessibleName(QStringLiteral("Locate folder"));
    browse_->setFixedWidth(32);
    // The group makes the two radio buttons exclusive by itself, whatever widget they have as
    // parent.
    auto* choice = new QButtonGroup(this);
    choice->addButton(useDefault_);
    choice->addButton(useSpecified_);

    auto* layout = new QVBoxLayout(this);
    auto* output = new QGroupBox(this);
    auto* outputRow = new QGridLayout(output);
    auto* deviceLabel = new QLabel(QStringLiteral("&Device:"), output);
    deviceLabel->setBuddy(device_);
    outputRow->addWidget(deviceLabel, 0, 0);
    outputRow->addWidget(device_, 0, 1);
    outputRow->setColumnStretch(1, 1);
    layout->addWidget(output);

    auto* folder = new QGroupBox(this);
    auto* folderGrid = new QGridLayout(folder);
    // Adding a control to a group box's layout re-parents it from the page to that box, so the
    // parents given in the initialiser list are temporary.
    folderGrid->addWidget(useDefault_, 0, 0, 1, 2);
    folderGrid->addWidget(useSpecified_, 1, 0, 1, 2);
    auto* pathLabel = new QLabel(QStringLiteral("Working Folder Path:"), folder);
    pathLabel->setBuddy(path_);
    folderGrid->addWidget(pathLabel, 2, 0, 1, 2);
    folderGrid->addWidget(path_, 3, 0);
    folderGrid->addWidget(browse_, 3, 1);
    folderGrid->setColumnStretch(0, 1);
    layout->addWidget(folder);
    layout->addStretch(1);
}

// Fills the list before selecting in it, since the index refers to the entries just added. Signals
// are connected last, so showing the stored values does not mark the sheet modified.
void OptionsGeneralPage::init() {
    const GeneralOptions options = readGeneralOptions();
    for (const std::string& entry : listOutputDevices()) device_->addItem(QString::fromStdString(entry));
    device_->setCurrentIndex(findOutputDevice(options.device));
    path_->setText(QString::fromStdString(options.workingFolder.folder));
    (options.workingFolder.useDefault ? useDefault_ : useSpecified_)->setChecked(true);
    // Called by hand because the toggled signal is not connected yet; without it the path would
    // stay enabled even with the default folder chosen.
    followFolderChoice();
    // One connection covers both radio buttons: they are exclusive, so choosing either one toggles
    // useSpecified_, and modified() runs once per change rather than twice.
    connect(useSpecified_, &QRadioButton::toggled, this, [this] {
        followFolderChoice();
        modified();
    });
    // textEdited and activated report user actions and stay silent when code sets the text or the
    // index.
    connect(path_, &QLineEdit::textEdited, this, &OptionsGeneralPage::modified);
    connect(device_, &QComboBox::activated, this, &OptionsGeneralPage::modified);
    connect(browse_, &QPushButton::clicked, this, &OptionsGeneralPage::browse);
}

// The path and its "..." button serve only a specified folder.
void OptionsGeneralPage::followFolderChoice() {
    path_->setEnabled(useSpecified_->isChecked());
    browse_->setEnabled(useSpecified_->isChecked());
}

// Starts in the folder now in the edit box. Cancelling, or accepting with nothing selected, leaves
// the path and the modified state as they were.
void OptionsGeneralPage::browse() {
    QFileDialog dialog(this, QStringLiteral("Locate folder:"), path_->text());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    path_->setText(dialog.selectedFiles().first());
    // setText() does not emit textEdited, so the change has to be reported here.
    modified();
}

void OptionsGeneralPage::modified() { markSheetModified(this); }

// The device is returned by its text and not by its position in the list. The path is returned
// even when the default folder is chosen, so a folder entered earlier is not lost by switching to
// the default.
GeneralOptions OptionsGeneralPage::shown() const {
    return {device_->currentText().toStdString(), {useDefault_->isChecked(), path_->text().toStdString()}};
}

// Checks the folder before storing anything: with a problem the device choice is not stored
// either, and false reports the refusal to the caller.
bool OptionsGeneralPage::onOk() {
    const GeneralOptions options = shown();
    if (const FolderProblem problem = checkWorkingFolder(options.workingFolder); problem != FolderProblem::None) {
        QtPrompts(window()).message(folderProblemText(problem), kInvalidFolderTitle, PromptIcon::Warning);
        return false;
    }
    storeGeneralOptions(options);
    return true;
}

OptionsMessagesPage::OptionsMessagesPage(QWidget* parent)
    : DialogWindow(parent),
      warnClip_(new QCheckBox(QStringLiteral("Warn when deleting a clip"), this)),
      warnTrack_(new QCheckBox(QStringLiteral("Warn when deleting a track"), this)),
      warnTrim_(new QCheckBox(QStringLiteral("Warn when trimming a clip"), this)) {
    setObjectName(QStringLiteral("dialog%1").arg(kMessagesTemplate));
    setHelpTopic(QStringLiteral("lmessages"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(this);
    auto* checks = new QVBoxLayout(group);
    const std::pair<QCheckBox*, int> boxes[] = {
        {warnClip_, kWarnClipCheck}, {warnTrack_, kWarnTrackCheck}, {warnTrim_, kWarnTrimCheck}};
    // toggled also fires when code calls setChecked(), which is why init() has to block it.
    for (const auto& [box, id] : boxes) {
        setControlId(box, id);
        checks->addWidget(box);
        connect(box, &QCheckBox::toggled, this, [this] { markSheetModified(this); });
    }
    layout->addWidget(group);
    layout->addStretch(1);
}

void OptionsMessagesPage::init() {
    const MessageOptions options = readMessageOptions();
    // The blockers last until the end of the function. Without them a stored true would toggle its
    // unchecked box and mark the sheet modified before the user touched it.
    const QSignalBlocker clip(warnClip_), track(warnTrack_), trim(warnTrim_);
    warnClip_->setChecked(options.warnClipDelete);
    warnTrack_->setChecked(options.warnTrackDelete);
    warnTrim_->setChecked(options.warnTrimClip);
}

bool OptionsMessagesPage::onOk() {
    // The values are positional: clip, track, trim.
    storeMessageOptions({warnClip_->isChecked(), warnTrack_->isChecked(), warnTrim_->isChecked()});
    return true;
}

// The sheet lives on the stack and is gone on return, so results travel through the settings
// written by the pages' onOk() and not through the sheet.
bool showOptions(QWidget* owner) {
    PropertySheet sheet(QStringLiteral("Settings"), owner);
    sheet.setObjectName(QStringLiteral("OptionsSheet"));
    sheet.addPage(new OptionsGeneralPage, QStringLiteral("General"));
    sheet.addPage(new OptionsMessagesPage, QStringLiteral("Messages"));
    sheet.resize(420, 330);
    return sheet.showModal();
}

}  // namespace sondel::ui
