// The checks of the program's start before the start-up lock: version gate, kind word, setup name, and
// the crash box's question.
#include "commands/start_up.h"

#include <gtest/gtest.h>

#include "recording_hosts.h"
#include "shell/settings_store.h"
#include "test_support.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;

// The file content and the word expected from it; name becomes the test's suffix, so it must hold
// only letters, digits or underscores and be unique.
struct KindWordCase {
    const char* name;
    std::vector<uint8_t> bytes;
    uint32_t kind;
};

class KindWord : public ::testing::TestWithParam<KindWordCase> {};

// Goes through a real file, since readKindWord takes a path. The folder is made afresh for each
// case, so no bytes remain from the case before.
TEST_P(KindWord, IsTheLastFourBytesLittleEndian) {
    const fs::path file = test::freshDir("kind") / "sondel";
    test::writeBytes(file, GetParam().bytes);
    EXPECT_EQ(readKindWord(file.string()), GetParam().kind);
}

// The last byte of the file is the highest byte of the word: 1, 2, 3, 4, 5 drops the 1 and gives
// 0x05040302. Fewer than four bytes give 0 instead of a partly filled word.
INSTANTIATE_TEST_SUITE_P(
    Cases, KindWord,
    ::testing::Values(KindWordCase{"Installer", {'E', 'L', 'F', 0xF0, 0xF0, 0x0F, 0x0F}, 0x0F0FF0F0},
                      KindWordCase{"Uninstaller", {0x0F, 0x0F, 0xF0, 0xF0}, 0xF0F00F0F},
                      KindWordCase{"Program", {1, 2, 3, 4, 5}, 0x05040302},
                      KindWordCase{"ShorterThanAWord", {0xF0, 0xF0, 0x0F}, 0}, KindWordCase{"Empty", {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing file and a folder both give 0, the same answer as a file that is too short, so callers
// can't tell these cases apart.
TEST(KindWordFile, UnreadableFileGivesZero) {
    EXPECT_EQ(readKindWord((test::sandbox() / "no such program").string()), 0u);
    EXPECT_EQ(readKindWord(test::freshDir("folder").string()), 0u);
}

// For "/opt/setup/sondel" and "/opt/sondel.setup" the part looked at is "sondel" both times, so
// neither counts. "sondel-setup.exe" is reduced to "sondel-setup" and does.
TEST(SetupName, LooksAtTheNameWithoutFolderAndExtension) {
    EXPECT_TRUE(hasSetupName("/downloads/sondelsetup"));
    EXPECT_TRUE(hasSetupName("/downloads/sondel-setup.exe"));
    EXPECT_TRUE(hasSetupName("setup"));
    EXPECT_FALSE(hasSetupName("/downloads/SondelSetup.exe"));  // case-sensitive
    EXPECT_FALSE(hasSetupName("/opt/setup/sondel"));
    EXPECT_FALSE(hasSetupName("/opt/sondel.setup"));
}

// The pairs are major and minor version. 6.0 is the last one let through and 6.1 the first
// refused; 10.0 makes sure the numbers are compared as numbers, since as text "10" would sort
// before "6".
TEST(SystemGate, OnlyVersionsAfterSixZeroAreRefused) {
    EXPECT_FALSE(systemTooNew({5, 1}));
    EXPECT_FALSE(systemTooNew({6, 0}));
    EXPECT_TRUE(systemTooNew({6, 1}));
    EXPECT_TRUE(systemTooNew({7, 0}));
    EXPECT_TRUE(systemTooNew({10, 0}));
}

// Runs the checks for a program file of the given name and last bytes, recording what they do.
class StartChecks : public ::testing::Test {
protected:
    // Returns what checkBeforeStart returns: nullopt lets the program start, a number ends it. The
    // default version 6.0 passes the gate, so a test reaches the later checks unless it asks for a
    // newer one. Prompts, pages and close requests add up over several calls within one test.
    std::optional<int> check(const std::string& name, const std::vector<uint8_t>& bytes,
                             SystemVersion version = {6, 0}) {
        const fs::path program = test::freshDir("program") / name;
        test::writeBytes(program, bytes);
        const StartUpHost host{version, [this](const std::string& page) { opened.push_back(page); },
                               [this] { ++closeRequests; }};
        return checkBeforeStart(program.string(), host, prompts);
    }
    // The store is reached through static calls and not owned by the fixture, so an address set by
    // one test could otherwise reach the next.
    void TearDown() override { SettingsStore::setString("Settings", kVendorWebSiteSetting, ""); }

    test::RecordingPrompts prompts;
    // Pages in the order they were asked for; recording them keeps a browser from being started.
    std::vector<std::string> opened;
    int closeRequests = 0;
};

// These four bytes read as 0x464C457F, which is neither the installer's nor the uninstaller's
// word, and the name has no "setup" in it.
TEST_F(StartChecks, ProgramStartsWhenNothingStandsInTheWay) {
    EXPECT_EQ(check("sondel", {0x7F, 'E', 'L', 'F'}), std::nullopt);
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(closeRequests, 0);
}

TEST_F(StartChecks, NewerSystemShowsTheGateAndOpensTheArticle) {
    EXPECT_EQ(check("sondel", {0, 0, 0, 0}, {6, 1}), 1);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].title, "Updated Version Required");
    EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Error);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix.
    EXPECT_EQ(
        prompts.shown[0].text.rfind("This version 1.03 of Sondel will only work on Windows Vista (or earlier).", 0),
        0u);
    EXPECT_NE(prompts.shown[0].text.find("10015"), std::string::npos);
    EXPECT_EQ(opened, (std::vector<std::string>{"http://www.veltmark.com/kb/10015.html"}));
}

// The article's path is appended to the stored address. The file: address is passed over and the
// built-in site is used. The program file may be empty here, as the gate answers before its bytes
// matter.
TEST_F(StartChecks, TheWebSiteIsASettingButOnlyAWebAddress) {
    SettingsStore::setString("Settings", kVendorWebSiteSetting, "https://mirror.example.org/sondel");
    check("sondel", {}, {6, 1});
    SettingsStore::setString("Settings", kVendorWebSiteSetting, "file:///etc/passwd");
    check("sondel", {}, {6, 1});
    EXPECT_EQ(opened, (std::vector<std::string>{"https://mirror.example.org/sondel/kb/10015.html",
                                                "http://www.veltmark.com/kb/10015.html"}));
}

// The extra 'x' shows that the word is taken from the end of the file. Neither name contains
// "setup", so the bytes alone decide, and the result 2 differs from the 1 of the gate and the
// install error.
TEST_F(StartChecks, InstallerAndUninstallerCloseTheMixerAndSayTheyAreUnavailable) {
    EXPECT_EQ(check("sondel", {'x', 0xF0, 0xF0, 0x0F, 0x0F}), 2);
    EXPECT_EQ(check("uninstall", {0x0F, 0x0F, 0xF0, 0xF0}), 2);
    EXPECT_EQ(closeRequests, 2);
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[0].text, "Installing is not available in this build of Sondel.");
    EXPECT_EQ(prompts.shown[1].text, "Uninstalling is not available in this build of Sondel.");
}

