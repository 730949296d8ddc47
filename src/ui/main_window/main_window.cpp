/*
 * Assembles the main window and joins its widgets to the command and transport objects. Menu
 * items, tool buttons, panel buttons and dropped files pass through queue_, while keys are caught
 * by an application-wide event filter and go straight to commands_. Results come back through
 * calls such as showDisplays, showTransport and showLevels, which write into the widgets. Closing
 * runs through closeEvent and mayClose, with closeAgreed_ recording that no question is needed any
 * more.
 */
#include "ui/main_window/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "commands/command_ids.h"
#include "commands/menu_tables.h"
#include "shell/settings_store.h"
#include "ui/controls/button_hover.h"
#include "ui/controls/icon_button.h"
#include "ui/controls/ldb_display.h"
#include "ui/controls/ldb_edit.h"
#include "ui/dialogs/load_cd_dialog.h"
#include "ui/dialogs/options_dialog.h"
#include "ui/dialogs/recording_options_dialog.h"
#include "ui/dialogs/text_edit_dialog.h"
#include "ui/framework/accessible_names.h"
#include "ui/framework/custom_window.h"
#include "ui/framework/dialog_window.h"
#include "ui/framework/edit_keys.h"
#include "ui/framework/progress_dialog.h"
#include "ui/framework/shell_open.h"
#include "ui/framework/show_help.h"
#include "ui/main_window/control_panel.h"
#include "ui/main_window/file_dialogs.h"
#include "ui/main_window/track_recording_view.h"
#include "ui/resource_images.h"
#include "ui/timeline/clip_manager.h"
#include "ui/timeline/mix_window.h"
#include "ui/timeline/timeline_geometry.h"

namespace sondel::ui {

namespace {

// The placement of a first start: 1100 × 720, centred on the primary screen.
WindowPlacement firstPlacement() {
    // Without a screen this stands as it is, at the origin.
    WindowPlacement placement{0, 0, 1100, 720, false};
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // A small screen cuts the size before centring. An area of 1920 × 1040 at the origin gives
        // the position 410, 160; one of 1024 × 700 gives a window of that size at 0, 0.
        placement.width = std::min(placement.width, area.width());
        placement.height = std::min(placement.height, area.height());
        placement.x = area.x() + std::max(0, (area.width() - placement.width) / 2);
        placement.y = area.y() + std::max(0, (area.height() - placement.height) / 2);
    }
    return placement;
}

// The pictures of the tool bar's buttons, by command.
QString toolBitmap(int command) {
    // A command without a picture of its own gets the launcher's.
    switch (command) {
        case command::kLoadClips: return QStringLiteral("bitmaps/LoadClipBitmap");
        case command::kLoadFromCd: return QStringLiteral("bitmaps/RipClipBitmap");
        case command::kRecordClip: return QStringLiteral("bitmaps/RecordClipBitmap");
        case command::kSaveAs: return QStringLiteral("bitmaps/SaveAsBitmap");
        case command::kOptions: return QStringLiteral("bitmaps/OptionsBitmap");
        case command::kHelpContents: return QStringLiteral("bitmaps/HelpBitmap");
        default: return QStringLiteral("bitmaps/ToolLauncherBitmap");
    }
}

// The same pattern by which ControlPanel looks up its buttons and displays.
QString controlName(int id) { return QStringLiteral("id%1").arg(id); }

constexpr int kClipManagerDockedWidth = 200;

}  // namespace

