// The main window's commands as one controller: every menu item, button and key ends in execute(), the
// menus ask it what is enabled, and the timeline's messages land in its handlers. It owns no window; the
// window owns the project, the history and the timeline and implements CommandHost.
#pragma once

#include <string>
#include <vector>

#include "commands/command_context.h"
#include "commands/edit_commands.h"
#include "commands/menu_state.h"
#include "commands/project_changes.h"
#include "commands/project_commands.h"
#include "commands/transport_commands.h"

namespace sondel {

inline constexpr const char* kClipManagerSection = "ClipManagerWin";
inline constexpr const char* kClipManagerVisible = "Visible";

struct ItemState {
    bool enabled = false;
    bool checked = false;
    const char* caption = nullptr;  // a caption that replaces the table's, or null
};

class MainCommands {
public:
    MainCommands(Project& project, UndoHistory& history, TimelineControl& timeline, CommandHost& host,
                 Prompts& prompts);

    // The new project of six tracks and the start-up snapshot.
    void startUp();
    // Shows the title, status bar and displays again (also the start-up timer's refresh).
    void refresh() { context_.refresh(); }

    // Runs an enabled command; false when the command is disabled (or unknown) and nothing happened.
    bool execute(int id);
    // True when the command has an action in this build.
    bool handles(int id) const;
    MenuContext menuContext(MenuKind menu) const;
    ItemState itemState(int id, const MenuContext& context) const;
    bool isEnabled(int command) const { return itemState(command, menuContext(MenuKind::MenuBar)).enabled; }

    // The key handler: true when the key was taken. editBoxTakesKey: an edit box has the focus and
    // types or edits text with the key.
    bool keyDown(int key, bool autoRepeat, bool editBoxTakesKey);
    bool keyUp(int key);

    // The transport of the window: its commands are enabled once it is attached, and changes of the
    // project are heard from then on.
    void attachTransport(TransportCommands* transport);
    // The one path of every change of the project; the transport places its recordings through it.
    ProjectChanges& changes() { return changes_; }
    // A held Rewind or Fast Forward button (4008, 4009) went down or came up.
    void holdCue(int id, bool down);

    // The envelope combo box: 0 "Volume", 1 "Pan".
    void setEnvelopeMode(int mode);

    void handleArguments(const std::vector<std::string>& arguments) { files_.handleArguments(arguments); }
    void dropFiles(const std::vector<std::string>& files, int trackUnderDrop) {
        files_.dropFiles(files, trackUnderDrop);
    }
    // The close box: true when the window may close.
    bool mayClose() { return files_.mayClose(); }

    // Messages of the timeline and the track headers: a change a control or gesture has made.
    void changed(Change change) { changes_.changed(change); }
    void addTrackRequested();
    void deleteClipRequested(const Clip& clip) { edits_.deleteClip(clip); }
    // The cursor moved (while playing, playback starts again there) or the selection changed.
    void cursorMoved();
    void selectionChanged() { context_.refresh(); }
    // Whether a row of the clip manager's list is selected: its context menu's clip items need one.
    void setClipListRowSelected(bool selected) { clipListRowSelected_ = selected; }

private:
    struct Handler {
        int command;
        void (*run)(MainCommands&);
        bool needsTransport = false;
    };
    static const std::vector<Handler>& handlers();
    static const Handler* find(int id);

    void toggleToolBar();
    void toggleClipManager();
    // The Options sheet; a changed working folder closes the program, as Exit does.
    void options();
    void openPage(int id);
    // The menu's Rewind and Fast Forward: one press and release of the held button.
    void cueStep(int id);
    void setRecordingDevice();

    CommandContext context_;
    ProjectChanges changes_;
    ProjectCommands files_;
    EditCommands edits_;
    TransportCommands* transport_ = nullptr;
    int heldKey_ = 0;  // the virtual key whose press holds Rewind or Fast Forward, or 0
    bool clipListRowSelected_ = false;
};

// The address a Help menu page item opens.
std::string helpPageAddress(int id);

}  // namespace sondel
