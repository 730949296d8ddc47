#include "shell/warning_question.h"

#include "shell/prompts.h"
#include "shell/settings_store.h"

namespace sondel {

bool confirmWarning(Prompts& prompts, const WarningQuestion& question) {
    if (!SettingsStore::getBool(settings::kSection, question.setting, true)) return true;
    bool doNotShow = false;
    const bool yes = prompts.askWithCheck(question.text, question.title, question.checkText, doNotShow);
    SettingsStore::setBool(settings::kSection, question.setting, !doNotShow);
    return yes;
}

}  // namespace sondel
