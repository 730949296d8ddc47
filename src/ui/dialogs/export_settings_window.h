// The frame of the export settings dialogs: captioned lists, check boxes and radio buttons in rows,
// an optional "Restore Defaults" button and OK, Cancel and Help. A dialog shows its rules' values in the
// controls, reads them back before each rule is asked, and lets its rules decide which controls are
// enabled, what the defaults are and whether OK may close it.
#pragma once

#include <QComboBox>
#include <QStringList>
#include <map>

#include "ui/framework/dialog_window.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace sondel::ui {

class ExportSettingsWindow : public DialogWindow {
    Q_OBJECT
public:
    ExportSettingsWindow(const QString& title, QWidget* parent);

protected:
    // Rows of the dialog, top to bottom; `indented` rows sit under the radio button above them.
    QComboBox* addList(int id, const QString& caption, const QStringList& entries, bool indented = false,
                       bool editable = false);
    QCheckBox* addCheck(int id, const QString& caption, bool indented = false);
    QRadioButton* addRadio(int id, const QString& caption);
    QLineEdit* addEdit(int id, const QString& caption);
    QPushButton* addButton(int id, const QString& caption);
    // Adds the button row: "Restore Defaults" (when restoreId > 0) on the left, OK, Cancel and Help on
    // the right. Called once, after the rows.
    void finishButtons(int restoreId = 0);

    // The rules' values into the controls, and the controls' state into the rules' values.
    virtual void showValues() = 0;
    virtual void readControls() = 0;
    virtual bool controlEnabled(int /*id*/) const { return true; }
    virtual void restoreDefaults() {}
    // OK after the controls were read: true closes the dialog.
    virtual bool acceptValues() = 0;
    virtual void otherCommand(int /*id*/) {}

    void init() override;
    void afterMessage() override;
    void command(int id, int code) override;
    bool onOk() override;

private:
    void addRow(QWidget* caption, QWidget* control, bool indented);

    QGridLayout* rows_;
    int rowCount_ = 0;
    int restoreId_ = 0;
    std::map<QWidget*, QLabel*> captions_;  // each list's caption, enabled with it
};

// A settings window over one rules object: its enabling, defaults and OK are the rules' own where the
// rules have them.
template <typename Rules>
class RulesWindow : public ExportSettingsWindow {
public:
    RulesWindow(Rules& rules, const QString& title, QWidget* parent)
        : ExportSettingsWindow(title, parent), rules_(rules) {}

protected:
    bool controlEnabled(int id) const override {
        if constexpr (requires { rules_.isEnabled(id); })
            return rules_.isEnabled(id);
        else
            return true;
    }
    void restoreDefaults() override {
        if constexpr (requires { rules_.restoreDefaults(); }) rules_.restoreDefaults();
    }
    bool acceptValues() override {
        if constexpr (requires { rules_.accept(); })
            return rules_.accept();
        else
            return acceptWithPrompts();
    }
    // OK of rules that tell the user why they refuse.
    virtual bool acceptWithPrompts() { return false; }

    Rules& rules_;
};

// Selects the entry whose text is the number (none when no entry is); the number of the selected entry,
// or `kept` when none is selected.
void selectNumber(QComboBox* list, int value);
int selectedNumber(const QComboBox* list, int kept);
// The entries' texts of a table of C strings or of numbers.
template <typename Table>
QStringList entryTexts(const Table& table) {
    QStringList texts;
    for (const auto& entry : table) {
        if constexpr (std::is_arithmetic_v<std::decay_t<decltype(entry)>>)
            texts << QString::number(entry);
        else
            texts << QString::fromUtf8(entry);
    }
    return texts;
}

}  // namespace sondel::ui
