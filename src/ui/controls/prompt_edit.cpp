#include "ui/controls/prompt_edit.h"

#include <QEvent>
#include <QLineEdit>

namespace sondel::ui {

// The prompt is the edit's placeholder, shown by Qt only while the text is empty; it is taken away
// while the edit has the focus.
PromptEdit::PromptEdit(QLineEdit* edit, const QString& prompt) : QObject(edit), edit_(edit), prompt_(prompt) {
    QPalette palette = edit->palette();
    palette.setColor(QPalette::PlaceholderText, QColor(117, 117, 117));
    edit->setPalette(palette);
    edit->setPlaceholderText(edit->hasFocus() ? QString() : prompt);
    edit->installEventFilter(this);
}

bool PromptEdit::promptActive() const { return edit_->text().isEmpty() && !edit_->placeholderText().isEmpty(); }

bool PromptEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched != edit_) return false;
    if (event->type() == QEvent::FocusIn) edit_->setPlaceholderText(QString());
    if (event->type() == QEvent::FocusOut) edit_->setPlaceholderText(prompt_);
    return false;
}

PromptEdit* setPrompt(QLineEdit* edit, const QString& prompt) { return new PromptEdit(edit, prompt); }

}  // namespace sondel::ui
