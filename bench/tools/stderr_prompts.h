// Prompts for the benchmark drivers: messages go to stderr with their title, questions take yes.
#pragma once

#include <cstdio>
#include <string>

#include "shell/prompts.h"

namespace sondel::bench {

struct StderrPrompts : Prompts {
    void message(const std::string& text, const std::string& title, PromptIcon) override {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    }
    bool askYesNo(const std::string&, const std::string&) override { return true; }
    PromptAnswer askYesNoCancel(const std::string&, const std::string&) override { return PromptAnswer::Yes; }
    bool askWithCheck(const std::string&, const std::string&, const std::string&, bool&) override { return true; }
};

}  // namespace sondel::bench
