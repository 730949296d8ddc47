/*
 * Checks the life of a dialog and of a sheet of pages by driving small subclasses and looking at
 * what their hooks were asked. RecordingDialog writes each hook call to a list, so the tests
 * compare whole sequences from init to destroy. SheetPage can be told to refuse OK or Cancel and
 * counts its setups, which shows when the sheet starts a page and which pages it asks. Modal cases
 * set their handler before showModal(), because that call returns only once the dialog has ended.
 */
#include "ui/framework/dialog_window.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "ui/framework/modal_driver.h"
#include "ui/framework/property_sheet.h"

namespace sondel::ui {
namespace {

// A dialog with OK, Cancel and one more button that records what its operations saw.
class RecordingDialog : public DialogWindow {
public:
    explicit RecordingDialog(QWidget* parent = nullptr) : DialogWindow(parent) {}
    std::vector<std::string> calls;
    bool allowOk = true;
    bool allowCancel = true;

    void clickControl(int id) { qobject_cast<QPushButton*>(findControl(this, id))->click(); }

protected:
    void init() override {
        calls.push_back("init");
        // The buttons are made here and not in the constructor, so clickControl works only once
        // the dialog has been shown. 105 has no built-in meaning and reaches command(), while OK
        // and Cancel go to their own hooks.
        for (int id : {kIdOk, kIdCancel, 105}) setControlId(new QPushButton(this), id);
    }
    bool onOk() override {
        calls.push_back("ok");
        return allowOk;
    }
    bool onCancel() override {
        calls.push_back("cancel");
        return allowCancel;
    }
    void command(int id, int code) override {
        calls.push_back("command " + std::to_string(id) + " " + std::to_string(code));
    }
    void afterMessage() override { calls.push_back("after"); }
    void onDestroy() override { calls.push_back("destroy"); }
};

using Calls = std::vector<std::string>;

TEST(DialogWindow, ShowModalIsTrueForOkOnly) {
    const std::pair<int, bool> cases[] = {{kIdOk, true}, {kIdCancel, false}};
    for (const auto& [button, expected] : cases) {
        RecordingDialog dialog;
        // button is copied by name because, before C++20, a lambda cannot capture a structured
        // binding directly.
        test::whenModal([&dialog, button = button](QWidget*) {
            dialog.clickControl(105);
            dialog.clickControl(button);
        });
        EXPECT_EQ(dialog.showModal(), expected);
        const std::string ended = button == kIdOk ? "ok" : "cancel";
        // "after" follows the start and each handled click, but not the click that ends the
        // dialog: an accepted OK goes straight from "ok" to "destroy".
        EXPECT_EQ(dialog.calls, (Calls{"init", "after", "command 105 0", "after", ended, "destroy"}));
    }
}

TEST(DialogWindow, RefusedOkOrCancelKeepsTheDialogOpen) {
    RecordingDialog dialog;
    dialog.allowOk = false;
    dialog.allowCancel = false;
    dialog.showModeless();
    dialog.clickControl(kIdOk);
    // Escape takes the same way as the Cancel button, so onCancel can refuse it too.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.calls, (Calls{"init", "after", "ok", "after", "cancel", "after"}));
    dialog.showModeless();  // already open: only activated
    // Still the six entries listed above: showing an open dialog again runs neither init nor
    // afterMessage.
    EXPECT_EQ(dialog.calls.size(), 6u);
}

// A page that refuses to apply or to be cancelled when told to.
class SheetPage : public DialogWindow {
public:
    bool valid = true;
    bool cancellable = true;
    int inits = 0;
    // Null until init has run, so a test must show the page before using it.
    QWidget* field = nullptr;
    bool onOk() override { return valid; }
    bool onCancel() override { return cancellable; }

protected:
    void init() override {
        ++inits;
        field = new QPushButton(this);
    }
};

struct Sheet : ::testing::Test {
    Sheet() : sheet(QStringLiteral("Options")) {
        // The reference binds to the array's own slots, so each new page is kept in pages for the
        // tests to reach.
        for (auto*& page : pages) {
            page = new SheetPage;
            sheet.addPage(page, QStringLiteral("Page"));
        }
    }
    PropertySheet sheet;
    SheetPage* pages[2];
};

TEST_F(Sheet, PagesStartWhenFirstShownAndARefusingPageStaysCurrent) {
    test::whenModal([this](QWidget*) {
        // Page 1 is shown once and then left, so it has been started but is not in front when it
        // refuses. OK must then turn to it from page 0.
        sheet.setCurrentPage(1);
        sheet.setCurrentPage(0);
        pages[1]->valid = false;
        qobject_cast<QPushButton*>(findControl(&sheet, kIdOk))->click();
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_EQ(sheet.currentPage(), pages[1]);
        pages[1]->valid = true;
        qobject_cast<QPushButton*>(findControl(&sheet, kIdOk))->click();
    });
    EXPECT_TRUE(sheet.showModal());
    // Page 0 was left and shown again, yet set up once.
    EXPECT_EQ(pages[0]->inits, 1);
    EXPECT_EQ(pages[1]->inits, 1);
}

TEST_F(Sheet, CancelAsksTheShownPagesOnly) {
    pages[1]->cancellable = false;  // never shown, so never asked
    test::whenModal([this](QWidget*) {
        pages[0]->cancellable = false;
        // Page 0 refuses first and the sheet must stay. Once it agrees, the Cancel button closes
        // the sheet although page 1 would still refuse.
        QTest::keyClick(&sheet, Qt::Key_Escape);
        EXPECT_TRUE(sheet.isVisible());
        pages[0]->cancellable = true;
        qobject_cast<QPushButton*>(findControl(&sheet, kIdCancel))->click();
    });
    EXPECT_FALSE(sheet.showModal());
    EXPECT_EQ(pages[1]->inits, 0);
}

TEST_F(Sheet, ApplyIsEnabledByChangesAndFindsPagesOfControls) {
    auto* apply = qobject_cast<QPushButton*>(findControl(&sheet, kIdApply));
    EXPECT_FALSE(apply->isEnabled());
    sheet.setModified();
    EXPECT_TRUE(apply->isEnabled());
    // Showing page 1 runs its init, which creates the field that pageOf is asked about below.
    sheet.setCurrentPage(1);
    EXPECT_TRUE(sheet.apply());
    // A successful apply leaves nothing unsaved, so the button is disabled again until the next
    // setModified().
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_EQ(sheet.pageOf(pages[1]->field), pages[1]);
    sheet.showPageOf(pages[1]->field);
    EXPECT_EQ(sheet.currentPage(), pages[1]);
}

}  // namespace
}  // namespace sondel::ui
