/*
 * Asks for one line of text, starting from the caller's string, and hands the result back as
 * UTF-8.
 */
#include "ui/dialogs/text_edit_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/product.h"
#include "shell/text_limits.h"

namespace sondel::ui {

TextEditDialog::TextEditDialog(const QString& prompt, const QString& text, QWidget* parent)
    : DialogWindow(parent), edit_(new QLineEdit(text, this)) {
    setObjectName(QStringLiteral("LTextEditDlg"));
    setWindowTitle(QString::fromUtf8(kProductName));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(prompt, this);
    setControlId(label, 100);
    setControlId(edit_, 101);
    label->setBuddy(edit_);
    // With the old text selected, the first key typed replaces it.
    edit_->selectAll();
    layout->addWidget(label);
    layout->addWidget(edit_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    setControlId(buttons->button(QDialogButtonBox::Ok), kIdOk);
    setControlId(buttons->button(QDialogButtonBox::Cancel), kIdCancel);
    layout->addWidget(buttons);
    setMinimumWidth(320);
}

QString TextEditDialog::text() const { return edit_->text(); }

// On Cancel the caller's text stays untouched.
bool editTextInDialog(QWidget* parent, const std::string& prompt, std::string& text) {
    TextEditDialog dialog(QString::fromStdString(prompt), QString::fromStdString(text), parent);
    if (!dialog.showModal()) return false;
    // The limit counts bytes, so the cut comes after the conversion to UTF-8; text with accented
    // letters reaches it with fewer characters than plain ASCII.
    text = cutUtf8(dialog.text().toStdString());
    return true;
}

}  // namespace sondel::ui
