// The preferences the Options sheet edits: the playback device, the clip store's working folder and the
// three confirmation switches, read from and written to the settings store, and the sheet's rules for
// the working folder.
#pragma once

#include <string>

namespace sondel {

inline constexpr const char* kInvalidFolderTitle = "Invalid Folder";
inline constexpr const char* kEnterValidFolderText = "Please enter a valid folder.";
inline constexpr const char* kFolderMissingText =
    "The folder you specified doesn't exist. Please select a valid folder.";
inline constexpr const char* kShutDownTitle = "Shut Down Required";
inline constexpr const char* kShutDownText =
    "Sondel will now close because you changed the audio working folder.\r\r"
    "Please re-run Sondel to start with the new working folder.";

// Where the clip store keeps its files.
struct WorkingFolderChoice {
    bool useDefault = true;  // "UseDefaultWorkingDir"
    std::string folder;      // "WorkingFolder", the user data folder when missing
};

struct GeneralOptions {
    std::string device;  // "SoundOutDevice": a device name or "[Default Sound Out]"
    WorkingFolderChoice workingFolder;
};

struct MessageOptions {
    bool warnClipDelete = true;   // "bWarnClipDelete"
    bool warnTrackDelete = true;  // "bWarnTrackDelete"
    bool warnTrimClip = true;     // "bWarnTrimClip"
};

WorkingFolderChoice readWorkingFolderChoice();
GeneralOptions readGeneralOptions();
void storeGeneralOptions(const GeneralOptions& options);
MessageOptions readMessageOptions();
void storeMessageOptions(const MessageOptions& options);

// Why the General page refuses its folder, if it does.
enum class FolderProblem { None, Empty, Missing };
// An empty path is refused only for a specified folder; a path that is not an existing folder is
// refused whichever choice is made.
FolderProblem checkWorkingFolder(const WorkingFolderChoice& choice);
// The message of a refused folder ("" for None).
const char* folderProblemText(FolderProblem problem);

// True when the clip store would use another folder: the default choice changed, or a specified
// folder names another path (compared without regard to case).
bool workingFolderChanged(const WorkingFolderChoice& before, const WorkingFolderChoice& after);

}  // namespace sondel
