// The running mixer's window and server against the real program started a second time, and against
// the close request and messages of the wrong size.
#include "instance_server.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <future>

#include "commands/argument_block.h"
#include "shell/settings_store.h"
#include "test_support.h"
#include "ui/framework/modal_driver.h"
#include "ui/main_window/main_window.h"

namespace sondel::app {
namespace {

// Hands every message to the window and remembers the command lines that came.
class RecordingReceiver : public ArgumentReceiver {
public:
    explicit RecordingReceiver(ui::MainWindow& window) : window_(window) {}
    void deliverArguments(std::vector<std::string> arguments) override {
        received.push_back(arguments);
        window_.deliverArguments(std::move(arguments));
    }
    void closeWithoutQuestions() override { window_.closeWithoutQuestions(); }

    std::vector<std::vector<std::string>> received;

private:
    ui::MainWindow& window_;
};

class RunningMixer : public ::testing::Test {
protected:
    void SetUp() override {
        server = InstanceServer::listen(instanceChannelPath(), receiver);
        ASSERT_TRUE(server);
        window.showPlaced();
        // The window tells of files it cannot load in boxes: each is read and closed.
        QObject::connect(&boxCloser, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes.push_back(box->text().toStdString());
                box->accept();
            }
        });
        boxCloser.start(5);
    }

    // Starts the program with the arguments in folder and runs this event loop until it has ended.
    int startSecond(const QStringList& arguments, const QString& folder) {
        QProcess second;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "none-at-all");  // a start that made a window would fail
        second.setProcessEnvironment(environment);
        second.setWorkingDirectory(folder);
        second.start(SONDEL_PATH, arguments);
        while (second.state() != QProcess::NotRunning) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            second.waitForFinished(10);
        }
        QCoreApplication::processEvents();
        return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
    }

    ui::MainWindow window;
    QTimer boxCloser;
    std::vector<std::string> boxes;
    RecordingReceiver receiver{window};
    std::vector<std::vector<std::string>>& received = receiver.received;
    std::unique_ptr<InstanceServer> server;
};

TEST_F(RunningMixer, SecondStartHandsOverItsFilesAndExits) {
    if (!test::haveProgram("sox")) GTEST_SKIP() << "needs sox";
    const std::filesystem::path folder = test::freshDir("starter");
    for (const char* name : {"a.wav", "b.wav"})
        ASSERT_TRUE(test::synthWav((folder / name).string(), 8000, 1, {"0.2", "sine", "440"}));
    EXPECT_EQ(startSecond({"a.wav", "b.wav", "/music/c.mp3"}, QString::fromStdString(folder.string())), 0);
    ASSERT_EQ(received.size(), 1u);
    ASSERT_EQ(received[0].size(), 4u);
    // Relative names are resolved in the folder where they were typed.
    EXPECT_EQ(received[0][1], (folder / "a.wav").string());
    EXPECT_EQ(received[0][2], (folder / "b.wav").string());
    EXPECT_EQ(received[0][3], "/music/c.mp3");
    // Both sound files became clips of the running project; the missing third one did not, and said so.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.empty(); }));
    EXPECT_EQ(window.project().clipCount(), 2);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("/music/c.mp3"), std::string::npos);
}

TEST_F(RunningMixer, ANameStartingWithADashIsAFileOfTheFolderWhereItWasTyped) {
    if (!test::haveProgram("sox")) GTEST_SKIP() << "needs sox";
    const std::filesystem::path folder = test::freshDir("dashes");
    ASSERT_TRUE(test::synthWav((folder / "-take1.wav").string(), 8000, 1, {"0.2", "sine", "440"}));
    EXPECT_EQ(startSecond({"-take1.wav", "-BLOCK", "skipped.wav"}, QString::fromStdString(folder.string())), 0);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], (std::vector<std::string>{received[0][0], (folder / "-take1.wav").string(), "-BLOCK",
                                                     (folder / "skipped.wav").string()}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.project().clipCount() == 1; }));
    EXPECT_EQ(window.project().clips.front()->name, "-take1");
    EXPECT_TRUE(boxes.empty());
}

