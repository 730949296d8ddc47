// The main window's commands on the project as a whole: new, open, close, save, save as, exit, loading
// clips from files, the command line and dropped files.
#pragma once

#include <string>
#include <vector>

#include "commands/command_context.h"
#include "commands/project_changes.h"

namespace sondel {

inline constexpr const char* kSavePromptText = "The current project has been changed. Do you want to save the changes?";
inline constexpr const char* kLocateSoundClipTitle = "Locate Sound Clip";
inline constexpr int kNewProjectTracks = 6;
inline constexpr int32_t kNewMixLength = 5000;

// The message of a clip file that could not be loaded when the import said nothing itself.
std::string cannotLoadText(const std::string& path);

class ProjectCommands {
public:
    ProjectCommands(CommandContext& context, ProjectChanges& changes) : c_(context), changes_(changes) {}

    // Six tracks added with Add Track, modified cleared, the title updated.
    void newProjectState();
    // Asks to save a modified project: false when the user cancels, or answers Yes and saving fails.
    bool savePrompt();
    // Empties the project and the timeline: 5000 ms, no selection, no windows, no path.
    void closeProject();

    void open();
    void close();
    bool save();
    bool saveAs();
    // The save prompt; true when the window may close.
    bool mayClose();
    void exit();

    void loadClips();
    // Load From CD: the extracted track as a clip at 0 ms on the selected track.
    void loadFromCd();
    // Loads a sound file at the cursor on the selected track; on success marks modified, refreshes and
    // takes a snapshot.
    bool loadClip(const std::string& path);
    // Opens a project file as Open does: save prompt, close, load.
    void openProject(const std::string& path);
    // A sound file or a project file, by its extension.
    void openFile(const std::string& path);

    // Arguments 1 .. n-1 of a command line: "-install", "-block" (skips the next), projects and sound files.
    void handleArguments(const std::vector<std::string>& arguments);
    // The first dropped file; trackUnderDrop is the row under the drop point, or -1.
    void dropFiles(const std::vector<std::string>& files, int trackUnderDrop);

private:
    // Saves the project (".sdpr") or mixes it down (any other extension) in the "Saving Project" dialog.
    int saveTo(const std::string& path);
    void loadDemonstration();
    void startHistory();

    CommandContext& c_;
    ProjectChanges& changes_;
};

}  // namespace sondel
