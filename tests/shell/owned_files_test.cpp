#include "shell/owned_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "test_support.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;

// A process id above the kernel's largest, so nothing runs under it.
const std::string kGoneMark = "4194999-1";

TEST(OwnedFiles, LeftoversOfGoneOwnersAreRemovedAndNothingElse) {
    const fs::path dir = test::freshDir("owned");
    struct Row {
        std::string name;
        bool kept;
    };
    const std::vector<Row> rows = {
        {"x.sdpr." + ownerMark() + ".1.saving", true},                  // this process runs
        {"x.sdpr." + kGoneMark + ".1.saving", false},                   // its owner is gone
        {"x.sdpr." + std::to_string(getpid()) + "-1.1.saving", false},  // the id is in use, by another process
        {"x.sdpr.abc.1.saving", true},                                  // not a mark
        {"x.sdpr." + kGoneMark + ".saving", true},                      // no part after the mark
        {"y.sdpr." + kGoneMark + ".1.saving", true},                    // another target's
        {"x.sdpr." + kGoneMark + ".1.sav", true},
        {"x.sdpr", true},
    };
    for (const Row& row : rows) test::writeText(dir / row.name, "partial");
    const fs::path heldName = dir / ("x.sdpr." + kGoneMark + ".2.saving");
    test::writeText(heldName, "held");
    const std::unique_ptr<OwnerHold> hold = holdOwned(heldName.string());
    ASSERT_TRUE(hold);

    removeLeftovers(dir.string(), "x.sdpr.", ".saving");
    for (const Row& row : rows) EXPECT_EQ(fs::exists(dir / row.name), row.kept) << row.name;
    EXPECT_TRUE(fs::exists(heldName)) << "a held file's owner still runs";
}

TEST(OwnedFiles, AFolderOfAGoneOwnerGoesWithWhatItHolds) {
    const fs::path dir = test::freshDir("owned-folders");
    const fs::path gone = dir / ("store-" + kGoneMark + ".abc");
    const fs::path mine = dir / (markedName("store-") + "abc");
    fs::create_directories(gone / "inner");
    test::writeText(gone / "inner" / "0.aud", "audio");
    fs::create_directory(mine);
    fs::create_directory_symlink(gone, dir / ("store-" + kGoneMark + ".link"));

    removeLeftovers(dir.string(), "store-", "");
    EXPECT_FALSE(fs::exists(gone));
    EXPECT_TRUE(fs::exists(mine));
    EXPECT_TRUE(fs::is_symlink(dir / ("store-" + kGoneMark + ".link"))) << "links are never followed nor removed";
}

// A run notes the marked files it makes elsewhere in its own folder; whoever removes that folder once
// its owner is gone removes those files too, and only files that bear that owner's mark.
TEST(OwnedFiles, AGoneOwnersFolderTakesTheFilesItsNotesNameAndNothingElse) {
    const fs::path dir = test::freshDir("owned-notes");
    const fs::path elsewhere = test::freshDir("owned-notes-elsewhere");
    const fs::path gone = dir / ("store-" + kGoneMark + ".abc");
    const fs::path mine = dir / (markedName("store-") + "abc");
    fs::create_directory(gone);
    fs::create_directory(mine);
    struct Row {
        fs::path file;
        const fs::path& noter;
        bool kept;
    };
    const std::vector<Row> rows = {
        {elsewhere / ("x.sdpr." + kGoneMark + ".1.saving"), gone, false},
        {elsewhere / "x.sdpr", gone, true},                                 // no mark
        {elsewhere / ("y.sdpr.4194998-1.1.saving"), gone, true},            // another owner's
        {elsewhere / ("z.sdpr." + ownerMark() + ".1.saving"), mine, true},  // its owner runs
    };
    std::vector<std::unique_ptr<OwnedNote>> notes;
    for (const Row& row : rows) {
        test::writeText(row.file, "partial");
        notes.push_back(noteOwnedFile(row.noter.string(), row.file.string()));
        ASSERT_TRUE(notes.back());
    }
    const fs::path target = elsewhere / "kept.wav";
    test::writeText(target, "the user's");
    const fs::path link = elsewhere / ("w.sdpr." + kGoneMark + ".1.saving");
    fs::create_symlink(target, link);
    notes.push_back(noteOwnedFile(gone.string(), link.string()));

    removeLeftovers(dir.string(), "store-", "");
    EXPECT_FALSE(fs::exists(gone));
    for (const Row& row : rows) EXPECT_EQ(fs::exists(row.file), row.kept) << row.file;
    EXPECT_TRUE(fs::is_symlink(link)) << "a link is not followed nor removed";
    EXPECT_TRUE(fs::exists(target));

    const size_t mineNotes = std::distance(fs::directory_iterator(mine), fs::directory_iterator());
    EXPECT_EQ(mineNotes, 1u);
    notes.clear();
    EXPECT_TRUE(fs::is_empty(mine)) << "a note goes with its object";
}

}  // namespace
}  // namespace sondel