// The order of the steps matters. The central area creates the timeline and the panel, which the
// command objects and the connections need. queue_ gets two functions, one that asks for a drain
// and one that tells whether a modal dialog is open.
MainWindow::MainWindow()
    : history_(project_),
      prompts_(this),
      exportDialogs_(this),
      queue_(
          [this] {
              // The queued connection lets the drain start from the event loop after the present
              // handler has returned, not in the middle of it. With the window as context, the
              // call is dropped if the window is gone by then.
              QMetaObject::invokeMethod(
                  this, [this] { queue_.drain(); }, Qt::QueuedConnection);
          },
          [] { return QApplication::activeModalWidget() != nullptr; }) {
    setObjectName(QStringLiteral("SondelMainWindow"));
    setWindowTitle(kProductName);
    setWindowIcon(resourceIcon(QStringLiteral("icons/1")));
    setMinimumSize(kMinimumWindowWidth, kMinimumWindowHeight);
    setAcceptDrops(true);
    setMouseTracking(true);
    setCentralWidget(buildCentralArea());
    // Takes a reference to the timeline, so buildCentralArea must have run.
    commands_ = std::make_unique<MainCommands>(project_, history_, *timeline_, *this, prompts_);
    // Uses the changes() of commands_, so it is made second and attached to commands_ afterwards.
    transport_ =
        std::make_unique<TransportCommands>(project_, commands_->changes(), *timeline_, prompts_, notifier_, *this);
    commands_->attachTransport(transport_.get());
    buildMenus();
    buildToolBar();
    trackCountPart_ = new QLabel(this);
    clipCountPart_ = new QLabel(this);
    statusBar()->setObjectName(controlName(200));
    statusBar()->addWidget(trackCountPart_, 1);
    statusBar()->addWidget(clipCountPart_, 1);
    connectTimeline();
    // Reads the master volume from transport_, which therefore exists by now.
    connectPanel();
    buildClipManager();
    nameUnnamedControls(this);
    restoreViewSettings();
    // Installed on the application, the filter sees the events of all its objects, dialogs
    // included, so handleKey and handleWheel first check whose event it is.
    qApp->installEventFilter(this);
    restored_ = restoreWindowPlacement(firstPlacement());
    // Sets the normal size even for a window that will start maximised, so that leaving the
    // maximised state has a place to return to. showPlaced reads the maximised flag later.
    setGeometry(restored_.x, restored_.y, restored_.width, restored_.height);
    commands_->startUp();
    // The window's keys (Space, Home, End, Left, Right) work from the start, not in a track's name.
    timeline_->setFocus();
    // Runs once the event loop has been entered; with the window as context, the timer does
    // nothing after the window's end.
    QTimer::singleShot(100, this, [this] { queue_.run([this] { refreshAfterStart(); }); });
}

MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
    // The player and recorders end before the windows they report to.
    commands_->attachTransport(nullptr);
    // commands_ was handed a null pointer just before, so it is not left with the address of a
    // destroyed object.
    transport_.reset();
    // Cleared so that project_ has nobody to report to while the remaining members and child
    // widgets are destroyed.
    project_.listener = nullptr;
}

QWidget* MainWindow::buildCentralArea() {
    auto* area = new QWidget(this);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    timeline_ = new MixWindow(area);
    timeline_->setPrompts(&prompts_);
    trackBar_ = new QScrollBar(Qt::Vertical, area);
    trackBar_->setObjectName(controlName(90));
    timeBar_ = new QScrollBar(Qt::Horizontal, area);
    timeBar_->setObjectName(controlName(91));
    for (QScrollBar* bar : {trackBar_, timeBar_}) {
        // Only a starting range; setHorizontalBar and setVerticalBar replace it with the
        // timeline's values.
        bar->setRange(0, 100);
        bar->setFocusPolicy(Qt::NoFocus);
    }
    panel_ = new ControlPanel(area);
    dockArea_ = new QWidget(area);
    dockArea_->setFixedWidth(kClipManagerDockedWidth);
    (new QVBoxLayout(dockArea_))->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(timeline_, 0, 0);
    grid->addWidget(trackBar_, 0, 1);
    grid->addWidget(timeBar_, 1, 0);
    // The dock area stands beside both the timeline and the time bar, and the panel runs below all
    // three columns. The stretch on row 0 and column 0 gives spare room to the timeline alone.
    grid->addWidget(dockArea_, 0, 2, 2, 1);
    grid->addWidget(panel_, 2, 0, 1, 3);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(0, 1);
    return area;
}

