/*
 * Drives the command controller end to end without a window: a test fills the fake host and
 * prompts with the answers a user would give, executes a command, key, drop or argument, then
 * reads the project, history, settings and recorded dialogs. Answers are queued before the command
 * that uses them, and a file dialog with nothing queued counts as cancelled. The fixture's
 * project, timeline and history are shared by whatever runs within one test, while settings and
 * folders are reset before each test. History positions are checked as numbers, so the moment at
 * which a command takes its snapshot is part of what is tested.
 */
#include "commands/main_commands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "command_fakes.h"
#include "commands/command_ids.h"
#include "commands/key_codes.h"
#include "commands/load_clip_from_file.h"
#include "commands/menu_tables.h"
#include "commands/options_settings.h"
#include "export/export_test_support.h"
#include "project/clip_store.h"
#include "project/project_file.h"
#include "shell/folders.h"
#include "shell/registry.h"
#include "shell/settings_store.h"
#include "test_support.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;
using namespace command;

// A main window without a window: the project, its history, the fake timeline and host, the controller.
class Commands : public ::testing::Test {
protected:
    // Skipping here also keeps the test body from running. Both hive variables must be set in the
    // environment, because a null pointer cannot be made into a path. The hives are deleted so
    // that settings stored by one test do not reach the next, and the listener is attached before
    // startUp so that the timeline is already listening when the first project is made.
    void SetUp() override {
        if (!test::haveProgram("sox")) GTEST_SKIP() << "needs sox";
        std::error_code ec;
        fs::remove(std::getenv("SONDEL_USER_HIVE"), ec);
        fs::remove(std::getenv("SONDEL_MACHINE_HIVE"), ec);
        dir_ = test::freshDir("commands");
        initClipStore(test::freshDir("commands-store").string());
        project_.listener = &timeline_;
        commands_.startUp();
    }

    // A sine tone made by sox.
    std::string tone(const std::string& name, double seconds = 1.0) {
        // The name may carry a subfolder, as in "songs/a.wav", which the caller has to create
        // first. The check is an EXPECT because an ASSERT returns without a value and so cannot
        // stand in a function that returns a string.
        const std::string path = (dir_ / name).string();
        EXPECT_TRUE(test::synthWav(path, 22050, 1, {std::to_string(seconds), "sine", "440"}));
        return path;
    }

    // Loads sound files through Load Clips at the cursor on the selected track.
    void loadClips(std::vector<std::string> paths) {
        // The list is queued for the file dialog that the command opens. A failing ASSERT leaves
        // only this helper, and the calling test goes on.
        host_.openFileLists.push_back(std::move(paths));
        ASSERT_TRUE(commands_.execute(kLoadClips));
    }

    // A modified project of one clip "a" saved nowhere.
    void modifiedProject() {
        loadClips({tone("a.wav")});
        ASSERT_TRUE(project_.modified);
    }

    // Keeps the order of the project's list, so comparing the result checks the order of the clips
    // as well as their names.
    std::vector<std::string> clipNames() const {
        std::vector<std::string> names;
        for (const auto& clip : project_.clips) names.push_back(clip->name);
        return names;
    }

    fs::path dir_;
    // The order of these members matters: the history, the host and the controller are built from
    // members declared above them, and members are initialised in declaration order. Destruction
    // runs the other way, so the controller goes before the objects it was given.
    Project project_;
    UndoHistory history_{project_};
    test::FakeTimeline timeline_;
    test::ScriptedPrompts prompts_;
    test::FakeHost host_{prompts_};
    MainCommands commands_{project_, history_, timeline_, host_, prompts_};
};

TEST_F(Commands, StartUpIsANewProjectOfSixTracks) {
    EXPECT_EQ(project_.trackCount(), 6);
    EXPECT_EQ(timeline_.headers, 6);
    EXPECT_FALSE(project_.modified);
    // The empty project is itself the first snapshot. Position 1 therefore means there is nothing
    // to undo, which is why Undo is disabled just below.
    EXPECT_EQ(history_.current(), 1);
    EXPECT_FALSE(commands_.isEnabled(kSave));
    EXPECT_FALSE(commands_.isEnabled(kUndo));
    EXPECT_FALSE(commands_.isEnabled(kRedo));
    EXPECT_FALSE(commands_.execute(kUndo));
    ASSERT_FALSE(host_.displays.empty());
    // The last text is the mix length of a new project, 5000 ms shown as five seconds. It is not
    // the length of any sound.
    EXPECT_EQ(host_.displays.back(), (WindowDisplays{"Sondel", "Track Count: 6", "Clip Count: 0", "0:00:00.00",
                                                     "0:00:00.000", "0:00:00.000", "0:00:00.000", "0:00:05.00"}));
}

TEST_F(Commands, AFileThatCannotBeLoadedSaysSoAndChangesNothing) {
    const fs::path& dir = dir_;
    const std::string text = (dir / "notes.wav").string();
    // The extension promises a known format and the content breaks the promise, so this file gets
    // past a check of the name alone.
    test::writeText(text, "these are not sound samples");
    const std::string missing = (dir / "gone.wav").string();
    std::vector<std::string> refused{text, missing};
    // Files of the headerless formats that hold nothing are refused too, not loaded as empty clips.
    for (const char* name : {"empty.gsm", "empty.vox", "empty.raw", "empty.snd", "empty.dart"}) {
        refused.push_back((dir / name).string());
        test::writeText(refused.back(), "");
    }
    for (const std::string& path : refused) {
        // Emptied on each round, so that the count of one below belongs to this file and not to
        // those before it.
        prompts_.shown.clear();
        loadClips({path});
        EXPECT_EQ(project_.clipCount(), 0) << path;
        EXPECT_FALSE(project_.modified) << path;
        EXPECT_EQ(history_.current(), 1) << path;  // no snapshot of an unchanged project
        ASSERT_EQ(prompts_.shown.size(), 1u) << path;
        EXPECT_EQ(prompts_.shown[0].text, "Sondel cannot load the file \"" + path +
                                              "\": it is missing, unreadable or not in a format Sondel knows.");
        EXPECT_EQ(prompts_.shown[0].title, "Sondel");
    }
    // A format whose own step already told the user adds no second box.
    prompts_.shown.clear();
    // The file song.mp4 is not created, yet the message is about the plugin and not about a
    // missing file. The general message of the loop above would make the count 2.
    loadClips({(dir / "song.mp4").string()});
    EXPECT_EQ(prompts_.shown.size(), 1u);
    EXPECT_NE(prompts_.shown[0].text.find("could not locate a plugin"), std::string::npos);
}

TEST_F(Commands, LoadClipsPlacesEachFileAtTheCursorOnTheSelectedTrack) {
    timeline_.setCursor(1500);
    timeline_.selectTrack(2);
    loadClips({tone("a.wav"), tone("b.wav", 0.5)});
    ASSERT_EQ(host_.requests.size(), 1u);
    const FileDialogRequest& request = host_.requests[0];
    EXPECT_EQ(request.title, "Locate Sound Clip");
    EXPECT_EQ(request.defaultExtension, "wav");
    // Load Clips offers one filter fewer than openFileFilters(true) returns. The one left out is
    // the project filter, which ends the list when Open asks for a file.
    EXPECT_EQ(request.filters.size(), openFileFilters(true).size() - 1);
    EXPECT_STRNE(request.filters.back().name, "Sondel Project (*.sdpr)");
    EXPECT_EQ(host_.jobs, (std::vector<std::string>{"Loading Track", "Loading Track"}));
    EXPECT_EQ(clipNames(), (std::vector<std::string>{"a", "b"}));
    for (const auto& clip : project_.clips) {
        // The second file does not follow the first: both start at the cursor, 1500 ms, and lie
        // over each other on track 2.
        EXPECT_EQ(clip->start, 1500);
        EXPECT_EQ(clip->trackNumber, 2);
    }
    EXPECT_TRUE(project_.modified);
    EXPECT_TRUE(commands_.isEnabled(kSave));
    // The count goes from 1 for the new project to 2 after "a" and 3 after "b", so one undo takes
    // back one file even though both came from a single dialog.
    EXPECT_EQ(history_.current(), 3);  // one snapshot after each file
    EXPECT_EQ(host_.displays.back().clipCount, "Clip Count: 2");
}

