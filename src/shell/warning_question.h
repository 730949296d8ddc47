// A question the user may silence: asked with a "do not show again" check box while the warning setting
// (in the "Settings" section) is on; a checked box turns the setting off, and a silenced question
// answers yes.
#pragma once

#include <string>

namespace sondel {

class Prompts;

struct WarningQuestion {
    const char* setting;
    std::string text;
    std::string title;
    std::string checkText;
};

bool confirmWarning(Prompts& prompts, const WarningQuestion& question);

}  // namespace sondel
