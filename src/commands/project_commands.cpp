/*
 * Replaces, saves and fills the current project. Open, the command line and dropped files meet in
 * openFile, which sends a project file to openProject and other files to loadClip. Adding a clip
 * goes through ProjectChanges, which looks after the modified mark and the snapshot; replacing the
 * project does not, so those functions clear the mark and restart the history themselves.
 * closeProject asks nothing, so savePrompt has to come before it.
 */
#include "commands/project_commands.h"

#include <filesystem>

#include "commands/argument_block.h"
#include "commands/load_clip_from_file.h"
#include "commands/new_track.h"
#include "export/save_file_types.h"
#include "mix/mixdown.h"
#include "project/project_file.h"
#include "shell/counted_prompts.h"
#include "shell/folders.h"
#include "shell/product.h"
#include "shell/progress.h"
#include "shell/settings_store.h"
#include "shell/text_limits.h"

namespace sondel {

namespace {

constexpr const char* kLoadingTrack = "Loading Track";

// The folder a file dialog starts in: the one stored under the setting while it exists, else the
// music folder.
std::string startFolder(const char* setting) {
    const std::string stored = SettingsStore::getString(settings::kSection, setting, "");
    std::error_code ec;
    // With the error code, a stored folder that is gone or cannot be examined leads to the music
    // folder instead of an exception.
    return !stored.empty() && std::filesystem::is_directory(stored, ec) ? stored : musicFolder();
}

void rememberFolder(const char* setting, const std::string& chosen) {
    SettingsStore::setString(settings::kSection, setting, std::filesystem::path(chosen).parent_path().string());
}

FileDialogRequest saveDialogRequest() {
    FileDialogRequest request{kSaveDialogTitle, {}, kSaveDefaultExtension, startFolder(settings::kSaveDir)};
    for (const SaveFileType& type : kSaveFileTypes) request.filters.push_back({type.description, type.patterns});
    return request;
}

}  // namespace

// Expects an emptied project, since the tracks are appended to whatever is there. It leaves the
// history alone; close starts that afterwards.
void ProjectCommands::newProjectState() {
    for (int i = 0; i < kNewProjectTracks; ++i) addTrackWithPreferredDevice(c_.project);
    c_.project.modified = false;
    c_.timeline.relayout(true);
    c_.refresh();
}

bool ProjectCommands::savePrompt() {
    if (!c_.project.modified) return true;
    switch (c_.prompts.askYesNoCancel(kSavePromptText, kProductName)) {
        // A save that fails or is cancelled returns false, so the caller stops just as it does for
        // Cancel and the changes are kept.
        case PromptAnswer::Yes: return save();
        case PromptAnswer::No: return true;
        case PromptAnswer::Cancel: return false;
    }
    return false;
}

void ProjectCommands::closeProject() {
    // The timeline lets go of the selected clip before the project that holds it is emptied.
    c_.timeline.selectClip(nullptr, false);
    c_.timeline.setSelection(0, 0);
    c_.timeline.setCursor(0);
    c_.project.clear();
    c_.timeline.rebuildWindows(c_.project);
    c_.timeline.setMixLength(kNewMixLength);
    // A new timeline is shown whole, so that a project loaded into it is shown whole too.
    c_.timeline.zoom(ZoomCommand::FullHorizontally);
    c_.project.modified = false;
}

void ProjectCommands::open() {
    const std::string path = c_.host.chooseOpenFile(
        {kOpenFileTitle, openFileFilters(true), kOpenFileDefaultExtension, startFolder(settings::kOpenDir)});
    // An empty path means that no file was chosen, and the remembered folder stays as it was.
    if (path.empty()) return;
    rememberFolder(settings::kOpenDir, path);
    openFile(path);
}

void ProjectCommands::openFile(const std::string& path) {
    if (isProjectFile(path))
        openProject(path);
    else
        loadClip(path);
}

void ProjectCommands::openProject(const std::string& path) {
    if (!savePrompt()) return;
    // Loaded aside first: a file that fails to load leaves the current project as it was.
    Project loaded;
    const int result = c_.host.runJob(
        kLoadingProject, [&](Progress& progress) { return loadProject(loaded, path, progress, c_.prompts); });
    if (result != kJobDone) return;
    closeProject();
    c_.project.tracks = std::move(loaded.tracks);
    c_.project.clips = std::move(loaded.clips);
    c_.project.path = path;
    c_.project.modified = false;
    // closeProject keeps the selected row, which may lie beyond the end of a shorter project: with
    // row 5 selected and 4 tracks opened, 5 >= 4 selects row 0. The test needs the new tracks in
    // place.
    if (c_.timeline.selectedTrack() >= c_.project.trackCount()) c_.timeline.selectTrack(0);
    c_.timeline.rebuildWindows(c_.project);
    // The rows of the opened project are fitted to the window, as at start-up.
    c_.timeline.relayout(true);
    startHistory();
    c_.refresh();
}

void ProjectCommands::close() {
    if (!savePrompt()) return;
    closeProject();
    newProjectState();
    startHistory();
}

// Undo and Redo step only through the document now shown, from the state it started in.
void ProjectCommands::startHistory() {
    c_.history.clear();
    // Taken after the clearing, so that Undo has the document's first state to return to.
    c_.history.takeSnapshot();
}

// The extension alone picks between saving and mixing down. The job's result is handed back, and
// the callers update the path and the modified mark.
int ProjectCommands::saveTo(const std::string& path) {
    return c_.host.runJob(kSavingProject, [&](Progress& progress) {
        if (isProjectFile(path)) return saveProject(c_.project, path, progress, c_.prompts);
        return mixdown(c_.project, path, c_.host.exportDialogs(), progress, c_.prompts);
    });
}

bool ProjectCommands::save() {
    if (c_.project.path.empty()) return saveAs();
    // On failure the modified mark stays set, so the changes are still asked about later.
    if (saveTo(c_.project.path) != kJobDone) return false;
    c_.project.modified = false;
    c_.refresh();
    return true;
}

bool ProjectCommands::saveAs() {
    const std::string path = c_.host.chooseSaveFile(saveDialogRequest());
    if (path.empty() || saveTo(path) != kJobDone) return false;
    rememberFolder(settings::kSaveDir, path);
    // Only a project file becomes the current document. A mixdown to a sound file leaves the path
    // and the modified mark alone.
    if (isProjectFile(path)) {
        c_.project.path = path;
        c_.project.modified = false;
        c_.refresh();
    }
    return true;
}

bool ProjectCommands::mayClose() { return savePrompt(); }

void ProjectCommands::exit() {
    if (mayClose()) c_.host.closeWindow();
}

// Each file is loaded as a change of its own, with its own snapshot. A file that fails does not
// stop the others while the project still has room for a clip.
void ProjectCommands::loadClips() {
    const std::vector<std::string> paths = c_.host.chooseOpenFiles(
        {kLocateSoundClipTitle, openFileFilters(false), kOpenFileDefaultExtension, startFolder(settings::kOpenDir)});
    if (!paths.empty()) rememberFolder(settings::kOpenDir, paths.front());
    // Once the project is full, one message is enough.
    for (const std::string& path : paths)
        if (!loadClip(path) && !fileHoldsAnotherClip(c_.project)) break;
}

void ProjectCommands::loadFromCd() {
    ClipAudio audio;
    std::string name;
    // Leaves before apply, so without a track nothing is marked or recorded.
    if (!c_.host.loadCdTrack(audio, name)) return;
    changes_.apply(Change::ClipLoaded, [&] {
        c_.project.addClipFromAudio(audio, name, 0, c_.timeline.selectedTrack());
        return true;
    });
}

std::string cannotLoadText(const std::string& path) {
    return "Sondel cannot load the file \"" + path + "\": it is missing, unreadable or not in a format Sondel knows.";
}

bool ProjectCommands::loadClip(const std::string& path) {
    // Declared outside the edit because apply returns nothing; the lambda passes the outcome out
    // through it.
    bool loaded = false;
    changes_.apply(Change::ClipLoaded, [&] {
        // Counts the messages shown during the import, so that the general one below appears only
        // after a failure that showed none.
        CountedPrompts prompts(c_.prompts);
        const int result = c_.host.runJob(kLoadingTrack, [&](Progress& progress) {
            return loadClipFromFile(c_.project, path, c_.timeline.cursor(), c_.timeline.selectedTrack(), progress,
                                    prompts);
        });
        // Most readers fail without a word; the user still learns which file could not be loaded.
        if (result == kJobFailed && prompts.shown() == 0)
            c_.prompts.message(cannotLoadText(path), kProductName, PromptIcon::Warning);
        // Any result but kJobDone makes the edit return false, and apply then neither marks the
        // project nor takes a snapshot.
        loaded = result == kJobDone;
        return loaded;
    });
    return loaded;
}

void ProjectCommands::loadDemonstration() {
    const std::string folder = sharedDataFolder();
    // loadClip takes its place from the cursor and the selected row, so both are set before each
    // load. Rows count from 0: the first clip goes to the second track, the other to the third.
    c_.timeline.setCursor(1952);
    c_.timeline.selectTrack(1);
    loadClip(joinPath(folder, "Welcome.mp3"));
    c_.timeline.selectTrack(2);
    c_.timeline.setCursor(950);
    loadClip(joinPath(folder, "Music.mp3"));
}

void ProjectCommands::handleArguments(const std::vector<std::string>& arguments) {
    // Argument 0 is the program itself. For "-block", "x", "a.sdpr" the switch at 1 steps i to 2
    // and the loop to 3, so "x" is not opened as a file.
    for (size_t i = 1; i < arguments.size(); ++i) {
        if (isSwitch(arguments[i], kInstallSwitch))
            loadDemonstration();
        else if (isSwitch(arguments[i], kBlockSwitch))
            ++i;
        else
            openFile(arguments[i]);
    }
}

void ProjectCommands::dropFiles(const std::vector<std::string>& files, int trackUnderDrop) {
    if (files.empty()) return;
    // Selected before opening, since loadClip puts a sound file on the selected track. A drop
    // outside the rows keeps the present selection.
    if (trackUnderDrop >= 0 && trackUnderDrop < c_.project.trackCount()) c_.timeline.selectTrack(trackUnderDrop);
    c_.host.setWaitCursor(true);
    openFile(files.front());
    c_.host.setWaitCursor(false);
}

}  // namespace sondel
