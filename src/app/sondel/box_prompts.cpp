#include "box_prompts.h"

#include <QCheckBox>
#include <QMessageBox>

namespace sondel::app {

namespace {

QMessageBox::Icon boxIcon(PromptIcon icon) {
    switch (icon) {
        case PromptIcon::Information: return QMessageBox::Information;
        case PromptIcon::Warning: return QMessageBox::Warning;
        case PromptIcon::Error: return QMessageBox::Critical;
        case PromptIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

int showBox(const std::string& text, const std::string& title, PromptIcon icon, QMessageBox::StandardButtons buttons) {
    QMessageBox box(boxIcon(icon), QString::fromStdString(title), QString::fromStdString(text), buttons);
    return box.exec();
}

}  // namespace

void BoxPrompts::message(const std::string& text, const std::string& title, PromptIcon icon) {
    application_.get();
    showBox(text, title, icon, QMessageBox::Ok);
}

bool BoxPrompts::askYesNo(const std::string& text, const std::string& title) {
    application_.get();
    return showBox(text, title, PromptIcon::Question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

PromptAnswer BoxPrompts::askYesNoCancel(const std::string& text, const std::string& title) {
    application_.get();
    const int answer =
        showBox(text, title, PromptIcon::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    return answer == QMessageBox::Yes ? PromptAnswer::Yes : answer == QMessageBox::No ? PromptAnswer::No
                                                                                      : PromptAnswer::Cancel;
}

bool BoxPrompts::askWithCheck(const std::string& text, const std::string& title, const std::string& checkText,
                              bool& checked) {
    application_.get();
    QMessageBox box(QMessageBox::Question, QString::fromStdString(title), QString::fromStdString(text),
                    QMessageBox::Yes | QMessageBox::No);
    auto* check = new QCheckBox(QString::fromStdString(checkText));
    check->setChecked(checked);
    box.setCheckBox(check);  // the box owns it
    const bool yes = box.exec() == QMessageBox::Yes;
    checked = check->isChecked();
    return yes;
}

}  // namespace sondel::app
