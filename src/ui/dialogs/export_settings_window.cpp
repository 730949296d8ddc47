/*
 * Lays out an encoder settings window row by row and keeps its controls and the rules in step.
 * Derived windows add their rows and call finishButtons() last; init() then shows the values.
 * After a command, afterMessage() reads the controls and lets the rules decide which are enabled,
 * and onOk() reads them once more before acceptValues(). The captions_ map ties a caption to its
 * control so that both are enabled together.
 */
#include "ui/dialogs/export_settings_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sondel::ui {

namespace {
constexpr int kIndent = 20;  // rows under a radio button start right of its circle
}

// The grid has three columns: the indent, the caption and the control, which takes the spare
// width. It gets its parent when it is added to the outer layout.
ExportSettingsWindow::ExportSettingsWindow(const QString& title, QWidget* parent)
    : DialogWindow(parent), rows_(new QGridLayout) {
    setWindowTitle(title);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(rows_);
    rows_->setColumnMinimumWidth(0, kIndent);
    rows_->setColumnStretch(2, 1);
}

// A caption ends before column 2, so the controls line up: it spans columns 0 and 1, or only
// column 1 when indented. A control without a caption takes the rest of the row, 3 columns or 2.
void ExportSettingsWindow::addRow(QWidget* caption, QWidget* control, bool indented) {
    const int first = indented ? 1 : 0;
    if (caption) {
        rows_->addWidget(caption, rowCount_, first, 1, 2 - first);
        rows_->addWidget(control, rowCount_, 2);
    } else {
        rows_->addWidget(control, rowCount_, first, 1, 3 - first);
    }
    ++rowCount_;
}

QComboBox* ExportSettingsWindow::addList(int id, const QString& caption, const QStringList& entries, bool indented,
                                         bool editable) {
    auto* list = new QComboBox(this);
    setControlId(list, id);
    list->addItems(entries);
    list->setEditable(editable);
    // Lets the popup show all entries without scrolling.
    list->setMaxVisibleItems(entries.size());
    QLabel* label = nullptr;
    if (!caption.isEmpty()) {
        label = new QLabel(caption, this);
        label->setBuddy(list);
        // Remembered so that afterMessage() can grey the caption along with its list.
        captions_[list] = label;
    }
    addRow(label, list, indented);
    return list;
}

QCheckBox* ExportSettingsWindow::addCheck(int id, const QString& caption, bool indented) {
    auto* check = new QCheckBox(caption, this);
    setControlId(check, id);
    addRow(nullptr, check, indented);
    return check;
}

// Radio buttons get the window as parent, so all of them in one window form a single exclusive
// group.
QRadioButton* ExportSettingsWindow::addRadio(int id, const QString& caption) {
    auto* radio = new QRadioButton(caption, this);
    setControlId(radio, id);
    addRow(nullptr, radio, false);
    return radio;
}

QLineEdit* ExportSettingsWindow::addEdit(int id, const QString& caption) {
    auto* edit = new QLineEdit(this);
    setControlId(edit, id);
    auto* label = new QLabel(caption, this);
    label->setBuddy(edit);
    captions_[edit] = label;
    addRow(label, edit, false);
    return edit;
}

QPushButton* ExportSettingsWindow::addButton(int id, const QString& caption) {
    auto* button = new QPushButton(caption, this);
    setControlId(button, id);
    // Keeps this button from becoming the one that Enter presses when it has the focus.
    button->setAutoDefault(false);
    rows_->addWidget(button, rowCount_++, 0, 1, 3, Qt::AlignLeft);
    return button;
}

// Call it once, after the last row. An id of 0 or less leaves out Restore Defaults. The casts rely
// on the constructor's QVBoxLayout.
void ExportSettingsWindow::finishButtons(int restoreId) {
    restoreId_ = restoreId;
    auto* buttons = new QHBoxLayout;
    if (restoreId > 0) {
        auto* restore = new QPushButton(QStringLiteral("Restore Defaults"), this);
        setControlId(restore, restoreId);
        restore->setAutoDefault(false);
        buttons->addWidget(restore);
    }
    buttons->addStretch(1);
    const std::pair<int, const char*> standard[] = {{kIdOk, "OK"}, {kIdCancel, "Cancel"}, {kIdHelp, "Help"}};
    for (const auto& [id, text] : standard) {
        auto* button = new QPushButton(QString::fromUtf8(text), this);
        setControlId(button, id);
        button->setAutoDefault(id == kIdOk);
        button->setDefault(id == kIdOk);
        buttons->addWidget(button);
    }
    static_cast<QVBoxLayout*>(layout())->addSpacing(6);
    static_cast<QVBoxLayout*>(layout())->addLayout(buttons);
    // Fixes the window at the size its contents need, so the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void ExportSettingsWindow::init() { showValues(); }

// After every command the controls' values are the rules' values, and the rules enable the controls.
void ExportSettingsWindow::afterMessage() {
    // Must come first, since controlEnabled() asks the rules, which have to know the values just
    // chosen.
    readControls();
    for (QWidget* control : findChildren<QWidget*>()) {
        const int id = controlIdOf(control);
        // Widgets without an id, such as captions, are skipped, and OK, Cancel and Help are left
        // as they are.
        if (id < 0 || id == kIdOk || id == kIdCancel || id == kIdHelp) continue;
        const bool enabled = controlEnabled(id);
        control->setEnabled(enabled);
        if (auto caption = captions_.find(control); caption != captions_.end()) caption->second->setEnabled(enabled);
    }
}

void ExportSettingsWindow::command(int id, int /*code*/) {
    // The second test keeps a command with id 0 from counting as Restore Defaults in a window that
    // has no such button.
    if (id == restoreId_ && restoreId_ > 0) {
        restoreDefaults();
        // The defaults must be shown at once, or the next readControls() would overwrite them with
        // the old control values.
        showValues();
        return;
    }
    otherCommand(id);
}

bool ExportSettingsWindow::onOk() {
    readControls();
    return acceptValues();
}

// findText() matches the whole entry, so 12 does not select "128". Without a match it returns -1,
// which clears the selection.
void selectNumber(QComboBox* list, int value) { list->setCurrentIndex(list->findText(QString::number(value))); }

// Returns kept when nothing is selected or the text is not entirely a number: "128" gives 128, but
// "128 kbps" gives kept.
int selectedNumber(const QComboBox* list, int kept) {
    if (list->currentIndex() < 0) return kept;
    bool ok = false;
    const int value = list->currentText().toInt(&ok);
    return ok ? value : kept;
}

}  // namespace sondel::ui