void MainWindow::buildMenus() {
    for (const Menu& menu : mainMenus()) menuBar()->addMenu(buildMenu(menu, MenuKind::MenuBar, this));
}

// Serves the menu bar and both context menus. The kind is kept in the aboutToShow connection, so
// the states are worked out afresh whenever the menu opens.
QMenu* MainWindow::buildMenu(const Menu& menu, MenuKind kind, QWidget* parent) {
    auto* qmenu = new QMenu(QString::fromUtf8(menu.title), parent);
    for (const MenuItem& item : menu.items) {
        if (!item.caption) {
            qmenu->addSeparator();
            continue;
        }
        // The menu shows the caption's own shortcut text after its tab ("Ctrl+Plus" has no key sequence).
        const QString caption = QString::fromUtf8(item.caption);
        QAction* action = qmenu->addAction(caption);
        action->setObjectName(controlName(item.id));
        // prepareMenu reads the command back from here.
        action->setData(item.id);
        // Takes what follows the tab: "Name\tCtrl+T" gives Ctrl+T, and a caption without a tab
        // gives an empty sequence, so no shortcut.
        action->setShortcut(QKeySequence(caption.section('\t', 1)));
        // The key table acts on keys; the shortcut is only shown.
        action->setShortcutContext(Qt::WidgetShortcut);
        const int id = item.id;
        connect(action, &QAction::triggered, this, [this, id] { runCommand(id); });
    }
    connect(qmenu, &QMenu::aboutToShow, this, [this, qmenu, kind] { prepareMenu(qmenu, kind); });
    return qmenu;
}

void MainWindow::prepareMenu(QMenu* menu, MenuKind kind) {
    // Read once, so all items of one opening are judged by the same context.
    const MenuContext context = commands_->menuContext(kind);
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        const ItemState state = commands_->itemState(action->data().toInt(), context);
        action->setEnabled(state.enabled);
        // An item that still carries a tick stays checkable for this pass, so that the next line
        // can take the tick away. Qt also toggles a checkable item when it is chosen; the next
        // opening sets it from the state again.
        action->setCheckable(state.checked || action->isChecked());
        action->setChecked(state.checked);
        // A null caption means the item keeps its present text.
        if (state.caption) action->setText(QString::fromUtf8(state.caption));
    }
}

void MainWindow::buildToolBar() {
    toolBar_ = addToolBar(QStringLiteral("Tool Bar"));
    toolBar_->setObjectName(QStringLiteral("MainToolBar"));
    toolBar_->setMovable(false);
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolBar_->setIconSize(QSize(20, 20));
    for (const ToolButton& tool : toolButtons()) {
        QAction* action = toolBar_->addAction(resourceIcon(toolBitmap(tool.command)), QString::fromUtf8(tool.caption));
        // The tip may be empty, in which case the caption serves, but not null, since its first
        // character is read.
        action->setToolTip(QString::fromUtf8(*tool.tip ? tool.tip : tool.caption));
        // The prefix differs from that of the menu items, so the two actions of one command do not
        // share a name.
        action->setObjectName(QStringLiteral("tool%1").arg(tool.command));
        action->setData(tool.command);
        const int command = tool.command;
        connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
    }
    // Brings the buttons up to date when the bar appears; after that runCommand does it after each
    // command.
    connect(toolBar_, &QToolBar::visibilityChanged, this, &MainWindow::enableToolButtons);
}

// The settings the enabling rules read are read once for all the buttons.
void MainWindow::enableToolButtons() {
    const MenuContext context = commands_->menuContext(MenuKind::MenuBar);
    for (QAction* action : toolBar_->actions())
        action->setEnabled(commands_->itemState(action->data().toInt(), context).enabled);
}