TEST_F(Commands, UndoRemovesALoadedClipAndRedoReturnsIt) {
    loadClips({tone("a.wav")});
    timeline_.selectClip(project_.clips[0].get(), false);  // its window goes with the undo
    EXPECT_TRUE(commands_.isEnabled(kUndo));
    ASSERT_TRUE(commands_.execute(kUndo));
    EXPECT_EQ(project_.clipCount(), 0);
    ASSERT_TRUE(commands_.execute(kRedo));
    EXPECT_EQ(clipNames(), (std::vector<std::string>{"a"}));
    // The fake timeline counts clips that are removed while still selected. Zero means the
    // selection was dropped before the clip went, so nothing is left pointing at it.
    EXPECT_EQ(timeline_.removedWhileSelected, 0);
}

TEST_F(Commands, UndoReturnsADeletedClipAndRedoLeavesItInPlace) {
    loadClips({tone("a.wav")});
    timeline_.selectClip(project_.clips[0].get(), false);
    // No answer is scripted although the warning setting is unset and the question is asked. The
    // test relies on the fake prompts taking an unscripted check box question as a yes.
    ASSERT_TRUE(commands_.execute(kDeleteClip));
    EXPECT_EQ(project_.clipCount(), 0);
    EXPECT_EQ(timeline_.removedWhileSelected, 0);
    EXPECT_EQ(timeline_.selectedClip(), nullptr);
    commands_.execute(kUndo);
    EXPECT_EQ(clipNames(), (std::vector<std::string>{"a"}));
    // Delete takes its snapshot before the clip goes. The positions are 1 empty, 2 after the load
    // and 3 before the delete, and the last two both hold "a". Undo goes from 3 to 2 and redo back
    // to 3, so redo does not delete the clip again.
    commands_.execute(kRedo);
    EXPECT_EQ(clipNames(), (std::vector<std::string>{"a"}));
}

TEST_F(Commands, UndoAfterDeletingATrackBringsBackItsClipsAndAppendsATrack) {
    timeline_.selectTrack(1);
    loadClips({tone("a.wav")});
    timeline_.selectTrack(4);
    loadClips({tone("b.wav")});
    timeline_.selectTrack(1);
    ASSERT_TRUE(commands_.execute(kDeleteTrack));
    EXPECT_EQ(project_.trackCount(), 5);
    EXPECT_EQ(clipNames(), (std::vector<std::string>{"b"}));
    // Tracks behind the deleted one move up by one place, so the clip of track 4 is now on track
    // 3.
    EXPECT_EQ(project_.clips[0]->trackNumber, 3);
    commands_.execute(kUndo);
    EXPECT_EQ(project_.trackCount(), 6);
    ASSERT_EQ(project_.clipCount(), 2);
    // The clips return with the track numbers they had before the delete, 1 and 4. That needs six
    // tracks again, so undo has to restore the track count along with the clips.
    EXPECT_EQ(project_.clips[0]->trackNumber, 1);
    EXPECT_EQ(project_.clips[1]->trackNumber, 4);
}

// One run of a delete command. When asked is false, no box appears and the values of yes and
// checked have no effect.
struct ConfirmRow {
    const char* name;
    int command;
    const char* setting;
    const char* stored;  // the setting before, or null when unset
    bool asked;
    bool yes;
    bool checked;  // the user's check box
    bool deleted;
    const char* storedAfter;  // the setting after
};

// An unset setting counts as "ask" and is written as "1" afterwards. The check box is stored
// whatever the answer: "clip no, never again" keeps the clip and still turns the question off, so
// the next delete goes ahead unasked.
const ConfirmRow kConfirmRows[] = {
    {"clip yes", kDeleteClip, "bWarnClipDelete", nullptr, true, true, false, true, "1"},
    {"clip no", kDeleteClip, "bWarnClipDelete", nullptr, true, false, false, false, "1"},
    {"clip no, never again", kDeleteClip, "bWarnClipDelete", nullptr, true, false, true, false, "0"},
    {"clip yes, never again", kDeleteClip, "bWarnClipDelete", "1", true, true, true, true, "0"},
    {"clip not asked", kDeleteClip, "bWarnClipDelete", "0", false, false, false, true, "0"},
    {"track yes", kDeleteTrack, "bWarnTrackDelete", nullptr, true, true, false, true, "1"},
    {"track no, never again", kDeleteTrack, "bWarnTrackDelete", nullptr, true, false, true, false, "0"},
    {"track not asked", kDeleteTrack, "bWarnTrackDelete", "0", false, false, false, true, "0"},
};

// Commands already derives from ::testing::Test, so the parameter is added through
// WithParamInterface. TestWithParam would bring in a second Test base.
class DeleteConfirmation : public Commands, public ::testing::WithParamInterface<ConfirmRow> {};

TEST_P(DeleteConfirmation, AsksUnlessSwitchedOffAndStoresTheCheckBox) {
    const ConfirmRow& row = GetParam();
    // The clip is also needed for the track rows, since an empty track is deleted without a
    // question.
    loadClips({tone("a.wav")});
    timeline_.selectClip(project_.clips[0].get(), false);
    // A null leaves the setting unset, which it is at this point because SetUp deleted the hives.
    if (row.stored) SettingsStore::setString("Settings", row.setting, row.stored);
    prompts_.shown.clear();
    // Queued for each row. In the rows that do not ask, it simply stays in the queue.
    prompts_.checkAnswers.push_back({row.yes, row.checked});
    const int snapshots = history_.current();
    ASSERT_TRUE(commands_.execute(row.command));
    EXPECT_EQ(history_.current(), snapshots + 1);  // taken before asking, whatever the answer
    ASSERT_EQ(prompts_.shown.size(), row.asked ? 1u : 0u);
    if (row.asked) {
        EXPECT_EQ(prompts_.shown[0].title, "Confirm Delete");
        EXPECT_EQ(prompts_.shown[0].text, row.command == kDeleteClip
                                              ? "Are you sure you want to delete this clip from the current project?"
                                              : "Are you sure you want to remove this track from the current project?");
        EXPECT_EQ(prompts_.checkTexts[0], "Please do not show this message in future");
    }
    EXPECT_EQ(project_.clipCount(), row.deleted ? 0 : 1);
    if (row.command == kDeleteTrack) {
        EXPECT_EQ(project_.trackCount(), row.deleted ? 5 : 6);
    }
    EXPECT_EQ(SettingsStore::getString("Settings", row.setting, "unset"), row.storedAfter);
}