// A forwarded file that the window cannot load shows a box; the sender is answered before it.
TEST_F(RunningMixer, TheSenderIsAnsweredBeforeTheWindowShowsABox) {
    boxCloser.stop();
    bool boxSeen = false, answeredFirst = false;
    auto sender = std::async(std::launch::async, [] {
        return sendToInstance(instanceChannelPath(), buildArgumentBlock({"sondel", "/music/missing.wav"}), 10000);
    });
    ui::test::whenModal([&](QWidget* box) {
        // Before, the sender waited for this box to close.
        answeredFirst = sender.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        boxSeen = true;
        qobject_cast<QMessageBox*>(box)->accept();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxSeen; }, 20000));
    EXPECT_TRUE(answeredFirst);
    EXPECT_EQ(sender.get(), SendResult::Delivered);
}

TEST_F(RunningMixer, SwitchesTravelUnchanged) {
    EXPECT_EQ(startSecond({"-block", "a.wav", "-install"}, "/"), 0);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], (std::vector<std::string>{received[0][0], "-block", "/a.wav", "-install"}));
}

TEST_F(RunningMixer, SecondStartWithoutArgumentsBringsTheWindowBack) {
    window.showMinimized();
    QCoreApplication::processEvents();
    EXPECT_EQ(startSecond({}, "/"), 0);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].size(), 1u);
    EXPECT_FALSE(window.windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(window.isVisible());
}

// Sends a message from another thread while this thread's event loop serves it.
SendResult sendServed(const std::vector<uint8_t>& message) {
    auto sender = std::async(std::launch::async, [&] { return sendToInstance(instanceChannelPath(), message, 10000); });
    while (sender.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return sender.get();
}

TEST_F(RunningMixer, CloseRequestClosesTheWindowAndSavesItsPlacement) {
    window.setGeometry(30, 40, 500, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(sendServed(closeRequestMessage()), SendResult::Delivered);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(SettingsStore::getInt("MainWindow", "Width", 0), window.normalGeometry().width());
    EXPECT_EQ(SettingsStore::getInt("MainWindow", "Height", 0), window.normalGeometry().height());
    EXPECT_FALSE(SettingsStore::getBool("MainWindow", "Maximized", true));
}

TEST_F(RunningMixer, MessagesOfAnyOtherSizeAreIgnored) {
    std::vector<uint8_t> shorter = buildArgumentBlock({"sondel", "a.wav"});
    shorter.pop_back();
    std::vector<uint8_t> longer = buildArgumentBlock({"sondel", "a.wav"});
    longer.push_back(0);
    for (const auto& message : {shorter, longer, std::vector<uint8_t>{1, 2, 3}}) sendServed(message);
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(window.isVisible());
}

// A mixer that takes the connection but ends before it takes the block, as a window that crashed: the
// second start says so and fails.
TEST(ForwardingStart, FailsWhenTheMixerEndsBeforeTakingTheBlock) {
    auto listener = listenForInstances(instanceChannelPath());
    ASSERT_TRUE(listener);
    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "none-at-all");
    second.setProcessEnvironment(environment);
    second.start(SONDEL_PATH, {"/music/a.wav"});
    pollfd waiting{listener->descriptor(), POLLIN, 0};
    ASSERT_EQ(poll(&waiting, 1, 30000), 1);
    auto connection = acceptInstance(*listener, maxForwardedMessageBytes());
    ASSERT_TRUE(connection);
    while (connection->readAvailable() == InstanceConnection::Step::Waiting) {
        pollfd more{connection->descriptor(), POLLIN, 0};
        ASSERT_EQ(poll(&more, 1, 30000), 1);
    }
    EXPECT_EQ(readForwardedMessage(connection->message()).kind, ForwardedMessage::Kind::Arguments);
    connection.reset();
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), kExitNotForwarded);
    EXPECT_NE(second.readAllStandardError().toStdString().find(kNotForwardedText), std::string::npos);
}

TEST(MainWindowPlacement, RestoredWithTheMinimumSize) {
    saveWindowPlacement({60, 70, 100, 100, false});
    ui::MainWindow window;
    EXPECT_EQ(window.objectName(), "SondelMainWindow");
    EXPECT_EQ(window.windowTitle(), "Sondel");
    EXPECT_EQ(window.minimumSize(), QSize(280, 225));
    EXPECT_EQ(window.geometry(), QRect(60, 70, 280, 225));
    for (const char* name : {"X", "Y", "Width", "Height", "Maximized"})
        SettingsStore::setString("MainWindow", name, "");
}

}  // namespace
}  // namespace sondel::app
