/*
 * Carries the Options sheet's values between plain structs and the settings store, and judges a
 * working folder before it is accepted. Each read names a fallback, so a setting that was not
 * stored yet still yields a usable value. The playback device goes through the store's shared
 * calls in both directions and the rest through the plain ones, and such pairs must stay matched.
 * The folder checks work only on the choices passed in and store nothing.
 */
#include "commands/options_settings.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "shell/folders.h"
#include "shell/settings_store.h"

namespace sondel {

using namespace settings;

namespace {

std::string lowerCase(std::string text) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

WorkingFolderChoice readWorkingFolderChoice() {
    return {SettingsStore::getBool(kSection, kUseDefaultWorkingDir, true),
            SettingsStore::getString(kSection, kWorkingFolder, userDataFolder())};
}

GeneralOptions readGeneralOptions() {
    return {SettingsStore::getSharedString(kSection, kSoundOutDevice, kDefaultSoundOut), readWorkingFolderChoice()};
}

void storeGeneralOptions(const GeneralOptions& options) {
    SettingsStore::setBool(kSection, kUseDefaultWorkingDir, options.workingFolder.useDefault);
    SettingsStore::setString(kSection, kWorkingFolder, options.workingFolder.folder);
    SettingsStore::setSharedString(kSection, kSoundOutDevice, options.device);
}

MessageOptions readMessageOptions() {
    return {SettingsStore::getBool(kSection, kWarnClipDelete, true),
            SettingsStore::getBool(kSection, kWarnTrackDelete, true),
            SettingsStore::getBool(kSection, kWarnTrimClip, true)};
}

void storeMessageOptions(const MessageOptions& options) {
    SettingsStore::setBool(kSection, kWarnClipDelete, options.warnClipDelete);
    SettingsStore::setBool(kSection, kWarnTrackDelete, options.warnTrackDelete);
    SettingsStore::setBool(kSection, kWarnTrimClip, options.warnTrimClip);
}

FolderProblem checkWorkingFolder(const WorkingFolderChoice& choice) {
    // Tested first so that an empty specified folder gets its own message instead of the one for a
    // missing folder.
    if (choice.folder.empty() && !choice.useDefault) return FolderProblem::Empty;
    // The clip store writes its files into the folder: a plain file of that name would not hold them.
    std::error_code error;
    // With the error code the call does not throw, and a path that cannot be examined counts as
    // Missing.
    if (!std::filesystem::is_directory(choice.folder, error)) return FolderProblem::Missing;
    return FolderProblem::None;
}

const char* folderProblemText(FolderProblem problem) {
    switch (problem) {
        case FolderProblem::Empty: return kEnterValidFolderText;
        case FolderProblem::Missing: return kFolderMissingText;
        case FolderProblem::None: break;
    }
    return "";
}

bool workingFolderChanged(const WorkingFolderChoice& before, const WorkingFolderChoice& after) {
    if (before.useDefault != after.useDefault) return true;
    // While the default is in use the folder text does not matter. Otherwise only the text is
    // compared: "D:\Audio" and "d:\audio" are the same, but a trailing backslash makes a
    // difference.
    return !after.useDefault && lowerCase(before.folder) != lowerCase(after.folder);
}

}  // namespace sondel
