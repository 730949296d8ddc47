// The folders the program keeps its data in, looked up in the "Shell Folders" registry key.
#pragma once

#include <string>

namespace sondel {

inline constexpr const char* kShellFoldersKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// The user's music folder when it exists, else appDataFolder().
std::string musicFolder();
std::string appDataFolder();
std::string sharedAppDataFolder();
// appDataFolder()/Veltmark/Sondel, created with every missing folder above it.
std::string userDataFolder();
// sharedAppDataFolder()/Veltmark/Sondel, created (with every missing folder above it) when missing,
// usable by every user.
std::string sharedDataFolder();

// The folder that holds the running program's executable; provided by the platform ("" when unknown).
std::string programFolder();

// The platform's answer for a "Shell Folders" value that the registry does not hold
// ("My Music", "AppData", "Common AppData", "Desktop", "Programs", "Common Programs").
std::string shellFolderDefault(const std::string& name);

}  // namespace sondel
