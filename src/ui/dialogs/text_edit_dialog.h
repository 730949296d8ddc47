// The text dialog "LTextEditDlg": a prompt above a one-line edit, with OK and Cancel.
#pragma once

#include <string>

#include "ui/framework/dialog_window.h"

class QLineEdit;

namespace sondel::ui {

class TextEditDialog : public DialogWindow {
    Q_OBJECT
public:
    TextEditDialog(const QString& prompt, const QString& text, QWidget* parent);

    QString text() const;

private:
    QLineEdit* edit_;
};

// Shows the dialog; true on OK with text holding what was typed (cut to 259 bytes).
bool editTextInDialog(QWidget* parent, const std::string& prompt, std::string& text);

}  // namespace sondel::ui