// Scrolling goes both ways: the timeline tells the bars its position, and the bars tell the
// timeline where the user moved them. The two setters block the bars' signals, so the first way
// does not set off the second.
void MainWindow::connectTimeline() {
    MixWindow* t = timeline_;
    connect(t, &MixWindow::projectChanged, this, [this](Change change) { commands_->changed(change); });
    connect(t, &MixWindow::addTrackRequest, this, [this] { commands_->addTrackRequested(); });
    connect(t, &MixWindow::deleteClipRequest, this, [this](Clip* clip) { commands_->deleteClipRequested(*clip); });
    connect(t, &MixWindow::cursorMoved, this, [this] { commands_->cursorMoved(); });
    connect(t, &MixWindow::selectionChanged, this, [this] { commands_->selectionChanged(); });
    connect(t, &MixWindow::contextMenuRequested, this, &MainWindow::showTimelineContextMenu);
    // A right click on a clip selects it and is passed up: the timeline's menu opens there too.
    connect(t, &MixWindow::clipContextMenuRequested, this, &MainWindow::showTimelineContextMenu);
    connect(t, &MixWindow::horizontalBarChanged, this, &MainWindow::setHorizontalBar);
    connect(t, &MixWindow::verticalBarChanged, this, &MainWindow::setVerticalBar);
    connect(timeBar_, &QScrollBar::valueChanged, t, &MixWindow::horizontalScrolled);
    connect(trackBar_, &QScrollBar::valueChanged, t, &MixWindow::verticalScrolled);
}

void MainWindow::connectPanel() {
    connect(panel_, &ControlPanel::buttonCommand, this, &MainWindow::panelButton);
    QComboBox* mode = panel_->envelopeMode();
    // activated comes only from a choice by the user, so restoreViewSettings can set the index
    // without starting a command.
    connect(mode, &QComboBox::activated, this, [this](int index) { commands_->setEnvelopeMode(index); });
    LDBEdit* volume = panel_->masterVolume();
    // Set before the connection is made, so the starting level is not sent back to transport_ as a
    // change.
    volume->setLevel(transport_->masterVolume());
    connect(volume, &LDBEdit::changed, this, [this, volume] { transport_->setMasterVolume(volume->getLevel()); });
}

// The tool bar and the envelope choice start as the settings left them.
void MainWindow::restoreViewSettings() {
    showToolBar(SettingsStore::getBool(settings::kSection, settings::kShowMainToolbar, true));
    // Brings a stored number down to the two entries of the box: 0 is Volume, and another value,
    // say 5, counts as 1, Pan.
    const int envelope = SettingsStore::getInt(settings::kSection, settings::kEnvelope, 0) != 0 ? 1 : 0;
    panel_->envelopeMode()->setCurrentIndex(envelope);
}

// A held button calls holdCue twice, on going down and on coming up, with down telling which. A
// click carries neither code and runs as an ordinary command. An id without a command gives 0 and
// is ignored.
void MainWindow::panelButton(int id, int code) {
    const int command = buttonCommand(id);
    if (!command) return;
    if (code == kButtonDownCode || code == kButtonUpCode)
        queue_.run([this, command, down = code == kButtonDownCode] { commands_->holdCue(command, down); });
    else
        runCommand(command);
}

// The common way in for menus, tool buttons and clicked panel buttons. The command is captured by
// value because the queue may run it after this call has returned. The tool buttons are enabled
// afresh afterwards, as the command may have changed what is possible.
void MainWindow::runCommand(int command) {
    queue_.run([this, command] {
        commands_->execute(command);
        enableToolButtons();
    });
}

