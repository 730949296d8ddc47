/*
 * Turns the core's questions into modal message boxes and their buttons back into plain answers.
 * Each method builds a box on the stack and passes it to runBox, which blocks until the user
 * answers. Strings arrive as UTF-8 and are converted on the way in. The question with a check box
 * is a free function that the class's method of the same name wraps.
 */
#include "ui/framework/qt_prompts.h"

#include <QCheckBox>
#include <QMessageBox>

namespace sondel::ui {

namespace {

QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }

QMessageBox::Icon boxIcon(PromptIcon icon) {
    switch (icon) {
        case PromptIcon::Information: return QMessageBox::Information;
        case PromptIcon::Warning: return QMessageBox::Warning;
        case PromptIcon::Error: return QMessageBox::Critical;
        case PromptIcon::Question: return QMessageBox::Question;
    }
    // Reached only for a value outside the enumerators; such a box shows no icon.
    return QMessageBox::NoIcon;
}

// Runs a box of the given buttons; the first button is the default.
QMessageBox::StandardButton runBox(QMessageBox& box, QMessageBox::StandardButtons buttons,
                                   QMessageBox::StandardButton first) {
    // The buttons must exist before the default is set, because setDefaultButton looks the button
    // up in the box.
    box.setStandardButtons(buttons);
    box.setDefaultButton(first);
    box.exec();
    // Translates the clicked button to its enum value. In a Yes/No box Qt treats No as the escape
    // button, so Escape answers No.
    return box.standardButton(box.clickedButton());
}

}  // namespace

CheckedAnswer askWithCheck(QWidget* parent, const QString& text, const QString& title, const QString& checkText,
                           bool initialState) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    // The box owns the check box, so its state has to be read before the box goes out of scope.
    auto* check = new QCheckBox(checkText, &box);
    check->setObjectName(QStringLiteral("id111"));
    check->setChecked(initialState);
    box.setCheckBox(check);
    const bool yes = runBox(box, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
    // The check state is returned with either answer, so a caller can see it ticked together with
    // No.
    return {yes, check->isChecked()};
}

void QtPrompts::message(const std::string& text, const std::string& title, PromptIcon icon) {
    QMessageBox box(boxIcon(icon), fromUtf8(title), fromUtf8(text), QMessageBox::NoButton, parent_);
    runBox(box, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtPrompts::askYesNo(const std::string& text, const std::string& title) {
    QMessageBox box(QMessageBox::Question, fromUtf8(title), fromUtf8(text), QMessageBox::NoButton, parent_);
    return runBox(box, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

PromptAnswer QtPrompts::askYesNoCancel(const std::string& text, const std::string& title) {
    QMessageBox box(QMessageBox::Question, fromUtf8(title), fromUtf8(text), QMessageBox::NoButton, parent_);
    switch (runBox(box, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
        case QMessageBox::Yes: return PromptAnswer::Yes;
        case QMessageBox::No: return PromptAnswer::No;
        // Anything other than Yes or No, including Escape, counts as Cancel.
        default: return PromptAnswer::Cancel;
    }
}

bool QtPrompts::askWithCheck(const std::string& text, const std::string& title, const std::string& checkText,
                             bool& checked) {
    // The ui:: prefix is needed because the member function hides the free one. checked sets the
    // starting state and is overwritten below, even when the answer is No.
    const CheckedAnswer answer =
        ui::askWithCheck(parent_, fromUtf8(text), fromUtf8(title), fromUtf8(checkText), checked);
    checked = answer.checked;
    return answer.yes;
}

}  // namespace sondel::ui
