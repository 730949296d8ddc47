// The window's file dialogs start in the folder the commands ask for, or its nearest existing parent.
#include "ui/main_window/file_dialogs.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <filesystem>

#include "test_support.h"
#include "ui/framework/modal_driver.h"

namespace sondel::ui {
namespace {

namespace fs = std::filesystem;

// The folder the open dialog showed for a requested folder (the dialog is cancelled).
QString shownFolder(const fs::path& requested) {
    QString shown;
    test::whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        shown = dialog->directory().absolutePath();
        dialog->reject();
    });
    EXPECT_EQ(openFileDialog(nullptr, {"Open File", {}, "wav", requested.string()}), "");
    return shown;
}

TEST(FileDialogs, StartInTheRequestedFolderOrItsNearestExistingParent) {
    const fs::path base = sondel::test::freshDir("dialog-folders");
    fs::create_directories(base / "songs");
    EXPECT_EQ(shownFolder(base / "songs"), QString::fromStdString((base / "songs").string()));
    EXPECT_EQ(shownFolder(base / "gone" / "deeper"), QString::fromStdString(base.string()));
}

}  // namespace
}  // namespace sondel::ui
