// sondelctl settings get|set: the settings store from the command line.
#include <cstdio>

#include "app/sondelctl/command.h"
#include "shell/settings_store.h"

namespace sondel::ctl {

namespace {

constexpr const char* kUsage =
    "settings get SECTION NAME [--shared] [--int|--bool] [--default V] | settings set SECTION NAME VALUE [--shared]";

struct GetOptions {
    bool shared = false;
    char kind = 's';  // 's' string, 'i' int, 'b' bool
    std::string fallback;
};

bool parseGetOptions(const Args& args, size_t from, GetOptions& options) {
    for (size_t i = from; i < args.size(); ++i) {
        if (args[i] == "--shared")
            options.shared = true;
        else if (args[i] == "--int")
            options.kind = 'i';
        else if (args[i] == "--bool")
            options.kind = 'b';
        else if (args[i] == "--default" && i + 1 < args.size())
            options.fallback = args[++i];
        else
            return false;
    }
    return true;
}

std::string readSetting(const std::string& section, const std::string& name, const GetOptions& o) {
    const int intFallback = SettingsStore::parseDecimal(o.fallback);
    const bool boolFallback = !o.fallback.empty() && o.fallback[0] != '0';
    if (o.kind == 'i')
        return std::to_string(o.shared ? SettingsStore::getSharedInt(section, name, intFallback)
                                       : SettingsStore::getInt(section, name, intFallback));
    if (o.kind == 'b' && !o.shared) return SettingsStore::getBool(section, name, boolFallback) ? "1" : "0";
    std::string text = o.shared ? SettingsStore::getSharedString(section, name, o.fallback)
                                : SettingsStore::getString(section, name, o.fallback);
    if (o.kind == 'b') return text.empty() ? (boolFallback ? "1" : "0") : (text[0] != '0' ? "1" : "0");
    return text;
}

int settingsCommand(const Args& args) {
    if (args.size() >= 3 && args[0] == "get") {
        GetOptions options;
        if (!parseGetOptions(args, 3, options)) return usageError(kUsage);
        std::printf("%s\n", readSetting(args[1], args[2], options).c_str());
        return 0;
    }
    if ((args.size() == 4 || args.size() == 5) && args[0] == "set") {
        const bool shared = args.size() == 5 && args[4] == "--shared";
        if (args.size() == 5 && !shared) return usageError(kUsage);
        const bool written = shared ? SettingsStore::setSharedString(args[1], args[2], args[3])
                                    : SettingsStore::setString(args[1], args[2], args[3]);
        if (written) return 0;
        std::fprintf(
            stderr,
            "sondelctl: cannot write the setting \"%s\" of \"%s\": the user's settings file cannot be written\n",
            args[2].c_str(), args[1].c_str());
        return 2;
    }
    return usageError(kUsage);
}

const CommandRegistration registration({"settings", kUsage, settingsCommand});

}  // namespace

}  // namespace sondel::ctl
