// Command lines forwarded by a second start while the window runs a job or shows a dialog: they wait
// until it has ended, and then run in the order they came, so that nothing changes the project under
// a save, a mixdown or an open dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <future>

#include "commands/argument_block.h"
#include "instance_server.h"
#include "project/project_file.h"
#include "recording_hosts.h"
#include "test_support.h"
#include "ui/framework/modal_driver.h"
#include "ui/framework/progress_dialog.h"
#include "ui/main_window/main_window.h"
#include "ui/timeline/mix_window.h"

namespace sondel::ui {
namespace {

namespace fs = std::filesystem;

using Names = std::vector<std::string>;

// Calls act once, inside the first progress dialog that the window's job shows.
void whenJob(QWidget& window, std::function<void()> act) {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [&window, timer, act = std::move(act)] {
        if (!window.findChild<ProgressDialog*>()) return;
        timer->stop();
        timer->deleteLater();
        act();
    });
    timer->start(0);
}

class NestedLoops : public ::testing::Test {
protected:
    void SetUp() override {
        if (!sondel::test::haveProgram("sox")) GTEST_SKIP() << "needs sox";
        dir = sondel::test::freshDir("nested");
        server = app::InstanceServer::listen(instanceChannelPath(), window);
        ASSERT_TRUE(server);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The save prompt of a project opened later is answered No.
        QObject::connect(&prompts, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes.push_back(box->text().toStdString());
                box->button(QMessageBox::No) ? box->button(QMessageBox::No)->click() : box->accept();
            }
        });
        prompts.start(5);
    }

    std::string tone(const std::string& name) {
        const std::string path = (dir / name).string();
        EXPECT_TRUE(sondel::test::synthWav(path, 22050, 1, {"0.5", "sine", "330"}));
        return path;
    }

    // A project file of one track and one clip "other", made by sondelctl.
    std::string otherProject() {
        const fs::path json = dir / "other.json";
        sondel::test::writeText(json, R"({"tracks":[{"name":"One"}],"clips":[{"file":")" + tone("other.wav") +
                                          R"(","track":0,"start":0}]})");
        const std::string path = (dir / "other.sdpr").string();
        EXPECT_EQ(sondel::test::sondelctl({"project", "build", json.string(), path}).exitCode, 0);
        return path;
    }

    // Hands files to the window as a second start does, serving this thread's events meanwhile.
    SendResult forward(const Names& files) {
        Names arguments{"sondel"};
        arguments.insert(arguments.end(), files.begin(), files.end());
        const std::vector<uint8_t> block = buildArgumentBlock(arguments);
        auto sender =
            std::async(std::launch::async, [&] { return sendToInstance(instanceChannelPath(), block, 10000); });
        while (sender.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return sender.get();
    }

    // The menu item as the user chooses it: its menu is opened (which sets its state), then it is triggered.
    void choose(int command) {
        QAction* item = window.findChild<QAction*>(QStringLiteral("id%1").arg(command));
        ASSERT_NE(item, nullptr);
        for (QMenu* menu : window.findChildren<QMenu*>())
            if (menu->actions().contains(item)) emit menu->aboutToShow();
        ASSERT_TRUE(item->isEnabled());
        // What waits (the start-up refresh that came during the loads) runs first, as the event loop
        // runs it before the user's next choice.
        QCoreApplication::processEvents();
        item->trigger();
    }

    Names names() { return namesOf(window.project()); }
    static Names namesOf(const Project& project) {
        Names names;
        for (const auto& clip : project.clips) names.push_back(clip->name);
        return names;
    }
    Names savedNames(const std::string& path) {
        Project saved;
        SilentProgress progress;
        sondel::test::RecordingPrompts quiet;
        EXPECT_EQ(loadProject(saved, path, progress, quiet), kJobDone);
        return namesOf(saved);
    }

    fs::path dir;
    MainWindow window;
    std::unique_ptr<app::InstanceServer> server;
    QTimer prompts;
    std::vector<std::string> boxes;
};

