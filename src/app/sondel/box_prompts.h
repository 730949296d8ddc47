// Prompts shown as message boxes without an owner window, for the steps before the main window exists.
#pragma once

#include "lazy_application.h"
#include "shell/prompts.h"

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
    LazyApplication& application_;
};

}  // namespace sondel::app
