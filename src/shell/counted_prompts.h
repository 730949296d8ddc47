// Prompts that pass everything on to other prompts and count what was shown, so that a caller can tell
// whether a failed job has already told the user why.
#pragma once

#include "shell/prompts.h"

namespace sondel {

class CountedPrompts final : public Prompts {
public:
    explicit CountedPrompts(Prompts& inner) : inner_(inner) {}

    void message(const std::string& text, const std::string& title, PromptIcon icon) override {
        ++shown_;
        inner_.message(text, title, icon);
    }
    bool askYesNo(const std::string& text, const std::string& title) override {
        ++shown_;
        return inner_.askYesNo(text, title);
    }
    PromptAnswer askYesNoCancel(const std::string& text, const std::string& title) override {
        ++shown_;
        return inner_.askYesNoCancel(text, title);
    }
    bool askWithCheck(const std::string& text, const std::string& title, const std::string& checkText,
                      bool& checked) override {
        ++shown_;
        return inner_.askWithCheck(text, title, checkText, checked);
    }

    // How many boxes were shown.
    int shown() const { return shown_; }

private:
    Prompts& inner_;
    int shown_ = 0;
};

}  // namespace sondel