// The menu is built anew for each opening and popup returns at once, so it deletes itself on
// closing; otherwise the menus would gather under the window until its end.
void MainWindow::showTimelineContextMenu(QPoint globalPos) {
    QMenu* menu = buildMenu(timelineContextMenu(), MenuKind::Timeline, this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

// The clip manager, docked right of the timeline or floating, following the timeline's selection.
void MainWindow::buildClipManager() {
    // The clip manager needs the dock area, which buildCentralArea has made.
    clipManager_ = new ClipManager(*timeline_, this, dockArea_);
    connect(timeline_, &MixWindow::clipSelectionChanged, clipManager_, &ClipManager::showSelectedClip);
    connect(clipManager_, &ClipManager::clipMenuRequested, this, &MainWindow::showClipListMenu);
    clipManager_->create();
}

void MainWindow::showClipListMenu(QPoint globalPos) {
    // Told before the menu opens, because aboutToShow then asks commands_ for the state of the
    // items.
    commands_->setClipListRowSelected(clipManager_->rowSelected());
    QMenu* menu = buildMenu(clipContextMenu(), MenuKind::ClipList, this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

// Positions count from 0 to 100, and the last page has to end at 100: a page of 20 gives a highest
// position of 81, covering 81 to 100. A page above 101 leaves the range at 0.
void MainWindow::setHorizontalBar(int position, int page) {
    const QSignalBlocker blocker(timeBar_);
    timeBar_->setRange(0, std::max(0, 101 - page));
    timeBar_->setPageStep(page);
    // Set after the range, because Qt limits the value to the range in force.
    timeBar_->setValue(position);
}

// Works as setHorizontalBar does, for the tracks.
void MainWindow::setVerticalBar(int position, int page) {
    const QSignalBlocker blocker(trackBar_);
    trackBar_->setRange(0, std::max(0, 101 - page));
    trackBar_->setPageStep(page);
    trackBar_->setValue(position);
}

void MainWindow::refreshAfterStart() {
    timeline_->relayout(true);
    commands_->refresh();
}

// Keys reach the key table before the focused control, except those an edit box with the focus types
// or edits text with; the wheel over the timeline scrolls its rows unless the control under it has the
// focus.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // A result of true ends the event here, and the widget it was meant for never sees it.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) return handleKey(watched, event);
    if (event->type() == QEvent::Wheel) return handleWheel(watched, static_cast<QWheelEvent*>(event));
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::handleKey(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // Lets through events of objects that are no widgets, of other windows and of dialogs, and
    // leaves the keys to an open menu or list, which needs them itself.
    if (!widget || widget->window() != this || QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const int flags = keyFlagsOf(*key);
    // The low 16 bits hold the key; when they are 0 there is nothing to look up in the key table.
    if ((flags & 0xFFFF) == 0) return false;
    // Keys reach the window only when no job or dialog runs; the command they start may open one.
    const CommandQueue::Running running(queue_);
    // commands_ is told of a repeat and of an edit box's claim, and its answer decides whether the
    // key goes on to the focused control.
    if (event->type() == QEvent::KeyPress) return commands_->keyDown(flags, key->isAutoRepeat(), editBoxTakes(*key));
    // While a key is held, Qt sends releases marked as repeats between the presses. They are
    // passed over, so holding F7 does not count as letting go again and again.
    return !key->isAutoRepeat() && commands_->keyUp(flags);
}

// Asks for the focused widget, not the one the event was sent to. Both conditions must hold: a
// line edit has the focus, and the key is one it types or edits with.
bool MainWindow::editBoxTakes(const QKeyEvent& key) const {
    return qobject_cast<QLineEdit*>(QApplication::focusWidget()) && typesOrEditsText(key);
}

bool MainWindow::handleWheel(QObject* watched, QWheelEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // A control with the focus keeps the wheel for its own value.
    if (!widget || !timeline_->isAncestorOf(widget) || widget->hasFocus()) return false;
    // Qt counts in eighths of a degree, so a usual wheel notch is 120, positive when turned away
    // from the user.
    timeline_->wheel(event->angleDelta().y());
    return true;
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Without this acceptance Qt would not deliver the drop.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    std::vector<std::string> files;
    // Web addresses and other URLs that are not local are left out, and a drop with nothing else
    // ends below without a command.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
    event->acceptProposedAction();
    if (files.empty()) return;
    const QPoint inTimeline = timeline_->mapFrom(this, event->position().toPoint());
    // The position arrives in window coordinates and is mapped into the timeline first. A drop
    // beside the timeline, on the panel for instance, gets row -1.
    const int row = timeline_->rect().contains(inTimeline) ? rowAt(timeline_->layoutState(), inTimeline.y()) : -1;
    // The drop is finished first; the file loads from the main loop.
    queue_.post([this, files, row] { commands_->dropFiles(files, row); });
}

// Reached by wheel turns that no child widget used, so turning over other parts of the window
// scrolls the timeline as well.
void MainWindow::wheelEvent(QWheelEvent* event) {
    timeline_->wheel(event->angleDelta().y());
    event->accept();
}

// Moves over the window's bare parts arrive without a pressed button because the constructor turns
// on mouse tracking.
void MainWindow::mouseMoveEvent(QMouseEvent* event) {
    clearHotButton();
    QMainWindow::mouseMoveEvent(event);
}

std::string MainWindow::chooseOpenFile(const FileDialogRequest& request) { return openFileDialog(this, request); }

std::vector<std::string> MainWindow::chooseOpenFiles(const FileDialogRequest& request) {
    return openFilesDialog(this, request);
}

std::string MainWindow::chooseSaveFile(const FileDialogRequest& request) { return saveFileDialog(this, request); }

bool MainWindow::editText(const std::string& prompt, std::string& text) { return editTextInDialog(this, prompt, text); }

int MainWindow::runJob(const std::string& title, const std::function<int(Progress&)>& job) {
    // The name keeps the object alive until the function returns, and with it the queue's running
    // state for the whole job. A nameless temporary would end on this line.
    const CommandQueue::Running running(queue_);
    return runWithProgress(QString::fromStdString(title), job, this);
}

void MainWindow::showDisplays(const WindowDisplays& displays) {
    setWindowTitle(QString::fromStdString(displays.title));
    trackCountPart_->setText(QString::fromStdString(displays.trackCount));
    clipCountPart_->setText(QString::fromStdString(displays.clipCount));
    // The pairs refer to the strings in displays without copying them, which holds because they
    // are used only within this call.
    const std::pair<int, const std::string&> texts[] = {{control::kPositionDisplay, displays.position},
                                                        {control::kSelectionStartDisplay, displays.selectionStart},
                                                        {control::kSelectionEndDisplay, displays.selectionEnd},
                                                        {control::kSelectionLengthDisplay, displays.selectionLength},
                                                        {control::kFileLengthDisplay, displays.fileLength}};
    // display must find a label for each of these ids, so an id added here needs a display in
    // ControlPanel too.
    for (const auto& [id, text] : texts) panel_->display(id)->setText(QString::fromStdString(text));
    clipManager_->refill();
    // The bars' state is fetched here as well, besides the timeline's own signals, so a refresh
    // leaves them right in either case.
    const ScrollBarState time = timeline_->horizontalBar();
    setHorizontalBar(time.position, time.page);
    const ScrollBarState tracks = timeline_->verticalBar();
    setVerticalBar(tracks.position, tracks.page);
}

void MainWindow::showToolBar(bool shown) { toolBar_->setVisible(shown); }

// Qt stacks override cursors, so each call with true needs one with false to bring the old cursor
// back.
void MainWindow::setWaitCursor(bool on) {
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void MainWindow::openHelp(const std::string& topic) { showHelp(QString::fromStdString(topic)); }

void MainWindow::openWebPage(const std::string& address) { openWithShell(QString::fromStdString(address)); }

bool MainWindow::chooseRecordInput(RecordInput& input) { return chooseRecordInputInDialog(this, input); }

// The qualifier is needed: the bare name would find this member, which takes no argument.
bool MainWindow::showOptions() { return ui::showOptions(this); }

void MainWindow::showClipManager(bool shown) { clipManager_->setShown(shown); }

bool MainWindow::loadCdTrack(ClipAudio& audio, std::string& name) {
    return loadCdTrackInDialog(this, prompts_, audio, name);
}

// playPressed sets only the look of the play button and playing only its picture, so the two can
// differ.
void MainWindow::showTransport(bool playPressed, bool scrubPressed, bool playing) {
    IconButton* play = panel_->button(control::kPlayButton);
    play->setPressedLook(playPressed);
    play->setIcon(resourceIcon(playing ? QStringLiteral("bitmaps/7") : QStringLiteral("bitmaps/PlayBitmap")));
    panel_->button(control::kScrubButton)->setPressedLook(scrubPressed);
    if (playing) panel_->button(control::kStopButton)->setIcon(resourceIcon(QStringLiteral("bitmaps/StopBitmap")));
}

void MainWindow::showLevels(const Levels& levels) { panel_->meter()->setLevels(levelBytes(levels)); }

void MainWindow::refreshPosition() { commands_->refresh(); }

RecorderListener* MainWindow::recorderListener(int track) {
    if (track < 0) return nullptr;
    // Fills up to the wanted track: with one view present, a request for track 3 makes the views
    // 1, 2 and 3. The size before the insertion is the new view's track, so index and track stay
    // equal. The views are held by pointer, so addresses given out earlier survive the growth of
    // the vector.
    while (recordingViews_.size() <= static_cast<size_t>(track))
        recordingViews_.push_back(
            std::make_unique<TrackRecordingView>(*timeline_, static_cast<int>(recordingViews_.size())));
    return recordingViews_[static_cast<size_t>(track)].get();
}

void MainWindow::closeWindow() {
    // Set before close(), which calls closeEvent at once and has to find the agreement there.
    closeAgreed_ = true;
    close();
}

// The sender is answered once the command line waits here; it is handled from the main loop.
void MainWindow::deliverArguments(std::vector<std::string> arguments) {
    // Looked at first, as the next line moves the arguments away.
    if (arguments.size() == 1) bringToFront();
    queue_.post([this, arguments = std::move(arguments)] { commands_->handleArguments(arguments); });
}

// Hands the arguments to run, where deliverArguments uses post to leave its sender free first.
void MainWindow::handleArguments(const std::vector<std::string>& arguments) {
    queue_.run([this, arguments] { commands_->handleArguments(arguments); });
}

void MainWindow::closeWithoutQuestions() {
    // closeWindow sets closeAgreed_, which skips the question; a running recording is still
    // stopped in mayClose.
    queue_.run([this] { closeWindow(); });
}

// While a job runs, the first close is refused and a later one posted. That one asks through
// mayClose and, if agreed, calls closeWindow, which comes back here with closeAgreed_ set and goes
// through to the end.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (!closeAgreed_ && !queue_.idle()) {
        // The close box while a job or dialog runs: asked once that has ended.
        queue_.post([this] {
            if (mayClose()) closeWindow();
        });
        return event->ignore();
    }
    if (!mayClose()) return event->ignore();
    // Saved only when the window really closes, so a refused close leaves the stored placement as
    // it was.
    saveWindowPlacement(placement());
    event->accept();
}

// Finishes a running recording as Stop does, then asks as Exit does unless closing was agreed.
bool MainWindow::mayClose() {
    // Held while commands_ may be asking the user.
    const CommandQueue::Running running(queue_);
    // Comes before the question, so the recording has ended even if the user then decides to stay.
    if (transport_->recording()) transport_->stop();
    return closeAgreed_ || commands_->mayClose();
}

// Works with the modal dialog test that the constructor gave to queue_.
bool MainWindow::event(QEvent* event) {
    // A dialog that a control opened has closed: what waited for it runs now.
    if (event->type() == QEvent::WindowUnblocked) queue_.wake();
    return QMainWindow::event(event);
}

void MainWindow::showPlaced() {
    if (restored_.maximized)
        showMaximized();
    else
        show();
}

WindowPlacement MainWindow::placement() const {
    // A maximised or minimised window reports its normal size, so both that and the maximised flag
    // are stored. geometry() leaves out the frame, which matches the setGeometry in the
    // constructor.
    const QRect normal = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    return {normal.x(), normal.y(), normal.width(), normal.height(), isMaximized()};
}

void MainWindow::bringToFront() {
    // Restoring from the minimised state keeps the maximised one.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

}  // namespace sondel::ui