TEST_F(NestedLoops, AFileForwardedDuringASaveWaitsAndLeavesTheProjectModified) {
    window.handleArguments({"sondel", tone("a.wav"), tone("b.wav"), tone("c.wav")});
    // A command line waits behind the start-up refresh when a load outlasts its timer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return names() == Names{"a", "b", "c"}; }));
    const std::string saved = (dir / "p.sdpr").string();
    window.project().path = saved;
    SendResult sent = SendResult::Failed;
    Names duringSave;
    whenJob(window, [&] {
        sent = forward({tone("d.wav")});
        duringSave = names();
    });
    choose(1003);  // Save
    EXPECT_EQ(sent, SendResult::Delivered);
    EXPECT_EQ(duringSave, (Names{"a", "b", "c"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.project().clipCount() == 4; }));
    EXPECT_EQ(names(), (Names{"a", "b", "c", "d"}));
    // The file holds what was saved; the clip that came after it keeps the project modified.
    EXPECT_EQ(savedNames(saved), (Names{"a", "b", "c"}));
    EXPECT_TRUE(window.project().modified);
    choose(1003);
    EXPECT_EQ(savedNames(saved), (Names{"a", "b", "c", "d"}));
    EXPECT_FALSE(window.project().modified);
}

TEST_F(NestedLoops, TheCloseBoxDuringASaveClosesOnceTheSaveIsDone) {
    window.handleArguments({"sondel", tone("a.wav")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.project().clipCount() == 1; }));
    window.project().path = (dir / "p.sdpr").string();
    bool shownAfterClose = false;
    whenJob(window, [&] {
        window.close();
        shownAfterClose = window.isVisible();
    });
    choose(1003);
    EXPECT_TRUE(shownAfterClose);
    // Saved by then: the window closes without a question.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }));
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(window.project().modified);
}

// A command that runs a nested loop, and what the test does inside it once the forwarding is done.
struct NestedCase {
    const char* name;
    int command;  // 0: a dialog of a control, opened without a command
    bool job;     // the loop is the command's progress pump, not the dialog
    std::function<void(QWidget* dialog, const fs::path& dir)> finish;
};

// Chooses the file in the save dialog.
void saveAs(QWidget* dialog, const fs::path& file) {
    auto* files = qobject_cast<QFileDialog*>(dialog);
    files->selectFile(QString::fromStdString(file.string()));
    qobject_cast<QDialog*>(files)->accept();
}

class ForwardedInside : public NestedLoops, public ::testing::WithParamInterface<NestedCase> {};

TEST_P(ForwardedInside, WaitsUntilTheLoopHasEndedThenRunsInOrder) {
    window.handleArguments({"sondel", tone("a.wav")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.project().clipCount() == 1; }));
    window.timeline().selectClip(window.project().clips.front().get(), true);
    const std::string other = otherProject();
    const std::string late = tone("late.wav");
    std::vector<SendResult> sent;
    Names inside;
    const auto forwardTwice = [&] {
        sent = {forward({late}), forward({other})};
        inside = names();
    };
    if (GetParam().job) whenJob(window, forwardTwice);
    test::whenModal([&](QWidget* dialog) {
        if (!GetParam().job) forwardTwice();
        GetParam().finish(dialog, dir);
    });
    if (GetParam().command) {
        choose(GetParam().command);
    } else {
        QDialog dialog(&window);  // a dialog that a control opens by itself
        dialog.exec();
    }
    EXPECT_EQ(sent, (std::vector<SendResult>{SendResult::Delivered, SendResult::Delivered}));
    EXPECT_EQ(inside, (Names{"a"}));
    // The late clip joins the project the command left; then the project opens, with the save prompt.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.project().path == other; }));
    EXPECT_EQ(names(), (Names{"other"}));
    EXPECT_EQ(boxes,
              (std::vector<std::string>{"The current project has been changed. Do you want to save the changes?"}));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ForwardedInside,
    ::testing::Values(NestedCase{"RenameClip", 2011, false,
                                 [](QWidget* dialog, const fs::path&) {
                                     dialog->findChild<QLineEdit*>()->setText("renamed");
                                     qobject_cast<QDialog*>(dialog)->accept();
                                 }},
                      NestedCase{"SetRecordingDevice", 2013, false,
                                 [](QWidget* dialog, const fs::path&) { qobject_cast<QDialog*>(dialog)->accept(); }},
                      NestedCase{"SaveAsProject", 1004, true,
                                 [](QWidget* dialog, const fs::path& dir) { saveAs(dialog, dir / "p.sdpr"); }},
                      NestedCase{"Mixdown", 1004, true,
                                 [](QWidget* dialog, const fs::path& dir) {
                                     saveAs(dialog, dir / "mix.wav");
                                     test::whenModalTitled("Select Wave File Format", [](QWidget* chooser) {
                                         qobject_cast<QDialog*>(chooser)->accept();
                                     });
                                 }},
                      NestedCase{"DialogOfAControl", 0, false,
                                 [](QWidget* dialog, const fs::path&) { qobject_cast<QDialog*>(dialog)->accept(); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sondel::ui
