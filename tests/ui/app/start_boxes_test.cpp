// The boxes of the program's start as the user sees them, and the crash handler on the real program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "box_prompts.h"
#include "commands/start_up.h"
#include "test_support.h"

namespace sondel::app {
namespace {

struct SeenBox {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Reads the first message box that opens and closes it with its default button.
void closeNextBox(SeenBox& seen) {
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return closeNextBox(seen);
        seen = {box->windowTitle(), box->text(), box->icon()};
        box->accept();
    });
}

TEST(StartBoxes, VersionGateShowsAnOwnerlessErrorBox) {
    int argc = 1;
    char name[] = "sondel";
    char* argv[] = {name, nullptr};
    LazyApplication application(argc, argv);
    BoxPrompts prompts(application);
    std::vector<std::string> opened;
    const StartUpHost host{{6, 1}, [&](const std::string& page) { opened.push_back(page); }, [] {}};
    SeenBox seen;
    closeNextBox(seen);
    EXPECT_EQ(checkBeforeStart(SONDEL_PATH, host, prompts), 1);
    EXPECT_EQ(seen.title, "Updated Version Required");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_TRUE(seen.text.startsWith("This version 1.03 of Sondel will only work on Windows Vista (or earlier)."));
    EXPECT_EQ(opened.size(), 1u);
}

struct CrashCase {
    const char* fault;
    const char* title;
};

// In a sanitizer build the sanitizers own the fault signals: they catch a null access, an integer
// division by zero and a runaway recursion first, and starting the box from within their handling is
// not reliable. The handler is tested in the plain build.
constexpr bool kSanitizersOwnFaults =
#if defined(__SANITIZE_ADDRESS__)
    true;
#else
    false;
#endif

class CrashHandler : public ::testing::TestWithParam<CrashCase> {};

TEST_P(CrashHandler, ShowsTheFaultsBoxAndExitsWithOne) {
    if (kSanitizersOwnFaults) GTEST_SKIP() << "the sanitizers own the fault signals in this build";
    const std::filesystem::path record = test::freshDir("crash") / "box.txt";
    const test::CommandResult result = test::run({"env", std::string("SONDEL_CRASH_TEST=") + GetParam().fault,
                                                  "SONDEL_CRASH_BOX_RECORD=" + record.string(), SONDEL_PATH});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(test::readText(record), std::string(GetParam().title) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Faults, CrashHandler,
                         ::testing::Values(CrashCase{"segv", "EXCEPTION_ACCESS_VIOLATION"},
                                           CrashCase{"bus", "EXCEPTION_ACCESS_VIOLATION"},
                                           CrashCase{"ill", "EXCEPTION_ILLEGAL_INSTRUCTION"},
                                           CrashCase{"intdiv", "EXCEPTION_INT_DIVIDE_BY_ZERO"},
                                           CrashCase{"fltdiv", "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
                                           CrashCase{"stack", "EXCEPTION_STACK_OVERFLOW"}),
                         [](const auto& info) { return std::string(info.param.fault); });

TEST(CrashBoxStart, OnlyKnownFaultNamesOpenTheBox) {
    const std::filesystem::path record = test::freshDir("crashbox") / "box.txt";
    const std::string recordSetting = "SONDEL_CRASH_BOX_RECORD=" + record.string();
    EXPECT_EQ(test::run({"env", recordSetting, SONDEL_PATH, "--crash-box", "EXCEPTION_ACCESS_VIOLATION"}).exitCode, 0);
    EXPECT_EQ(test::readText(record), "EXCEPTION_ACCESS_VIOLATION\n");
    std::filesystem::remove(record);
    // Anything else is an ordinary command line: with a bogus display platform that start fails before any box.
    test::run({"env", recordSetting, "QT_QPA_PLATFORM=none-at-all", SONDEL_PATH, "--crash-box", "anything"});
    EXPECT_FALSE(std::filesystem::exists(record));
}

}  // namespace
}  // namespace sondel::app
