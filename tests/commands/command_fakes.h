// Plain stand-ins for the main window in the command tests: a timeline that keeps its editing state and
// records its view operations, a host that answers its dialogs from queues and runs jobs, and prompts
// that answer from a script.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "commands/command_host.h"
#include "commands/timeline_control.h"
#include "export/stored_settings_host.h"
#include "recording_hosts.h"

namespace sondel::test {

class FakeTimeline : public TimelineControl, public ProjectListener {
public:
    int32_t cursor() const override { return cursor_; }
    void setCursor(int32_t ms) override { cursor_ = ms; }
    int32_t selectionStart() const override { return selectionStart_; }
    int32_t selectionEnd() const override { return selectionEnd_; }
    void setSelection(int32_t start, int32_t end) override {
        selectionStart_ = start;
        selectionEnd_ = end;
    }
    int32_t mixLength() const override { return mixLength_; }
    void setMixLength(int32_t ms) override { mixLength_ = ms; }
    int selectedTrack() const override { return selectedTrack_; }
    void selectTrack(int index) override { selectedTrack_ = index; }
    Clip* selectedClip() const override { return selectedClip_; }
    void selectClip(Clip* clip, bool) override { selectedClip_ = clip; }
    void selectAllClips() override { ++allSelected; }
    void selectAllClipsOfTrack(int index) override { tracksSelected.push_back(index); }
    int hoverPointIndex() const override { return hoverPoint; }
    void zoom(ZoomCommand command) override { zooms.push_back(command); }
    void rebuildWindows(Project& project) override;
    void relayout(bool) override { ++relayouts; }
    void repaintClips() override { ++clipRepaints; }
    void scrollToLastTrack() override { ++scrolledToEnd; }
    void setSourceModified(Clip& clip, bool flag) override;
    bool sourceModified(const Clip& clip) const override { return edited_.count(&clip) > 0; }
    void refreshTrack(int index) override { refreshedTracks.push_back(index); }
    void openEffectChain(int index) override { effectChainsOpened.push_back(index); }

    void trackAdded(Track&) override { ++headers; }
    void trackRemoved(int) override { --headers; }
    void clipInserted(Clip&, bool) override { ++clipWindows; }
    // A clip window that goes while it is the selected one leaves the timeline pointing at freed memory.
    void clipRemoved(Clip& clip) override;

    int hoverPoint = -1;
    int headers = 0, clipWindows = 0;
    int allSelected = 0, relayouts = 0, clipRepaints = 0, scrolledToEnd = 0, rebuilds = 0;
    int removedWhileSelected = 0;
    std::vector<int> tracksSelected;
    std::vector<int> refreshedTracks, effectChainsOpened;
    std::vector<ZoomCommand> zooms;

private:
    int32_t cursor_ = 0, selectionStart_ = 0, selectionEnd_ = 0, mixLength_ = 5000;
    int selectedTrack_ = 0;
    Clip* selectedClip_ = nullptr;
    std::set<const Clip*> edited_;
};

class FakeHost : public CommandHost {
public:
    explicit FakeHost(Prompts& prompts) : exportHost_(prompts) {}

    std::string chooseOpenFile(const FileDialogRequest& request) override;
    std::vector<std::string> chooseOpenFiles(const FileDialogRequest& request) override;
    std::string chooseSaveFile(const FileDialogRequest& request) override;
    bool editText(const std::string& prompt, std::string& text) override;
    int runJob(const std::string& title, const std::function<int(Progress&)>& job) override;
    ExportDialogHost& exportDialogs() override { return exportHost_; }
    void showDisplays(const WindowDisplays& shown) override { displays.push_back(shown); }
    void showToolBar(bool shown) override { toolBar.push_back(shown); }
    void showClipManager(bool shown) override { clipManager.push_back(shown); }
    void setWaitCursor(bool on) override { waitCursor.push_back(on); }
    void openHelp(const std::string& topic) override { opened.push_back("help:" + topic); }
    void openWebPage(const std::string& address) override { opened.push_back(address); }
    void closeWindow() override { ++closed; }
    bool chooseRecordInput(RecordInput& input) override;
    // The Options sheet: the user's actions on it, then whether OK closed it; none answers Cancel.
    bool showOptions() override { return optionsSheet ? optionsSheet() : false; }
    bool loadCdTrack(ClipAudio& audio, std::string& name) override;

    // What the dialogs answer, in turn; an empty queue answers Cancel.
    std::deque<std::string> openFiles, savePaths;
    std::deque<std::vector<std::string>> openFileLists;
    std::deque<std::string> typedTexts;
    std::deque<RecordInput> recordInputs;  // the Recording Options dialog's answers
    std::vector<RecordInput> recordInputsShown;
    std::function<bool()> optionsSheet;
    std::deque<std::pair<ClipAudio, std::string>> cdTracks;  // the Load CD dialog's answers

    std::vector<FileDialogRequest> requests;  // every file dialog shown
    std::vector<std::string> textPrompts, textsShown;
    std::vector<std::string> jobs;  // titles of the progress dialogs
    std::vector<WindowDisplays> displays;
    std::vector<bool> toolBar, clipManager, waitCursor;
    std::vector<std::string> opened;
    int closed = 0;

private:
    StoredSettingsHost exportHost_;
};

// Prompts that answer from a script: the three-way answers of askYesNoCancel and, for askWithCheck, the
// answer and the state the user leaves the check box in. An empty script answers Yes and leaves it alone.
class ScriptedPrompts : public RecordingPrompts {
public:
    PromptAnswer askYesNoCancel(const std::string& text, const std::string& title) override;
    bool askWithCheck(const std::string& text, const std::string& title, const std::string& checkText,
                      bool& checked) override;

    std::deque<PromptAnswer> answers;
    struct CheckAnswer {
        bool yes;
        bool checked;
    };
    std::deque<CheckAnswer> checkAnswers;
    std::vector<std::string> checkTexts;
};

}  // namespace sondel::test
