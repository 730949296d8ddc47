// Prompts shown as message boxes without an owner window, for the steps before the main window exists:
// the application is made on the first box, and the boxes are the window's own.
#pragma once

#include "lazy_application.h"
#include "shell/prompts.h"
#include "ui/framework/qt_prompts.h"

namespace sondel::app {

class BoxPrompts final : public Prompts {
public:
    explicit BoxPrompts(LazyApplication& application) : application_(application) {}

    void message(const std::string& text, const std::string& title, PromptIcon icon) override;
    bool askYesNo(const std::string& text, const std::string& title) override;
    PromptAnswer askYesNoCancel(const std::string& text, const std::string& title) override;
    bool askWithCheck(const std::string& text, const std::string& title, const std::string& checkText,
                      bool& checked) override;

private:
    // The boxes, once the application exists.
    ui::QtPrompts& boxes();

    LazyApplication& application_;
    ui::QtPrompts boxes_{nullptr};
};

}  // namespace sondel::app
