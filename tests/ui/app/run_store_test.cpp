// The desktop program's clip store against the real program: a run killed while it holds audio leaves
// its store behind, the next start removes it, and a run that closes removes its own.
#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>
#include <functional>

#include "commands/start_up.h"
#include "shell/folders.h"
#include "shell/instance_channel.h"
#include "test_support.h"

namespace sondel::app {
namespace {

namespace fs = std::filesystem;

// The store folders of desktop runs in the working folder.
std::vector<fs::path> storesIn(const fs::path& working) {
    std::vector<fs::path> stores;
    std::error_code ec;
    for (fs::directory_iterator it(working, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().starts_with("store-")) stores.push_back(it->path());
    return stores;
}

// Waits, while the program runs, until done() holds; false when the program ended first or never got
// there.
bool waitWhileRunning(QProcess& program, const std::function<bool()>& done) {
    for (int tick = 0; tick < 60000; ++tick) {
        if (done()) return true;
        if (program.waitForFinished(1)) return false;
    }
    return false;
}

void start(QProcess& program, const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    program.start(SONDEL_PATH, arguments);
    ASSERT_TRUE(program.waitForStarted());
}

TEST(RunStore, AKilledRunsStoreGoesAtTheNextStartAndAClosedRunTakesItsOwn) {
    if (!test::haveProgram("sox")) GTEST_SKIP() << "needs sox";
    const fs::path working = userDataFolder();
    // What an earlier version left in the working folder itself, and a file of the user's.
    for (const char* name : {"7.aud", "7.grf"}) test::writeText(working / name, "left over");
    test::writeText(working / "notes.txt", "mine");
    const fs::path tone = test::freshDir("run-store") / "tone.wav";
    ASSERT_TRUE(test::synthWav(tone.string(), 8000, 1, {"1", "sine", "440"}));

    QProcess killed;
    start(killed, {QString::fromStdString(tone.string())});
    const auto holdsAudio = [&] {
        const std::vector<fs::path> stores = storesIn(working);
        return stores.size() == 1 && fs::exists(stores[0] / "0.aud");
    };
    ASSERT_TRUE(waitWhileRunning(killed, holdsAudio));
    const fs::path left = storesIn(working).at(0);
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished());
    EXPECT_TRUE(fs::exists(left / "0.aud")) << "a killed run cannot clean up";
    EXPECT_FALSE(fs::exists(working / "7.aud"));
    EXPECT_FALSE(fs::exists(working / "7.grf"));
    EXPECT_TRUE(fs::exists(working / "notes.txt"));

    QProcess next;
    start(next, {});
    ASSERT_TRUE(waitWhileRunning(next, [&] { return !storesIn(working).empty() && !fs::exists(left); }));
    ASSERT_EQ(storesIn(working).size(), 1u);
    const bool listening = waitWhileRunning(next, [] {
        return sendToInstance(instanceChannelPath(), closeRequestMessage(), 10000) == SendResult::Delivered;
    });
    ASSERT_TRUE(listening);
    ASSERT_TRUE(next.waitForFinished());
    EXPECT_EQ(next.exitCode(), 0);
    EXPECT_TRUE(storesIn(working).empty());
    EXPECT_TRUE(fs::exists(working / "notes.txt"));
}

}  // namespace
}  // namespace sondel::app
