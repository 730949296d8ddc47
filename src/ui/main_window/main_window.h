// The main window: menus, tool bar, the timeline with its scroll bars, the control strip and the status
// bar, over the one project, its undo history and the command controller that every menu item, button,
// key and drop ends in.
#pragma once

#include <QMainWindow>
#include <memory>

#include "commands/command_host.h"
#include "commands/command_queue.h"
#include "commands/main_commands.h"
#include "commands/menu_tables.h"
#include "commands/start_up.h"
#include "commands/transport_commands.h"
#include "commands/window_placement.h"
#include "project/project.h"
#include "project/undo_history.h"
#include "ui/dialogs/export_dialogs.h"
#include "ui/framework/qt_prompts.h"
#include "ui/framework/qt_ui_notifier.h"

class QLabel;
class QMenu;
class QScrollBar;
class QToolBar;

namespace sondel::ui {

class ClipManager;
class ControlPanel;
class MixWindow;
class TrackRecordingView;

class MainWindow : public QMainWindow, public CommandHost, public ArgumentReceiver, public TransportView {
    Q_OBJECT
public:
    MainWindow();
    ~MainWindow() override;

    // Shows the window at its restored placement, maximised when it was.
    void showPlaced();
    // The window's own command line (argument 0 is the program).
    void handleArguments(const std::vector<std::string>& arguments);

    MainCommands& commands() { return *commands_; }
    Project& project() { return project_; }
    MixWindow& timeline() { return *timeline_; }
    ControlPanel& controlPanel() { return *panel_; }
    TransportCommands& transport() { return *transport_; }
    ClipManager& clipManager() { return *clipManager_; }

    // CommandHost
    std::string chooseOpenFile(const FileDialogRequest& request) override;
    std::vector<std::string> chooseOpenFiles(const FileDialogRequest& request) override;
    std::string chooseSaveFile(const FileDialogRequest& request) override;
    bool editText(const std::string& prompt, std::string& text) override;
    int runJob(const std::string& title, const std::function<int(Progress&)>& job) override;
    ExportDialogHost& exportDialogs() override { return exportDialogs_; }
    void showDisplays(const WindowDisplays& displays) override;
    void showToolBar(bool shown) override;
    void setWaitCursor(bool on) override;
    void openHelp(const std::string& topic) override;
    void openWebPage(const std::string& address) override;
    void closeWindow() override;
    bool chooseRecordInput(RecordInput& input) override;
    bool showOptions() override;
    void showClipManager(bool shown) override;
    bool loadCdTrack(ClipAudio& audio, std::string& name) override;

    // TransportView
    void showTransport(bool playPressed, bool scrubPressed, bool playing) override;
    void showLevels(const Levels& levels) override;
    void refreshPosition() override;
    RecorderListener* recorderListener(int track) override;

    // ArgumentReceiver
    void deliverArguments(std::vector<std::string> arguments) override;
    void closeWithoutQuestions() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void buildMenus();
    QMenu* buildMenu(const Menu& menu, MenuKind kind, QWidget* parent);
    void prepareMenu(QMenu* menu, MenuKind kind);
    void buildToolBar();
    void enableToolButtons();
    QWidget* buildCentralArea();
    void connectTimeline();
    void connectPanel();
    void restoreViewSettings();
    void showTimelineContextMenu(QPoint globalPos);
    void buildClipManager();
    void showClipListMenu(QPoint globalPos);
    void runCommand(int command);
    void panelButton(int id, int code);
    bool handleKey(QObject* watched, QEvent* event);
    // An edit box has the focus and types or edits text with the key.
    bool editBoxTakes(const QKeyEvent& key) const;
    bool handleWheel(QObject* watched, QWheelEvent* event);
    void setHorizontalBar(int position, int page);
    void setVerticalBar(int position, int page);
    void refreshAfterStart();
    WindowPlacement placement() const;
    void bringToFront();
    bool mayClose();

    Project project_;
    UndoHistory history_;
    QtPrompts prompts_;
    QtExportDialogs exportDialogs_;
    MixWindow* timeline_ = nullptr;
    ControlPanel* panel_ = nullptr;
    QWidget* dockArea_ = nullptr;  // holds the docked clip manager
    ClipManager* clipManager_ = nullptr;
    QScrollBar* trackBar_ = nullptr;  // 90
    QScrollBar* timeBar_ = nullptr;   // 91
    QToolBar* toolBar_ = nullptr;
    QLabel* trackCountPart_ = nullptr;
    QLabel* clipCountPart_ = nullptr;
    std::unique_ptr<MainCommands> commands_;
    QtUiNotifier notifier_;
    std::unique_ptr<TransportCommands> transport_;
    std::vector<std::unique_ptr<TrackRecordingView>> recordingViews_;
    WindowPlacement restored_;
    bool closeAgreed_ = false;
    // Every change of the project from a menu, key, button, drop, timer or forwarded command line runs
    // through it, so that none runs inside a job's pump or a dialog.
    CommandQueue queue_;
};

}  // namespace sondel::ui
