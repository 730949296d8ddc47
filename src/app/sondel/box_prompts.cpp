#include "box_prompts.h"

namespace sondel::app {

ui::QtPrompts& BoxPrompts::boxes() {
    application_.get();
    return boxes_;
}

void BoxPrompts::message(const std::string& text, const std::string& title, PromptIcon icon) {
    boxes().message(text, title, icon);
}

bool BoxPrompts::askYesNo(const std::string& text, const std::string& title) { return boxes().askYesNo(text, title); }

PromptAnswer BoxPrompts::askYesNoCancel(const std::string& text, const std::string& title) {
    return boxes().askYesNoCancel(text, title);
}

bool BoxPrompts::askWithCheck(const std::string& text, const std::string& title, const std::string& checkText,
                              bool& checked) {
    return boxes().askWithCheck(text, title, checkText, checked);
}

}  // namespace sondel::app
