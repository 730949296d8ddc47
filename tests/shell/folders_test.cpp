#include "shell/folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "shell/registry.h"
#include "test_support.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;

TEST(Folders, MissingShellFolderValuesComeFromXdg) {
    const fs::path home = std::getenv("HOME");
    EXPECT_EQ(appDataFolder(), std::string(std::getenv("XDG_DATA_HOME")));
    // A home without its music folder: the application-data folder stands in.
    fs::remove_all(home / "Music");
    EXPECT_EQ(musicFolder(), appDataFolder());
    fs::create_directories(home / "Music");
    EXPECT_EQ(musicFolder(), (home / "Music").string());
    fs::create_directories(fs::path(std::getenv("XDG_CONFIG_HOME")));
    test::writeText(fs::path(std::getenv("XDG_CONFIG_HOME")) / "user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Tunes\"\n");
    fs::create_directories(home / "Tunes");
    EXPECT_EQ(musicFolder(), (home / "Tunes").string());
    fs::remove(fs::path(std::getenv("XDG_CONFIG_HOME")) / "user-dirs.dirs");
    fs::remove_all(home / "Music");
    fs::remove_all(home / "Tunes");
}

TEST(Folders, RegistryValuesWinAndDataFoldersAreCreated) {
    const fs::path base = test::freshDir("folders");
    registryWrite(Hive::CurrentUser, kShellFoldersKey, "AppData", (base / "user").string());
    registryWrite(Hive::LocalMachine, kShellFoldersKey, "Common AppData", (base / "common/").string());
    fs::create_directories(base / "user");
    fs::create_directories(base / "common");
    EXPECT_EQ(userDataFolder(), (base / "user/Veltmark/Sondel").string());
    EXPECT_TRUE(fs::is_directory(base / "user/Veltmark/Sondel"));
    EXPECT_EQ(sharedDataFolder(), (base / "common/Veltmark/Sondel").string());
    for (const char* level : {"common/Veltmark", "common/Veltmark/Sondel"}) {
        struct stat st {};
        ASSERT_EQ(stat((base / level).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 01777u) << level;
    }
}

// A fresh account has no ~/.local/share: the data folders are made with every folder above them.
TEST(Folders, DataFoldersAreMadeWithEveryMissingFolderAbove) {
    const fs::path base = test::freshDir("fresh-account");
    registryWrite(Hive::CurrentUser, kShellFoldersKey, "AppData", (base / "home/.local/share").string());
    registryWrite(Hive::LocalMachine, kShellFoldersKey, "Common AppData", (base / "var/lib").string());
    EXPECT_EQ(userDataFolder(), (base / "home/.local/share/Veltmark/Sondel").string());
    EXPECT_TRUE(fs::is_directory(base / "home/.local/share/Veltmark/Sondel"));
    EXPECT_EQ(sharedDataFolder(), (base / "var/lib/Veltmark/Sondel").string());
    struct stat st {};
    ASSERT_EQ(stat((base / "var/lib/Veltmark/Sondel").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 01777u);
    ASSERT_EQ(stat((base / "var/lib").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 01000, 0u) << "only the program's own levels are open to every user";
}

}  // namespace
}  // namespace sondel