// Uses the same bytes as the normal start, so only the name makes the difference. Unlike the
// installer word, this path asks nothing to close.
TEST_F(StartChecks, SetupNameWithoutPackageIsAnInstallError) {
    EXPECT_EQ(check("sondel-setup", {0x7F, 'E', 'L', 'F'}), 1);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].title, "Install Error");
    EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Warning);
    EXPECT_EQ(prompts.shown[0].text,
              "Installation file corrupt.\n\nA checksum error was detected in your install file, please redownload "
              "file and install again.");
    EXPECT_EQ(closeRequests, 0);
}

// This file would trip all three checks: version, kind word and name. The single prompt and the
// absent close request show that the first one ends the run.
TEST_F(StartChecks, GateComesBeforeTheKindWord) {
    EXPECT_EQ(check("setup", {0xF0, 0xF0, 0x0F, 0x0F}, {7, 0}), 1);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].title, "Updated Version Required");
    EXPECT_EQ(closeRequests, 0);
}

// The box is shown whatever the answer, with the exception's name as its title; only Yes opens the
// page. Each pass has its own prompts and list, so the counts start from nothing.
TEST(CrashBox, YesOpensTheBugReportPage) {
    for (const bool yes : {true, false}) {
        test::RecordingPrompts prompts(yes);
        std::vector<std::string> opened;
        askForBugReport("EXCEPTION_STACK_OVERFLOW", prompts, [&](const std::string& page) { opened.push_back(page); });
        ASSERT_EQ(prompts.shown.size(), 1u);
        EXPECT_EQ(prompts.shown[0].title, "EXCEPTION_STACK_OVERFLOW");
        EXPECT_NE(prompts.shown[0].text.find("abnormal exception"), std::string::npos);
        EXPECT_EQ(
            opened,
            yes ? std::vector<std::string>{"http://www.veltmark.com/software/bug.html?software=Sondel&version=1.03"}
                : std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace sondel
