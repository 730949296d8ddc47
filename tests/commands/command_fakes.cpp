#include "command_fakes.h"

#include <tuple>

#include "shell/progress.h"

namespace sondel::test {

// Drops the selection and takes both counts afresh from the project, but the marks of modified
// clips stay.
void FakeTimeline::rebuildWindows(Project& project) {
    ++rebuilds;
    selectedClip_ = nullptr;
    headers = project.trackCount();
    clipWindows = project.clipCount();
}

void FakeTimeline::setSourceModified(Clip& clip, bool flag) {
    if (flag)
        edited_.insert(&clip);
    else
        edited_.erase(&clip);
}

// Compares only the address and leaves the selection as it is. The mark must go, or a later clip
// at the same address would inherit it.
void FakeTimeline::clipRemoved(Clip& clip) {
    --clipWindows;
    edited_.erase(&clip);
    if (selectedClip_ == &clip) ++removedWhileSelected;
}

namespace {

// An empty queue gives a value-initialised T: an empty path or list, which reads as Cancel.
// Callers for which that value would not mean Cancel test the queue themselves.
template <typename T>
T next(std::deque<T>& queue) {
    if (queue.empty()) return {};
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
}

}  // namespace

std::string FakeHost::chooseOpenFile(const FileDialogRequest& request) {
    requests.push_back(request);
    return next(openFiles);
}

std::vector<std::string> FakeHost::chooseOpenFiles(const FileDialogRequest& request) {
    requests.push_back(request);
    return next(openFileLists);
}

std::string FakeHost::chooseSaveFile(const FileDialogRequest& request) {
    requests.push_back(request);
    return next(savePaths);
}

bool FakeHost::editText(const std::string& prompt, std::string& text) {
    textPrompts.push_back(prompt);
    textsShown.push_back(text);
    // On Cancel the caller's text stays unchanged.
    if (typedTexts.empty()) return false;
    text = next(typedTexts);
    return true;
}

bool FakeHost::loadCdTrack(ClipAudio& audio, std::string& name) {
    if (cdTracks.empty()) return false;
    std::tie(audio, name) = next(cdTracks);
    return true;
}

bool FakeHost::chooseRecordInput(RecordInput& input) {
    recordInputsShown.push_back(input);
    if (recordInputs.empty()) return false;
    input = next(recordInputs);
    return true;
}

// Runs the job at once on the calling thread, so it has finished when this returns, and passes on
// its result.
int FakeHost::runJob(const std::string& title, const std::function<int(Progress&)>& job) {
    jobs.push_back(title);
    RecordingProgress progress;
    return job(progress);
}

PromptAnswer ScriptedPrompts::askYesNoCancel(const std::string& text, const std::string& title) {
    shown.push_back({text, title, PromptIcon::Question});
    return answers.empty() ? PromptAnswer::Yes : next(answers);
}

bool ScriptedPrompts::askWithCheck(const std::string& text, const std::string& title, const std::string& checkText,
                                   bool& checked) {
    shown.push_back({text, title, PromptIcon::Question});
    checkTexts.push_back(checkText);
    if (checkAnswers.empty()) return true;
    const CheckAnswer answer = next(checkAnswers);
    // The caller's check box state changes only when the script has an answer.
    checked = answer.checked;
    return answer.yes;
}

}  // namespace sondel::test