INSTANTIATE_TEST_SUITE_P(Rows, DeleteConfirmation, ::testing::ValuesIn(kConfirmRows), [](const auto& info) {
    // Test names may hold only letters, digits and underscores, so other characters are replaced:
    // "clip no, never again" becomes "clip_no__never_again". Two row names that differ only in
    // punctuation of equal length would collide, and names have to be unique.
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

TEST_F(Commands, AnEmptyTrackGoesWithoutAQuestionButTheLastTrackStays) {
    // Five deletes take the six tracks of a new project down to one without a box. The sixth,
    // below, is refused, and its error is the first box shown.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(commands_.execute(kDeleteTrack));
    EXPECT_TRUE(prompts_.shown.empty());
    EXPECT_EQ(project_.trackCount(), 1);
    EXPECT_EQ(timeline_.selectedTrack(), 0);
    commands_.execute(kDeleteTrack);
    EXPECT_EQ(project_.trackCount(), 1);
    ASSERT_EQ(prompts_.shown.size(), 1u);
    EXPECT_EQ(prompts_.shown[0].text,
              "Cannot delete this track because you must have at least one track in your project.");
    EXPECT_EQ(prompts_.shown[0].title, "Track Delete Error");
    EXPECT_EQ(prompts_.shown[0].icon, PromptIcon::Error);
}

// Commands that ask the save prompt before they replace or leave the project.
enum class Outcome { Opened, Closed, Exited };

// One way to leave the current project. The function gets whatever such a command might need, and
// the path names a project file that is ready to be opened.
struct PromptingCommand {
    const char* name;
    Outcome outcome;  // what happens once the prompt lets it go on
    std::function<void(Commands&, MainCommands&, test::FakeHost&, const std::string& project)> run;
};

class SavePrompt : public Commands, public ::testing::WithParamInterface<PromptingCommand> {
protected:
    // Written from a separate Project with a single track, so that after an open a track count of
    // 1 tells this file apart from the six tracks of a new or closed project.
    std::string savedProject() {
        const std::string path = (dir_ / "other.sdpr").string();
        Project other;
        other.addTrack();
        SilentProgress progress;
        EXPECT_EQ(saveProject(other, path, progress, prompts_), kJobDone);
        return path;
    }
};

TEST_P(SavePrompt, CancelLeavesTheProjectUntouched) {
    // Made before the current project is changed and before the prompts are cleared, so that boxes
    // from this preparation do not count.
    const std::string other = savedProject();
    modifiedProject();
    prompts_.shown.clear();
    prompts_.answers.push_back(PromptAnswer::Cancel);
    GetParam().run(*this, commands_, host_, other);
    ASSERT_EQ(prompts_.shown.size(), 1u);
    EXPECT_EQ(prompts_.shown[0].text, "The current project has been changed. Do you want to save the changes?");
    EXPECT_EQ(prompts_.shown[0].title, "Sondel");
    EXPECT_EQ(clipNames(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(project_.trackCount(), 6);
    EXPECT_TRUE(project_.modified);
    EXPECT_TRUE(project_.path.empty());
    // Matters most for the Exit row, where this counter is what shows that the window stayed open.
    EXPECT_EQ(host_.closed, 0);
}

TEST_P(SavePrompt, YesWhoseSaveFailsCountsAsCancel) {
    const std::string other = savedProject();
    modifiedProject();
    // The project has no path, so Yes leads to Save As. No save path is queued, so that dialog is
    // cancelled, nothing is saved, and the command must stop as it would on Cancel.
    prompts_.answers.push_back(PromptAnswer::Yes);  // Save As, whose dialog is cancelled
    GetParam().run(*this, commands_, host_, other);
    EXPECT_EQ(host_.requests.back().title, "Save File As");
    EXPECT_EQ(clipNames(), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(project_.modified);
    EXPECT_EQ(host_.closed, 0);
}

TEST_P(SavePrompt, NoGoesOn) {
    const std::string other = savedProject();
    modifiedProject();
    prompts_.answers.push_back(PromptAnswer::No);
    GetParam().run(*this, commands_, host_, other);
    // The outcomes differ in what is left behind: an opened project has the one track of the saved
    // file, and a closed one has the six of a new project. Exit returns early because it closes
    // the window without emptying the project, so the checks after the switch would not fit.
    switch (GetParam().outcome) {
        case Outcome::Opened:
            EXPECT_EQ(project_.path, other);
            EXPECT_EQ(project_.trackCount(), 1);
            break;
        case Outcome::Closed: EXPECT_EQ(project_.trackCount(), 6); break;
        case Outcome::Exited: EXPECT_EQ(host_.closed, 1); return;
    }
    EXPECT_EQ(project_.clipCount(), 0);
    EXPECT_FALSE(project_.modified);
    EXPECT_EQ(host_.closed, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, SavePrompt,
    ::testing::Values(
        PromptingCommand{"Open", Outcome::Opened,
                         [](Commands&, MainCommands& c, test::FakeHost& host, const std::string& project) {
                             // Queued here and not in the tests, because Open is the one row that
                             // gets its file through a dialog. Drop and Argument pass the path
                             // directly.
                             host.openFiles.push_back(project);
                             c.execute(kOpen);
                         }},
        PromptingCommand{"Close", Outcome::Closed,
                         [](Commands&, MainCommands& c, test::FakeHost&, const std::string&) { c.execute(kClose); }},
        PromptingCommand{"Exit", Outcome::Exited,
                         [](Commands&, MainCommands& c, test::FakeHost&, const std::string&) { c.execute(kExit); }},
        PromptingCommand{
            "Drop", Outcome::Opened,
            [](Commands&, MainCommands& c, test::FakeHost&, const std::string& project) { c.dropFiles({project}, 0); }},
        PromptingCommand{"Argument", Outcome::Opened,
                         [](Commands&, MainCommands& c, test::FakeHost&, const std::string& project) {
                             // The first argument stands for the program itself and is not opened,
                             // so the project has to come second.
                             c.handleArguments({"sondel", project});
                         }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Commands, SaveAsAProjectAndOpenItAgain) {
    timeline_.selectTrack(3);
    timeline_.setCursor(250);
    loadClips({tone("a.wav")});
    const fs::path saveDir = dir_ / "saved";
    fs::create_directories(saveDir);
    const std::string path = (saveDir / "My Mix.sdpr").string();
    host_.savePaths.push_back(path);
    ASSERT_TRUE(commands_.execute(kSaveAs));
    const FileDialogRequest& save = host_.requests.back();
    EXPECT_EQ(save.title, "Save File As");
    EXPECT_EQ(save.defaultExtension, "sdpr");
    EXPECT_STREQ(save.filters.front().name, "Sondel Project (*.sdpr)");
    // Nothing has been saved yet, so no save folder is remembered and the dialog falls back to the
    // music folder.
    EXPECT_EQ(save.folder, musicFolder());
    EXPECT_EQ(host_.jobs.back(), "Saving Project");
    EXPECT_EQ(project_.path, path);
    EXPECT_FALSE(project_.modified);
    // The title shows the file name without folder and extension: "My Mix.sdpr" becomes "My Mix".
    EXPECT_EQ(host_.displays.back().title, "Sondel - My Mix");
    EXPECT_EQ(SettingsStore::getString("Settings", "SaveDir", ""), saveDir.string());

    // Moved away from 0 so that the reset by Close can be seen. Close needs no prompt answer here,
    // because the save above cleared the modified flag.
    timeline_.setCursor(2500);
    ASSERT_TRUE(commands_.execute(kClose));
    EXPECT_EQ(project_.clipCount(), 0);
    EXPECT_EQ(project_.trackCount(), 6);
    EXPECT_EQ(timeline_.mixLength(), 5000);
    EXPECT_EQ(timeline_.cursor(), 0);
    EXPECT_EQ(host_.displays.back().title, "Sondel");

    host_.openFiles.push_back(path);
    ASSERT_TRUE(commands_.execute(kOpen));
    const FileDialogRequest& open = host_.requests.back();
    EXPECT_EQ(open.title, "Open File");
    EXPECT_STREQ(open.filters.back().name, "Sondel Project (*.sdpr)");
    EXPECT_EQ(host_.jobs.back(), "Loading Project");
    EXPECT_EQ(project_.trackCount(), 6);
    // The count is asserted before clips[0] is read. Track 3 and start 250 are not default values,
    // so they can only have come through the file.
    ASSERT_EQ(clipNames(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(project_.clips[0]->trackNumber, 3);
    EXPECT_EQ(project_.clips[0]->start, 250);
    EXPECT_EQ(project_.path, path);
    EXPECT_FALSE(project_.modified);
    EXPECT_GT(timeline_.rebuilds, 0);
    EXPECT_EQ(host_.displays.back().title, "Sondel - My Mix");

    host_.savePaths.push_back((saveDir / "next.sdpr").string());
    commands_.execute(kSaveAs);
    EXPECT_EQ(host_.requests.back().folder, saveDir.string());  // starts where the last save went
}

// Deletes the Music folder below HOME on disk, so HOME has to be a scratch home when these tests
// run.
TEST_F(Commands, FileDialogsStartInTheLastFolderUsedElseTheApplicationDataFolder) {
    // A fresh home without a music folder: every dialog starts in the application-data folder.
    fs::remove_all(fs::path(std::getenv("HOME")) / "Music");
    ASSERT_FALSE(fs::exists(shellFolderDefault("My Music")));
    // Nothing is queued for these three dialogs, so each is cancelled. A cancelled dialog still
    // records its request, and the request is what is checked here.
    commands_.execute(kOpen);
    commands_.execute(kLoadClips);
    commands_.execute(kSaveAs);
    ASSERT_EQ(host_.requests.size(), 3u);
    for (const FileDialogRequest& request : host_.requests) EXPECT_EQ(request.folder, appDataFolder()) << request.title;

    // The folder of the last file opened or loaded is where Open and Load Clips start next time.
    const fs::path songs = dir_ / "songs";
    fs::create_directories(songs);
    // Load Clips and Open share one remembered folder. A load from "songs" moves the start of
    // Open, and the file opened from dir_ further down moves the start of Load Clips back.
    host_.openFileLists.push_back({tone("songs/a.wav")});
    ASSERT_TRUE(commands_.execute(kLoadClips));
    commands_.execute(kOpen);
    EXPECT_EQ(host_.requests.back().folder, songs.string());
    host_.openFiles.push_back(tone("b.wav"));
    commands_.execute(kOpen);
    commands_.execute(kLoadClips);
    EXPECT_EQ(host_.requests.back().folder, dir_.string());

    // A remembered folder that has gone since: the application-data folder again.
    const fs::path gone = dir_ / "gone";
    fs::create_directories(gone);
    host_.savePaths.push_back((gone / "mix.sdpr").string());
    // The save has to succeed first, so that the folder really is remembered before it is deleted.
    ASSERT_TRUE(commands_.execute(kSaveAs));
    fs::remove_all(gone);
    commands_.execute(kSaveAs);
    EXPECT_EQ(host_.requests.back().folder, appDataFolder());
}

TEST_F(Commands, AProjectThatFailsToLoadLeavesTheCurrentProjectAsItWas) {
    loadClips({tone("a.wav")});
    // A seventh track tells the old project apart from a fresh one with six. Adding a track takes
    // no snapshot, so the history stays at 2 after the load, and the single undo at the end
    // removes the clip.
    commands_.execute(kAddTrack);
    // The user has agreed to lose the changes, but the old project may go only once the new file
    // has been read successfully.
    prompts_.answers.push_back(PromptAnswer::No);
    const fs::path broken = dir_ / "broken.sdpr";
    test::writeText(broken, "not a project");
    host_.openFiles.push_back(broken.string());
    commands_.execute(kOpen);
    EXPECT_EQ(prompts_.shown.back().title, "File Error");
    EXPECT_EQ(project_.trackCount(), 7);
    EXPECT_EQ(clipNames(), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(project_.modified);
    EXPECT_TRUE(project_.path.empty());
    // Its history stays too: undo takes the loaded clip away.
    commands_.execute(kUndo);
    EXPECT_EQ(project_.clipCount(), 0);
}

// Commands that put another document in the window, and the clips it starts with.
struct DocumentCommand {
    // A row of the document tests. The clips listed are what the window holds right after the
    // command: "x" from the file for Open, none for Close.
    const char* name;
    std::function<void(MainCommands&, test::FakeHost&, const std::string& projectFile)> run;
    std::vector<std::string> clips;
};

class FreshHistory : public Commands, public ::testing::WithParamInterface<DocumentCommand> {
protected:
    // A project file of one track with the clip "x".
    std::string projectFile() {
        // Built in a project of its own, so nothing of the preparation enters the history under
        // test.
        Project other;
        other.addTrack();
        SilentProgress progress;
        EXPECT_EQ(loadClipFromFile(other, tone("x.wav"), 0, 0, progress, prompts_), kJobDone);
        const std::string path = (dir_ / "x.sdpr").string();
        EXPECT_EQ(saveProject(other, path, progress, prompts_), kJobDone);
        return path;
    }
};

TEST_P(FreshHistory, UndoStepsOnlyThroughTheNewDocument) {
    const std::string file = projectFile();
    loadClips({tone("a.wav")});
    loadClips({tone("b.wav")});
    prompts_.answers.push_back(PromptAnswer::No);
    // Two loads have taken the history to 3 by now. The new document has to start again at one
    // snapshot, or undo would bring "a" and "b" into it.
    GetParam().run(commands_, host_, file);
    const std::vector<std::string> start = GetParam().clips;
    ASSERT_EQ(clipNames(), start);
    EXPECT_FALSE(commands_.isEnabled(kUndo));
    // The shortcut must obey the same rule as the menu: with Undo disabled, the key is reported as
    // not handled.
    EXPECT_FALSE(commands_.keyDown(keys::kCtrl | 'Z', false, false));
    EXPECT_EQ(clipNames(), start);
    // The user's own changes are undone, back to the document as it came, and no further.
    loadClips({tone("c.wav")});
    timeline_.selectClip(project_.clips.back().get(), false);
    // The history is 1 for the document, 2 with "c" and 3 from just before this delete. The first
    // undo goes to 2, where "c" is back, the second to 1, and the third finds nothing older and
    // changes nothing.
    ASSERT_TRUE(commands_.execute(kDeleteClip));
    commands_.execute(kUndo);
    EXPECT_EQ(clipNames().back(), "c");
    commands_.execute(kUndo);
    EXPECT_EQ(clipNames(), start);
    commands_.execute(kUndo);
    EXPECT_EQ(clipNames(), start);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, FreshHistory,
    ::testing::Values(
        DocumentCommand{"Open",
                        [](MainCommands& c, test::FakeHost& host, const std::string& file) {
                            host.openFiles.push_back(file);
                            c.execute(kOpen);
                        },
                        {"x"}},
        DocumentCommand{"Close", [](MainCommands& c, test::FakeHost&, const std::string&) { c.execute(kClose); }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Commands, SaveAsMp3MixesDownAndKeepsTitleAndModified) {
    test::registerBuiltComponents();
    loadClips({tone("a.wav")});
    const std::string mp3 = (dir_ / "mix.mp3").string();
    host_.savePaths.push_back(mp3);
    ASSERT_TRUE(commands_.execute(kSaveAs));
    EXPECT_EQ(host_.jobs.back(), "Saving Project");
    ASSERT_TRUE(fs::exists(mp3));
    // Without ffprobe the test checks only that the file exists. With it, the stream description
    // must begin with the codec name.
    if (test::haveProgram("ffprobe")) {
        EXPECT_EQ(test::probeStream(mp3).substr(0, 4), "mp3,");
    }
    // An mp3 is a mixdown and cannot be reopened as this project, so writing one must not count as
    // saving: the path stays empty and the changes are still marked as unsaved. The folder is
    // remembered all the same.
    EXPECT_TRUE(project_.path.empty());
    EXPECT_TRUE(project_.modified);
    EXPECT_EQ(host_.displays.back().title, "Sondel");
    EXPECT_EQ(SettingsStore::getString("Settings", "SaveDir", ""), dir_.string());
}

TEST_F(Commands, SaveWritesToThePathAndSaveWithoutPathAsks) {
    loadClips({tone("a.wav")});
    // The result is true although nothing was saved. It tells that the command ran, not that its
    // work succeeded.
    EXPECT_TRUE(commands_.execute(kSave));  // no path yet: the save dialog, cancelled
    EXPECT_EQ(host_.requests.back().title, "Save File As");
    EXPECT_TRUE(project_.modified);
    const std::string path = (dir_ / "p.sdpr").string();
    host_.savePaths.push_back(path);
    commands_.execute(kSave);
    EXPECT_EQ(project_.path, path);
    // Counted before the next save, to prove that a project with a path is written without another
    // dialog.
    const size_t dialogs = host_.requests.size();
    commands_.execute(kAddTrack);
    // With the file gone, finding it again afterwards proves that this save wrote it. The added
    // track is needed too, since Save is disabled while nothing has changed.
    fs::remove(path);
    ASSERT_TRUE(commands_.execute(kSave));
    EXPECT_EQ(host_.requests.size(), dialogs);
    EXPECT_TRUE(fs::exists(path));
    EXPECT_FALSE(project_.modified);
    EXPECT_FALSE(commands_.isEnabled(kSave));
}

TEST_F(Commands, BlockSkipsTheNextArgument) {
    // The first entry is a real sound file and still is not loaded, because that place belongs to
    // the program. "-block" then swallows "a.wav", which leaves "b.wav" to load.
    commands_.handleArguments({tone("zero.wav"), "-block", tone("a.wav"), tone("b.wav")});
    EXPECT_EQ(clipNames(), (std::vector<std::string>{"b"}));
    // The switch is matched in any case, and as the last argument it has nothing to skip, which
    // must do no harm.
    commands_.handleArguments({"sondel", "-BLOCK"});
    EXPECT_EQ(project_.clipCount(), 1);
}

TEST_F(Commands, InstallLoadsTheTwoSamplesOfTheSharedDataFolder) {
    if (!test::haveProgram("lame")) GTEST_SKIP() << "needs lame";
    const fs::path shared = dir_ / "shared";
    // Points the shared data folder of the registry into the test directory, so the samples are
    // looked up there and not in a folder of the real machine.
    ASSERT_TRUE(registryWrite(Hive::LocalMachine, kShellFoldersKey, "Common AppData", shared.string()));
    const fs::path samples = shared / "Veltmark" / "Sondel";
    fs::create_directories(samples);
    for (const char* name : {"Welcome", "Music"})
        ASSERT_EQ(test::run({"lame", "--quiet", tone(std::string(name) + ".wav"), (samples / name).string() + ".mp3"})
                      .exitCode,
                  0);
    commands_.handleArguments({"sondel", "-Install"});
    ASSERT_EQ(project_.clipCount(), 2);
    // The order of the list is the order of loading, Music before Welcome, although Music is on
    // the higher track.
    EXPECT_EQ(project_.clips[0]->name, "Music");
    EXPECT_EQ(project_.clips[0]->start, 950);
    EXPECT_EQ(project_.clips[0]->trackNumber, 2);
    EXPECT_EQ(project_.clips[1]->name, "Welcome");
    EXPECT_EQ(project_.clips[1]->start, 1952);
    EXPECT_EQ(project_.clips[1]->trackNumber, 1);
    // One for the new project and one after each of the two samples.
    EXPECT_EQ(history_.current(), 3);
}

TEST_F(Commands, AnArgumentEndingInSdprInAnyCaseOpensTheProject) {
    Project saved;
    saved.addTrack();
    saved.addTrack();
    SilentProgress progress;
    // The upper-case extension is on the file as well as in the argument, so the file is found
    // even where file names are case-sensitive. The title drops the extension in that spelling
    // too.
    const std::string path = (dir_ / "Song.SDPR").string();
    ASSERT_EQ(saveProject(saved, path, progress, prompts_), kJobDone);
    commands_.handleArguments({"sondel", path});
    EXPECT_EQ(project_.trackCount(), 2);
    EXPECT_EQ(project_.path, path);
    EXPECT_EQ(host_.displays.back().title, "Sondel - Song");
}

TEST_F(Commands, DroppingThreeFilesLoadsOnlyTheFirstOnTheTrackUnderTheDrop) {
    timeline_.setCursor(700);
    commands_.dropFiles({tone("a.wav"), tone("b.wav"), tone("c.wav")}, 4);
    EXPECT_EQ(clipNames(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(project_.clips[0]->trackNumber, 4);
    EXPECT_EQ(project_.clips[0]->start, 700);
    EXPECT_EQ(timeline_.selectedTrack(), 4);
    // The wait cursor goes on once and off again at the end. A missing false here would leave the
    // user with a busy pointer.
    EXPECT_EQ(host_.waitCursor, (std::vector<bool>{true, false}));
    // Only the first of the three files counts, so a single snapshot is added to the one of the
    // new project.
    EXPECT_EQ(history_.current(), 2);
    // A track of -1 selects nothing, so the clip goes to track 4, which the first drop selected.
    commands_.dropFiles({tone("d.wav")}, -1);  // beside the tracks: the selected track stays
    EXPECT_EQ(project_.clips.back()->trackNumber, 4);
}

// A project file holds 255 tracks and 255 clips: every way of adding one more refuses with a message,
// nothing is wrapped onto another track, and the menu items are disabled at the limit.
TEST_F(Commands, AddingPastTheLimitsOfAProjectFileIsRefusedWithAMessage) {
    while (project_.trackCount() < kMaxStoredTracks) ASSERT_TRUE(commands_.execute(kAddTrack));
    EXPECT_FALSE(commands_.isEnabled(kAddTrack));
    // This refusal and the next share one box. If both spoke up, the count below would be 2.
    EXPECT_FALSE(commands_.execute(kAddTrack));
    commands_.addTrackRequested();  // the timeline's own gesture
    EXPECT_EQ(project_.trackCount(), kMaxStoredTracks);
    ASSERT_EQ(prompts_.shown.size(), 1u);
    EXPECT_EQ(prompts_.shown[0].text, "Sondel cannot add another track: a project holds at most 255 tracks.");
    EXPECT_EQ(prompts_.shown[0].title, "Sondel");

    // A clip on the last track stays there.
    timeline_.selectTrack(kMaxStoredTracks - 1);
    // Track numbers start at 0, so the last of 255 tracks is 254. This is the case in which a
    // number one too high would show.
    loadClips({tone("last.wav", 0.1)});
    ASSERT_EQ(project_.clipCount(), 1);
    EXPECT_EQ(project_.clips[0]->trackNumber, kMaxStoredTracks - 1);

    // Fills the project up to 254 clips directly from audio that is already loaded, which saves
    // making and reading hundreds of files. It leaves room for exactly one more.
    while (project_.clipCount() < kMaxStoredClips - 1)
        project_.addClipFromAudio(project_.clips[0]->audio, "copy", 0, 0);
    EXPECT_TRUE(commands_.isEnabled(kLoadClips));
    const std::string a = tone("a.wav", 0.1), b = tone("b.wav", 0.1), c = tone("c.wav", 0.1);
    // The first file takes the last place, the second is refused by name, and the third gets no
    // box of its own.
    loadClips({a, b, c});
    EXPECT_EQ(project_.clipCount(), kMaxStoredClips);
    EXPECT_EQ(project_.clips.back()->name, "a");
    EXPECT_FALSE(commands_.isEnabled(kLoadClips));
    ASSERT_EQ(prompts_.shown.size(), 2u);  // one for the three files
    EXPECT_EQ(prompts_.shown[1].text, "Sondel cannot load the file \"" + b + "\": a project holds at most 255 clips.");

    commands_.dropFiles({c}, 0);
    commands_.handleArguments({"sondel", c});
    EXPECT_EQ(project_.clipCount(), kMaxStoredClips);
    // The drop and the argument each add one box to the two shown before. Both were given the same
    // file, so their texts must be equal.
    ASSERT_EQ(prompts_.shown.size(), 4u);
    EXPECT_EQ(prompts_.shown[3].text, prompts_.shown[2].text);
}

// Lengths are in milliseconds and the clip's in seconds. When after equals mixLength, the command
// is expected to refuse.
struct MixTimeRow {
    int32_t mixLength;
    double clipSeconds;  // 0: no clip
    int32_t after;
};

class DecreaseMixTime : public Commands, public ::testing::WithParamInterface<MixTimeRow> {};

TEST_P(DecreaseMixTime, NeverBelowTheMixPlusOneNorBelowOne) {
    const MixTimeRow row = GetParam();
    if (row.clipSeconds > 0) loadClips({tone("a.wav", row.clipSeconds)});
    // Loading the clip has set the flag. It is cleared here so that the last check sees only what
    // the command itself did.
    project_.modified = false;
    timeline_.setMixLength(row.mixLength);
    commands_.execute(kDecreaseMixTime);
    EXPECT_EQ(timeline_.mixLength(), row.after);
    EXPECT_EQ(project_.modified, row.after != row.mixLength);
}

// The step is 5000 ms and is taken whole or not at all. Without clips the floor is 1: 5001 becomes
// 1, while 5000 would become 0 and stays. A clip of one second ends at 1000, so the floor is 1001:
// 6001 becomes 1001, while 6000 would become 1000 and stays.
INSTANTIATE_TEST_SUITE_P(Rows, DecreaseMixTime,
                         ::testing::Values(MixTimeRow{5000, 0, 5000}, MixTimeRow{5001, 0, 1},
                                           MixTimeRow{12000, 0, 7000}, MixTimeRow{6000, 1.0, 6000},
                                           MixTimeRow{6001, 1.0, 1001}, MixTimeRow{4000, 0, 4000}));

TEST_F(Commands, IncreaseMixTimeAddsFiveSeconds) {
    commands_.execute(kIncreaseMixTime);
    EXPECT_EQ(timeline_.mixLength(), 10000);
    EXPECT_TRUE(project_.modified);
    EXPECT_EQ(host_.displays.back().fileLength, "0:00:10.00");
}

TEST_F(Commands, PunchMarksGoOnTheSelectedClipOrOnEveryClip) {
    loadClips({tone("a.wav"), tone("b.wav")});
    timeline_.setCursor(400);
    // No clip is selected at this point, so the mark goes on both. The selection made further down
    // limits the punch-out to the second clip.
    ASSERT_TRUE(commands_.execute(kSetPunchIn));
    for (const auto& clip : project_.clips) {
        EXPECT_TRUE(clip->punchInSet);
        EXPECT_EQ(clip->punchIn, 400);
    }
    timeline_.selectClip(project_.clips[1].get(), false);
    timeline_.setCursor(900);
    commands_.execute(kSetPunchOut);
    EXPECT_FALSE(project_.clips[0]->punchOutSet);
    EXPECT_TRUE(project_.clips[1]->punchOutSet);
    EXPECT_EQ(project_.clips[1]->punchOut, 900);
    const int before = history_.current();
    commands_.execute(kClearPunchMarks);
    EXPECT_EQ(history_.current(), before + 1);
    EXPECT_FALSE(project_.clips[1]->punchInSet || project_.clips[1]->punchOutSet);
    // Clearing resets the stored time along with the flag. Only the selected clip is affected, so
    // the first one keeps its punch-in.
    EXPECT_EQ(project_.clips[1]->punchIn, 0);
    EXPECT_TRUE(project_.clips[0]->punchInSet);
    commands_.execute(kUndo);  // the snapshot after Set Punch Out
    ASSERT_EQ(project_.clipCount(), 2);
    EXPECT_TRUE(project_.clips[1]->punchInSet && project_.clips[1]->punchOutSet);
}

TEST_F(Commands, RenameLockAndTheLockCaption) {
    loadClips({tone("a.wav")});
    // The pointer is kept for the whole test, which works because nothing here removes or restores
    // clips. An undo in between could leave it dangling.
    Clip* clip = project_.clips[0].get();
    EXPECT_FALSE(commands_.isEnabled(kRenameClip));
    timeline_.selectClip(clip, false);
    // A name is cut to 259 characters and not refused, so 300 typed characters leave the first
    // 259. The single queued text is used up here, which makes the second rename a cancelled one.
    host_.typedTexts.push_back(std::string(300, 'x'));
    ASSERT_TRUE(commands_.execute(kRenameClip));
    EXPECT_EQ(host_.textPrompts, (std::vector<std::string>{"Please enter the clip name"}));
    EXPECT_EQ(host_.textsShown, (std::vector<std::string>{"a"}));
    EXPECT_EQ(clip->name, std::string(259, 'x'));
    commands_.execute(kRenameClip);  // cancelled
    EXPECT_EQ(clip->name, std::string(259, 'x'));

    // The caption names what the command would do next, so it changes with the lock. In a menu
    // text the ampersand marks the access key and the tab sets off the shortcut.
    EXPECT_STREQ(commands_.itemState(kLockClip, commands_.menuContext(MenuKind::MenuBar)).caption,
                 "Loc&k Clip\tCtrl+K");
    ASSERT_TRUE(commands_.keyDown(keys::kCtrl | 'K', false, false));
    EXPECT_TRUE(clip->locked);
    EXPECT_STREQ(commands_.itemState(kLockClip, commands_.menuContext(MenuKind::MenuBar)).caption,
                 "Unlock Clip\tCtrl+K");
    EXPECT_STREQ(commands_.itemState(kLockClip, commands_.menuContext(MenuKind::Timeline)).caption,
                 "Unlock Clip\tCtrl+K");
    commands_.execute(kLockClip);
    EXPECT_FALSE(clip->locked);
}

TEST_F(Commands, TimelineMessages) {
    loadClips({tone("a.wav")});
    project_.modified = false;
    // Raised before each comparison below, so each message has to add exactly one snapshot,
    // neither none nor two.
    int before = history_.current();
    commands_.changed(Change::ClipMoved);
    EXPECT_TRUE(project_.modified);
    EXPECT_EQ(history_.current(), ++before);
    commands_.changed(Change::FadePointMoved);
    EXPECT_EQ(history_.current(), ++before);
    commands_.addTrackRequested();
    EXPECT_EQ(project_.trackCount(), 7);
    EXPECT_EQ(timeline_.scrolledToEnd, 1);
    commands_.deleteClipRequested(*project_.clips[0]);
    EXPECT_EQ(project_.clipCount(), 0);
    // 61234 ms is one minute, one second and 234 ms, and the position shows hundredths, hence
    // ".23". The selection runs from 1000 to 3500, which is 2500 ms, and is shown to the
    // millisecond.
    timeline_.setCursor(61234);
    timeline_.setSelection(1000, 3500);
    commands_.cursorMoved();
    EXPECT_EQ(host_.displays.back().position, "0:01:01.23");
    EXPECT_EQ(host_.displays.back().selectionLength, "0:00:02.500");
}

TEST_F(Commands, MuteAndSoloOfTheSelectedTrack) {
    loadClips({tone("a.wav")});
    timeline_.selectClip(project_.clips[0].get(), false);
    // Taken after the load, so that the comparison below covers only the mute and solo commands.
    const int rebuilds = timeline_.rebuilds;
    timeline_.selectTrack(2);
    ASSERT_TRUE(commands_.keyDown(keys::kCtrl | 'M', false, false));
    EXPECT_TRUE(project_.tracks[2]->mute);
    EXPECT_TRUE(project_.modified);
    ASSERT_TRUE(commands_.keyDown(keys::kCtrl | 'L', false, false));
    EXPECT_TRUE(project_.tracks[2]->solo);
    EXPECT_FALSE(project_.tracks[2]->mute);  // never both
    // The solo rule holds at once: every other track is muted by the solo.
    for (int i : {0, 1, 3, 4, 5}) EXPECT_TRUE(project_.tracks[i]->mute && project_.tracks[i]->mutedBySolo) << i;
    // Solo is a toggle. Taking it away must also lift the mutes it put on the other five tracks,
    // or they would stay silent with no solo to explain it.
    commands_.execute(kSoloTrack);
    EXPECT_FALSE(project_.tracks[2]->solo);
    for (const auto& track : project_.tracks) EXPECT_FALSE(track->mute);
    // Every row shows its switches again; the windows are not rebuilt, so the selected clip stays.
    EXPECT_EQ(timeline_.refreshedTracks.size(), 3u * 6u);
    EXPECT_EQ(timeline_.rebuilds, rebuilds);
    EXPECT_EQ(timeline_.selectedClip(), project_.clips[0].get());
    commands_.execute(kRecordMode);
    EXPECT_TRUE(project_.tracks[2]->recordArmed);
    EXPECT_EQ(timeline_.refreshedTracks.size(), 4u * 6u);
}

TEST_F(Commands, TheEffectsItemOpensTheChainOfTheSelectedTrack) {
    timeline_.selectTrack(4);
    EXPECT_TRUE(commands_.itemState(kTrackEffects, commands_.menuContext(MenuKind::MenuBar)).enabled);
    ASSERT_TRUE(commands_.execute(kTrackEffects));
    // Exactly one chain is opened, although the track holds no clips.
    EXPECT_EQ(timeline_.effectChainsOpened, std::vector<int>{4});
}

TEST_F(Commands, KeysRunEnabledCommandsOnly) {
    ASSERT_TRUE(commands_.keyDown(keys::kCtrl | 'T', false, false));
    EXPECT_EQ(project_.trackCount(), 7);
    // Adding a track changes the project but takes no snapshot, so there is still nothing to undo.
    EXPECT_FALSE(commands_.keyDown(keys::kCtrl | 'Z', false, false));  // one snapshot only
    EXPECT_FALSE(commands_.keyDown(keys::kF1 + 8, false, false));      // no player yet
    // A held key whose command is disabled is not claimed either, neither on a repeat nor on the
    // release, so both stay free for others to handle.
    EXPECT_FALSE(commands_.keyDown(keys::kLeft, true, false));
    EXPECT_FALSE(commands_.keyUp(keys::kLeft));
    EXPECT_FALSE(commands_.keyDown('A', false, false));
}

TEST_F(Commands, ViewToggleSettingsAndZoomGoesToTheTimeline) {
    commands_.execute(kToolBar);
    // The setting was unset before, and the first toggle stores "0", so an unset value counts as a
    // visible tool bar.
    EXPECT_EQ(SettingsStore::getString("Settings", "ShowMainToolbar", ""), "0");
    EXPECT_FALSE(commands_.itemState(kToolBar, commands_.menuContext(MenuKind::MenuBar)).checked);
    commands_.execute(kToolBar);
    EXPECT_EQ(host_.toolBar, (std::vector<bool>{false, true}));
    ASSERT_TRUE(commands_.execute(kClipManager));
    // The command only tells the host to show or hide the window and reads the state back from
    // this setting. The fake host has no window to store it, so the test does, and the next toggle
    // then shows the window again.
    SettingsStore::setBool("ClipManagerWin", "Visible", false);  // as the shown window stores it
    EXPECT_FALSE(commands_.itemState(kClipManager, commands_.menuContext(MenuKind::MenuBar)).checked);
    ASSERT_TRUE(commands_.execute(kClipManager));
    EXPECT_EQ(host_.clipManager, (std::vector<bool>{false, true}));
    commands_.setEnvelopeMode(1);
    EXPECT_EQ(SettingsStore::getInt("Settings", "Envelope", 0), 1);
    timeline_.zooms.clear();  // the start-up showed the new timeline whole
    // Relies on the eight zoom ids being consecutive and in the order listed below. An id added in
    // the middle breaks the loop or the comparison.
    for (int id = kZoomInHorizontally; id <= kZoomOutFullBothAxes; ++id) ASSERT_TRUE(commands_.execute(id));
    EXPECT_EQ(timeline_.zooms, (std::vector<ZoomCommand>{ZoomCommand::InHorizontally, ZoomCommand::OutHorizontally,
                                                         ZoomCommand::ToSelection, ZoomCommand::FullHorizontally,
                                                         ZoomCommand::InVertically, ZoomCommand::OutVertically,
                                                         ZoomCommand::FullVertically, ZoomCommand::OutFullBothAxes}));
}

TEST_F(Commands, HelpItemsOpenTheirPages) {
    for (const int id : {kHelpContents, kHomePage, kFeedbackPage, kBugReportPage, kVendorHomePage})
        ASSERT_TRUE(commands_.execute(id));
    ASSERT_EQ(host_.opened.size(), 5u);
    EXPECT_EQ(host_.opened[0], "help:index");
    EXPECT_EQ(host_.opened[1], "http://www.veltmark.com/sondel/index.html");
    // A search from the end limited to position 0 is a test of how the text begins. The rest is
    // left open because it holds the version, which changes.
    EXPECT_EQ(host_.opened[2].rfind("http://www.veltmark.com/suggestions/index.html?software=Sondel&version=", 0), 0u);
    EXPECT_EQ(host_.opened[3].rfind("http://www.veltmark.com/software/bug.html?software=Sondel&version=", 0), 0u);
    EXPECT_EQ(host_.opened[4], "http://www.veltmark.com/");
}

TEST_F(Commands, SetRecordingDeviceShowsTheSelectedTracksInputAndStoresOnlyAnOk) {
    timeline_.selectTrack(4);
    Track& track = *project_.tracks[4];
    // The second number is the input channel. It starts at 1 so that the dialog can be seen to
    // open with the track's own value and not with a default.
    track.recordInput = {0, 1};
    host_.recordInputs.push_back({0, 3});
    ASSERT_TRUE(commands_.execute(kSetRecordingDevice));
    ASSERT_EQ(host_.recordInputsShown.size(), 1u);
    EXPECT_EQ(host_.recordInputsShown[0].inputChannel, 1);
    EXPECT_EQ(track.recordInput.inputChannel, 3);
    // The saved channel has to follow the one in use, and the device name is filled in by the same
    // OK.
    EXPECT_EQ(track.savedInputChannel, 3);
    EXPECT_EQ(track.recordDeviceName, "[Default Sound In]");
    // Cancel leaves the track as it was.
    ASSERT_TRUE(commands_.execute(kSetRecordingDevice));
    // Nothing is queued this time, so the dialog is shown a second time and cancelled.
    EXPECT_EQ(host_.recordInputsShown.size(), 2u);
    EXPECT_EQ(track.recordInput.inputChannel, 3);
}

// What the user leaves in the Options sheet: the working folder stored by its OK (or its Apply before
// Cancel), and whether the program then closes.
struct OptionsCase {
    const char* name;
    WorkingFolderChoice before;
    WorkingFolderChoice stored;
    // What the sheet returns. False with a changed folder stands for Apply followed by Cancel.
    bool ok;
    bool closes;
};

class OptionsCommand : public Commands, public ::testing::WithParamInterface<OptionsCase> {};

TEST_P(OptionsCommand, ClosesTheProgramOnlyWhenTheWorkingFolderChanged) {
    const OptionsCase& c = GetParam();
    // Written straight to the settings, as an earlier session would have left them, so the command
    // has a state to compare with afterwards.
    SettingsStore::setBool("Settings", "UseDefaultWorkingDir", c.before.useDefault);
    SettingsStore::setString("Settings", "WorkingFolder", c.before.folder);
    ASSERT_TRUE(commands_.isEnabled(kOptions));
    // Runs in place of the sheet: it stores the new choice while the sheet is "open" and then
    // reports how it was left. The captures are references, which is fine because the command runs
    // before this test ends.
    host_.optionsSheet = [&] {
        storeGeneralOptions({"[Default Sound Out]", c.stored});
        return c.ok;
    };
    ASSERT_TRUE(commands_.execute(kOptions));
    EXPECT_EQ(host_.closed, c.closes ? 1 : 0);
    if (!c.closes) {
        EXPECT_TRUE(prompts_.shown.empty());
        return;
    }
    // The project is unmodified, so no save prompt joins this box.
    ASSERT_EQ(prompts_.shown.size(), 1u);
    EXPECT_EQ(prompts_.shown[0].text,
              "Sondel will now close because you changed the audio working folder.\r\r"
              "Please re-run Sondel to start with the new working folder.");
    EXPECT_EQ(prompts_.shown[0].title, "Shut Down Required");
}

// Switching between the default and a named folder counts as a change even when the path text is
// the same. Between two named folders the paths decide, compared without regard to case, so
// "/data/a" and "/DATA/A" are equal. The last row stores a new folder and stays open because the
// sheet was cancelled.
INSTANTIATE_TEST_SUITE_P(
    Commands, OptionsCommand,
    ::testing::Values(OptionsCase{"Unchanged", {true, "/data/a"}, {true, "/data/a"}, true, false},
                      OptionsCase{"DefaultChosen", {false, "/data/a"}, {true, "/data/a"}, true, true},
                      OptionsCase{"FolderSpecified", {true, "/data/a"}, {false, "/data/a"}, true, true},
                      OptionsCase{"OtherFolder", {false, "/data/a"}, {false, "/data/b"}, true, true},
                      OptionsCase{"SameFolderOtherCase", {false, "/data/a"}, {false, "/DATA/A"}, true, false},
                      // A default folder keeps the store where it is, whatever the path box held.
                      OptionsCase{"PathOfTheDefault", {true, "/data/a"}, {true, "/data/b"}, true, false},
                      OptionsCase{"AppliedThenCancelled", {true, "/data/a"}, {false, "/data/b"}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Commands, AChangedWorkingFolderClosesThroughTheSavePrompt) {
    modifiedProject();
    prompts_.shown.clear();
    host_.optionsSheet = [] {
        storeGeneralOptions({"[Default Sound Out]", {false, "/data/b"}});
        return true;
    };
    prompts_.answers.push_back(PromptAnswer::Cancel);
    ASSERT_TRUE(commands_.execute(kOptions));
    ASSERT_EQ(prompts_.shown.size(), 2u);
    EXPECT_EQ(prompts_.shown[0].title, "Shut Down Required");
    EXPECT_EQ(prompts_.shown[1].text, "The current project has been changed. Do you want to save the changes?");
    // Cancel at the save prompt keeps the program open, but the new folder has already been
    // stored.
    EXPECT_EQ(host_.closed, 0);
    prompts_.answers.push_back(PromptAnswer::No);
    // The folder must differ from "/data/b", which the first round stored. Choosing that one again
    // would count as unchanged, and no shutdown would follow.
    host_.optionsSheet = [] {
        storeGeneralOptions({"[Default Sound Out]", {false, "/data/c"}});
        return true;
    };
    ASSERT_TRUE(commands_.execute(kOptions));
    EXPECT_EQ(host_.closed, 1);
}

TEST_F(Commands, TheClipListMenuNeedsARowAndAClip) {
    loadClips({tone("a.wav")});
    timeline_.selectClip(project_.clips[0].get(), false);
    for (const int id : {kDeleteClip, kLockClip, kRenameClip, kSetPunchIn, kSetPunchOut, kClearPunchMarks}) {
        // The row flag concerns the clip list's menu alone: the timeline's menu stays enabled by
        // the selected clip, whether or not a row is selected.
        commands_.setClipListRowSelected(false);
        EXPECT_FALSE(commands_.itemState(id, commands_.menuContext(MenuKind::ClipList)).enabled) << id;
        EXPECT_TRUE(commands_.itemState(id, commands_.menuContext(MenuKind::Timeline)).enabled) << id;
        commands_.setClipListRowSelected(true);
        EXPECT_TRUE(commands_.itemState(id, commands_.menuContext(MenuKind::ClipList)).enabled) << id;
    }
    // The row is still marked as selected, so this shows that the row alone is not enough without
    // a clip.
    timeline_.selectClip(nullptr, false);
    EXPECT_FALSE(commands_.itemState(kDeleteClip, commands_.menuContext(MenuKind::ClipList)).enabled);
}

TEST_F(Commands, LoadFromCdAddsTheTrackAtTheStartOfTheSelectedTrack) {
    ClipAudio audio;
    {
        // The writer lives in a block of its own, so it is finished before the audio is handed on.
        // The buffer holds 588 frames of two channels, 1176 values.
        AudioSinkPtr writer = createClipAudioWriter(audio, 44100, 2);
        const std::vector<int32_t> frames(2 * 588, 160);
        writer->write(frames.data(), 588);
    }
    timeline_.selectTrack(3);
    // Set away from 0 to show that this command ignores the cursor, unlike Load Clips: the clip is
    // expected at 0.
    timeline_.setCursor(5000);
    // Cancel in the dialog changes nothing.
    ASSERT_TRUE(commands_.execute(kLoadFromCd));
    EXPECT_EQ(project_.clipCount(), 0);
    EXPECT_FALSE(project_.modified);
    host_.cdTracks.emplace_back(audio, "Track 02");
    ASSERT_TRUE(commands_.execute(kLoadFromCd));
    ASSERT_EQ(project_.clipCount(), 1);
    const Clip& clip = *project_.clips.front();
    EXPECT_EQ(clip.name, "Track 02");
    EXPECT_EQ(clip.start, 0);
    EXPECT_EQ(clip.trackNumber, 3);
    EXPECT_EQ(clip.audio.totalFrames(), 588);
    EXPECT_TRUE(project_.modified);
    // One step back removes the clip, so the load has taken its snapshot and the cancelled dialog
    // has added nothing in between.
    ASSERT_TRUE(commands_.execute(kUndo));
    EXPECT_EQ(project_.clipCount(), 0);
}

TEST_F(Commands, CommandsWithoutTheirEnginesAreDisabledAndDoNothing) {
    loadClips({tone("a.wav")});
    // A clip is selected and a hover point set, so a disabled item below cannot be put down to a
    // missing selection.
    timeline_.selectClip(project_.clips[0].get(), false);
    timeline_.hoverPoint = 0;
    const int later[] = {kSaveAsAndBurn,
                         kRecordClip,
                         kEditClip,
                         kRefreshClip,
                         kRecord,
                         kPlay,
                         kStop,
                         kGoToStart,
                         kRewind,
                         kFastForward,
                         kGoToEnd,
                         kScrub,
                         kInstallRelatedTools,
                         kCheckForUpdate,
                         kAbout,
                         kToolLauncher};
    const size_t dialogs = host_.requests.size();
    for (const int id : later) {
        // Checked in both ways because they are separate paths: the menu asks for the item's
        // state, while execute can be reached without a menu.
        EXPECT_FALSE(commands_.itemState(id, commands_.menuContext(MenuKind::Timeline)).enabled) << id;
        EXPECT_FALSE(commands_.execute(id)) << id;
    }
    EXPECT_EQ(host_.requests.size(), dialogs);
    // Every other item of the menus has its action.
    for (const Menu& menu : mainMenus())
        for (const MenuItem& item : menu.items)
            if (item.id != 0 && std::find(std::begin(later), std::end(later), item.id) == std::end(later)) {
                // Asks only whether an action exists and does not run it, since many items would
                // be disabled in this state or would change it. An item added to a menu without an
                // action fails here until it gets one or joins the list above.
                EXPECT_TRUE(commands_.handles(item.id)) << item.id;
            }
}

}  // namespace
}  // namespace sondel
