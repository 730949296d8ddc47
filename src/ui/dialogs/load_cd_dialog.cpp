/*
 * Shows the tracks of a disc and rips the chosen one into a clip. init() fills the drive list, and
 * a change of drive, a refresh or a disc notice leads to loadTracks(), which reads the contents
 * into disc_ and lists them; onOk() rips the selected row into audio_, which the caller fetches
 * after the dialog closes. Slow steps go through runStep(), whose busy_ flag holds back disc
 * notices so that they do not reload disc_ in the middle of a step. loadCdTrackInDialog() runs the
 * whole sequence.
 */
#include "ui/dialogs/load_cd_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "commands/cd_clip.h"
#include "devices/cd/cd_tracks.h"
#include "platform/cd_platform.h"
#include "shell/product.h"
#include "shell/settings_store.h"
#include "ui/framework/progress_dialog.h"

namespace sondel::ui {

namespace {

constexpr int kTemplateId = 2;
constexpr int kDriveCombo = 101;
constexpr int kTrackList = 102;
constexpr int kRefreshButton = 103;
constexpr int kFreeDbCheck = 104;
constexpr const char* kUseFreeDb = "UseFreeDB";
constexpr const char* kDrive = "Drive";

const char* const kNoDrives =
    "No CD-ROM drives have been detected. If you do have a CD-ROM drive installed but see this message please "
    "read the Help topic relating to Loading CD Tracks.";
const char* const kFreeDbFailed =
    "The operation failed when trying to access the freeDB Internet server. Please try again later.";

QPushButton* button(const QString& caption, int id, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    setControlId(b, id);
    return b;
}

// The table-of-contents step for the disc as it stands: its drive, its lookup flag.
int loadStep(DiscInfo& disc, Progress& progress, Prompts& prompts) {
    progress.setLine(0, "Loading Table of Contents");
    progress.setLine(1, "Please wait...");
    std::unique_ptr<CdDrive> drive = openCdDrive(disc.drive);
    if (!drive) {
        // Empties the disc so that listTracks() does not show the tracks of the one read before.
        disc.trackCount = 0;
        return kJobFailed;
    }
    return loadDiscTracks(*drive, disc, storedCddbServer(), progress, prompts);
}

}  // namespace

LoadCdDialog::LoadCdDialog(QWidget* parent, Prompts& prompts)
    : DialogWindow(parent),
      prompts_(prompts),
      drives_(listCdDrives()),
      driveCombo_(new QComboBox(this)),
      trackList_(new QTreeWidget(this)),
      useFreeDb_(new QCheckBox(QStringLiteral("Access freeDB Internet Server for track name"), this)) {
    setObjectName(QStringLiteral("dialog%1").arg(kTemplateId));
    setWindowTitle(QStringLiteral("Load CD Track(s)"));
    auto* layout = new QVBoxLayout(this);

    auto* driveGroup = new QGroupBox(QStringLiteral("&CD-ROM &Drive"), this);
    auto* driveRow = new QHBoxLayout(driveGroup);
    setControlId(driveCombo_, kDriveCombo);
    driveCombo_->setAccessibleName(QStringLiteral("CD-ROM Drive"));
    driveRow->addWidget(driveCombo_, 1);
    driveRow->addWidget(button(QStringLiteral("&Refresh"), kRefreshButton, driveGroup));
    layout->addWidget(driveGroup);

    auto* trackGroup = new QGroupBox(QStringLiteral("&Select &Track(s)"), this);
    auto* trackColumn = new QVBoxLayout(trackGroup);
    setControlId(trackList_, kTrackList);
    trackList_->setAccessibleName(QStringLiteral("Select Track(s)"));
    trackList_->setHeaderLabels({QStringLiteral("Track"), QStringLiteral("Duration")});
    trackList_->setRootIsDecorated(false);
    trackList_->setSelectionMode(QAbstractItemView::SingleSelection);
    trackList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    trackList_->header()->setStretchLastSection(false);
    trackList_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    trackList_->setColumnWidth(1, 80);
    trackColumn->addWidget(trackList_);
    setControlId(useFreeDb_, kFreeDbCheck);
    trackColumn->addWidget(useFreeDb_);
    layout->addWidget(trackGroup, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* load = button(QStringLiteral("&Load"), kIdOk, this);
    load->setDefault(true);
    buttons->addWidget(load);
    buttons->addWidget(button(QStringLiteral("Cancel"), kIdCancel, this));
    buttons->addWidget(button(QStringLiteral("Help"), kIdHelp, this));
    layout->addLayout(buttons);
    resize(340, 360);
}

LoadCdDialog::~LoadCdDialog() = default;

void LoadCdDialog::init() {
    // Set before toggled is connected, so restoring the stored choice does not write it back. The
    // box is on when nothing is stored.
    useFreeDb_->setChecked(SettingsStore::getBool(settings::kSection, kUseFreeDb, true));
    fillDrives();
    // Without drives end() has already been called, so nothing is connected or watched.
    if (closeAtOnce_) return;
    connect(driveCombo_, &QComboBox::currentIndexChanged, this, [this] { loadTracks(); });
    connect(useFreeDb_, &QCheckBox::toggled, this,
            [](bool on) { SettingsStore::setBool(settings::kSection, kUseFreeDb, on); });
    // A double click sends the same command id as the Load button carries.
    connect(trackList_, &QTreeWidget::itemDoubleClicked, this, [this] { dispatchCommand(kIdOk, 0); });
    // May be null; the tracks are then reloaded only on Refresh or a change of drive.
    watch_ = watchCdMedia();
    if (watch_) {
        auto* notices = new QSocketNotifier(watch_->fd(), QSocketNotifier::Read, this);
        connect(notices, &QSocketNotifier::activated, this, [this] {
            if (watch_->takeNotices()) mediumChanged();
        });
    }
}

// The table of contents of the disc as it stands, then the drives, the stored one selected, and its tracks.
void LoadCdDialog::fillDrives() {
    runStep(QStringLiteral("Load CD Drives"), [this](Progress& p) { return loadStep(disc_, p, prompts_); });
    drives_ = listCdDrives();
    if (drives_.empty()) {
        prompts_.message(kNoDrives, kProductName, PromptIcon::Error);
        // Must be set before end(), which would otherwise store a drive: an empty combo box gives
        // -1, saved as 0, and the remembered drive would be lost.
        closeAtOnce_ = true;
        end(kIdCancel);
        return;
    }
    // Clearing, adding and selecting can each change the current index; unblocked, a Refresh would
    // run loadTracks() for those changes as well as once at the end.
    const QSignalBlocker quiet(driveCombo_);
    driveCombo_->clear();
    for (const std::string& name : drives_) driveCombo_->addItem(QString::fromStdString(name));
    const int stored = SettingsStore::getSharedInt(settings::kSection, kDrive, 0);
    // A stored 3 with two drives present falls back to 0.
    driveCombo_->setCurrentIndex(stored >= 0 && stored < driveCombo_->count() ? stored : 0);
    loadTracks();
}

void LoadCdDialog::loadTracks() {
    trackList_->clear();
    // No selection, -1, counts as drive 0.
    disc_.drive = static_cast<uint8_t>(std::max(0, driveCombo_->currentIndex()));
    disc_.useFreeDb = useFreeDb_->isChecked() ? 1 : 0;
    runStep(QStringLiteral("Loading Track(s)"), [this](Progress& p) { return loadStep(disc_, p, prompts_); });
    // Runs whatever the step returned, so the list matches disc_ after a failure too.
    listTracks();
    // The failure is read off the result: if a lookup was asked for and the first track is still
    // called "Track 01", it is taken to have brought no names. The count is tested first so that
    // tracks[0] exists.
    if (disc_.useFreeDb && disc_.trackCount > 0 &&
        QString::fromStdString(disc_.tracks[0].name).compare(QStringLiteral("Track 01"), Qt::CaseInsensitive) == 0)
        prompts_.message(kFreeDbFailed, kProductName, PromptIcon::Error);
}

void LoadCdDialog::listTracks() {
    trackList_->clear();
    for (int i = 0; i < disc_.trackCount; ++i) {
        const CdTrackEntry& track = disc_.tracks[i];
        auto* row = new QTreeWidgetItem(trackList_, {QString::fromStdString(track.name),
                                                     QString::fromStdString(formatCdDuration(track.durationSeconds))});
        // The row carries its index into disc_.tracks, which onOk() uses to find the entry again.
        row->setData(0, Qt::UserRole, i);
    }
}

void LoadCdDialog::command(int id, int) {
    if (id == kRefreshButton) fillDrives();
}

// A notice that comes while a step pumps its progress dialog waits for the step's end.
int LoadCdDialog::runStep(const QString& title, const std::function<int(Progress&)>& step) {
    busy_ = true;
    const int result = runWithProgress(title, step, this);
    busy_ = false;
    if (noticeWaiting_) {
        noticeWaiting_ = false;
        // Queued and not called directly, because the caller is not finished: loadTracks() would
        // otherwise reload inside itself before listing its own result. One flag stands for any
        // number of notices, so three during a rip cause one reload.
        QMetaObject::invokeMethod(
            this, [this] { mediumChanged(); }, Qt::QueuedConnection);
    }
    return result;
}

void LoadCdDialog::mediumChanged() {
    if (busy_) {
        noticeWaiting_ = true;
        return;
    }
    loadTracks();
}

bool LoadCdDialog::onOk() {
    const int driveIndex = driveCombo_->currentIndex();
    QTreeWidgetItem* row = trackList_->currentItem();
    // Needs a row that is selected and not merely current, and a drive index below
    // kCdUsableDrives.
    if (driveIndex < 0 || driveIndex >= kCdUsableDrives || !row || !row->isSelected()) return false;
    const int index = row->data(0, Qt::UserRole).toInt();
    if (index < 0 || index >= disc_.trackCount) return false;
    const CdTrackEntry track = disc_.tracks[index];
    const std::string name = row->text(0).toStdString();
    // Ripped into a local so that a step that does not finish leaves audio_ and clipName_ as they
    // were.
    ClipAudio audio;
    const int result = runStep(QStringLiteral("Loading Clip"), [&](Progress& p) {
        p.setLine(0, "Loading " + name);
        p.setLine(1, "Ripping Digital Audio...");
        std::unique_ptr<CdDrive> drive = openCdDrive(driveIndex);
        return drive ? ripTrackToClip(*drive, track, audio, p) : static_cast<int>(kJobFailed);
    });
    if (result != kJobDone) return false;
    audio_ = std::move(audio);
    clipName_ = name;
    return true;
}

// Stores the drive without looking at the result, unless the dialog closed for want of drives.
void LoadCdDialog::end(int result) {
    if (!closeAtOnce_)
        SettingsStore::setSharedInt(settings::kSection, kDrive, std::max(0, driveCombo_->currentIndex()));
    DialogWindow::end(result);
}

bool loadCdTrackInDialog(QWidget* parent, Prompts& prompts, ClipAudio& audio, std::string& name) {
    LoadCdDialog dialog(parent, prompts);
    // Initialised before showing so that closedAtOnce() can be tested: with no drives the user
    // gets the message but not the dialog. The caller's audio and name are written only on
    // success.
    dialog.initialiseOnce();
    if (dialog.closedAtOnce() || !dialog.showModal()) return false;
    audio = dialog.audio();
    name = dialog.clipName();
    return true;
}

}  // namespace sondel::ui
