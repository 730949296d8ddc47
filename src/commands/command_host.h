// What the main window's commands need from the window itself: its dialogs, its progress dialog and its
// displays. The Qt main window implements it; controller tests implement it with a recording fake.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "import/open_file_filters.h"
#include "project/project.h"

namespace sondel {

class ExportDialogHost;
class Progress;

struct FileDialogRequest {
    std::string title;
    std::vector<FileFilter> filters;  // in order, the first preselected
    std::string defaultExtension;     // appended to a typed name without extension, without the "."
    std::string folder;               // the folder the dialog starts in (its nearest existing parent)
};

// Everything the window shows of its state, as ready texts.
struct WindowDisplays {
    std::string title;       // the window's title
    std::string trackCount;  // the status bar's first field
    std::string clipCount;   // the status bar's second field
    std::string position;    // the displays of the same names in sondel::control
    std::string selectionStart;
    std::string selectionEnd;
    std::string selectionLength;
    std::string fileLength;
    bool operator==(const WindowDisplays&) const = default;
};

class CommandHost {
public:
    virtual ~CommandHost() = default;

    // The open dialog for one existing file; the chosen path, or empty when cancelled.
    virtual std::string chooseOpenFile(const FileDialogRequest& request) = 0;
    // The open dialog with multiple selection; the chosen paths in order, or none when cancelled.
    virtual std::vector<std::string> chooseOpenFiles(const FileDialogRequest& request) = 0;
    // The save dialog (asks before overwriting); the chosen path, or empty when cancelled.
    virtual std::string chooseSaveFile(const FileDialogRequest& request) = 0;
    // The text dialog "LTextEditDlg": prompt above an edit pre-filled with text; true on OK with text
    // holding what was typed.
    virtual bool editText(const std::string& prompt, std::string& text) = 0;
    // Runs job inside the modal progress dialog of the given title and returns the job's result.
    virtual int runJob(const std::string& title, const std::function<int(Progress&)>& job) = 0;
    // The settings dialogs of the export formats, shown before a mixdown.
    virtual ExportDialogHost& exportDialogs() = 0;

    // Shows the texts in the title, the status bar and the time displays, and sets both scroll bars
    // from the timeline's view.
    virtual void showDisplays(const WindowDisplays& displays) = 0;
    // Shows or hides the tool bar and lays the window out again.
    virtual void showToolBar(bool shown) = 0;
    // Shows or hides the clip manager window (it stores "Visible" itself).
    virtual void showClipManager(bool shown) = 0;
    // The wait cursor over the window while on is true.
    virtual void setWaitCursor(bool on) = 0;
    // Opens resources/help/<topic>.html beside the program in the browser.
    virtual void openHelp(const std::string& topic) = 0;
    // Opens a web address in the browser.
    virtual void openWebPage(const std::string& address) = 0;
    // Closes and destroys the window without asking anything more (closing has been agreed).
    virtual void closeWindow() = 0;
    // The "Recording Options" dialog showing input; true on OK with input holding the chosen device and line.
    virtual bool chooseRecordInput(RecordInput& input) = 0;
    // The Options sheet "Settings"; true when it was closed with OK (its pages stored their values).
    virtual bool showOptions() = 0;
    // The "Load CD Track(s)" dialog; true when a track was extracted into audio, with the clip's name.
    virtual bool loadCdTrack(ClipAudio& audio, std::string& name) = 0;
};

}  // namespace sondel
