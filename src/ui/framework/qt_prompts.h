// Message boxes of the desktop program: the core's Prompts over QMessageBox, and the yes/no question
// with a check box for not asking again.
#pragma once

#include <QString>

#include "shell/prompts.h"

class QWidget;

namespace sondel::ui {

struct CheckedAnswer {
    bool yes;
    bool checked;  // the check box's state when the box closed
};

// A yes/no question (question icon) with a check box under its text, starting in the state given.
CheckedAnswer askWithCheck(QWidget* parent, const QString& text, const QString& title, const QString& checkText,
                           bool initialState);

class QtPrompts final : public Prompts {
public:
    // The boxes are centred on parent (which may be nullptr).
    explicit QtPrompts(QWidget* parent) : parent_(parent) {}

    void message(const std::string& text, const std::string& title, PromptIcon icon) override;
    bool askYesNo(const std::string& text, const std::string& title) override;
    PromptAnswer askYesNoCancel(const std::string& text, const std::string& title) override;
    bool askWithCheck(const std::string& text, const std::string& title, const std::string& checkText,
                      bool& checked) override;

private:
    QWidget* parent_;
};

}  // namespace sondel::ui
