// sondelctl's job host and prompts: a progress bar on stderr when it is a terminal, messages on stderr
// with their titles, and questions answered with their defaults.
#pragma once

#include "shell/progress.h"
#include "shell/prompts.h"

namespace sondel::ctl {

class ConsoleProgress final : public Progress {
public:
    ConsoleProgress();
    ~ConsoleProgress() override;
    void setLine(int line, const std::string& text) override;
    void setFraction(double fraction) override;
    bool pumpMessages() override;
    bool waitPumping(int ms) override;

private:
    void redraw();
    bool terminal_;
    std::string lines_[2];
    int percent_ = -1;
};

class ConsolePrompts final : public Prompts {
public:
    void message(const std::string& text, const std::string& title, PromptIcon icon) override;
    bool askYesNo(const std::string& text, const std::string& title) override;
    PromptAnswer askYesNoCancel(const std::string& text, const std::string& title) override;
    bool askWithCheck(const std::string& text, const std::string& title, const std::string& checkText,
                      bool& checked) override;

    // How many messages went to stderr, so a command can tell whether a failure was already explained.
    int messagesShown() const { return shown_; }

private:
    int shown_ = 0;
};

}  // namespace sondel::ctl
