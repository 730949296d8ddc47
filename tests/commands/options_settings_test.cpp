/*
 * Checks how the option values travel to and from the settings store, and how a working folder
 * choice is judged. Each test starts from a deleted settings file and a fresh folder holding one
 * plain file, so a read before any store shows the defaults. Stored values are then looked up in
 * the store by key as well as read back, which pins the key names and the "0" and "1" texts. The
 * folder checks touch the real file system.
 */
#include "commands/options_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "shell/folders.h"
#include "shell/settings_store.h"
#include "test_support.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;

class OptionsSettings : public ::testing::Test {
protected:
    void SetUp() override {
        std::error_code ec;
        // The variable must be set before these tests run, because a null pointer cannot be made
        // into a path. The error_code overload keeps a file that isn't there from throwing.
        fs::remove(std::getenv("SONDEL_USER_HIVE"), ec);
        dir_ = test::freshDir("options-settings");
        std::ofstream(dir_ / "plain.txt") << "x";
    }
    fs::path dir_;
};

TEST_F(OptionsSettings, MissingValuesReadAsTheirDefaultsAndStoredOnesComeBack) {
    const GeneralOptions fresh = readGeneralOptions();
    EXPECT_EQ(fresh.device, "[Default Sound Out]");
    EXPECT_TRUE(fresh.workingFolder.useDefault);
    EXPECT_EQ(fresh.workingFolder.folder, userDataFolder());
    const MessageOptions warnings = readMessageOptions();
    EXPECT_TRUE(warnings.warnClipDelete && warnings.warnTrackDelete && warnings.warnTrimClip);

    storeGeneralOptions({"Virtual Sound Out", {false, dir_.string()}});
    // The middle flag differs from both neighbours, so storing it under either neighbour's key
    // would show.
    storeMessageOptions({false, true, false});
    EXPECT_EQ(SettingsStore::getString("Settings", "SoundOutDevice", ""), "Virtual Sound Out");
    EXPECT_EQ(SettingsStore::getString("Settings", "UseDefaultWorkingDir", ""), "0");
    EXPECT_EQ(SettingsStore::getString("Settings", "WorkingFolder", ""), dir_.string());
    EXPECT_EQ(SettingsStore::getString("Settings", "bWarnClipDelete", ""), "0");
    EXPECT_EQ(SettingsStore::getString("Settings", "bWarnTrackDelete", ""), "1");
    EXPECT_EQ(SettingsStore::getString("Settings", "bWarnTrimClip", ""), "0");
    const MessageOptions read = readMessageOptions();
    EXPECT_FALSE(read.warnClipDelete);
    EXPECT_TRUE(read.warnTrackDelete);
    EXPECT_FALSE(read.warnTrimClip);
}

TEST_F(OptionsSettings, AFolderMustBeGivenForASpecifiedFolderAndMustExistEitherWay) {
    // An empty folder text counts as Empty only when the user specifies the folder; with the
    // default chosen the same text is Missing.
    const struct {
        bool useDefault;
        std::string folder;
        FolderProblem expected;
    } cases[] = {
        {false, "", FolderProblem::Empty},
        {true, "", FolderProblem::Missing},
        {false, dir_.string(), FolderProblem::None},
        {true, dir_.string(), FolderProblem::None},
        {false, (dir_ / "gone").string(), FolderProblem::Missing},
        {true, (dir_ / "gone").string(), FolderProblem::Missing},
        // The clip store could not keep its files in a plain file.
        {false, (dir_ / "plain.txt").string(), FolderProblem::Missing},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checkWorkingFolder({c.useDefault, c.folder}), c.expected) << c.useDefault << " " << c.folder;
    EXPECT_STREQ(folderProblemText(FolderProblem::Empty), "Please enter a valid folder.");
    EXPECT_STREQ(folderProblemText(FolderProblem::Missing),
                 "The folder you specified doesn't exist. Please select a valid folder.");
}

}  // namespace
}  // namespace sondel
