#include "shell/settings_store.h"

#include <climits>
#include <cstdlib>

#include "shell/registry.h"
#include "shell/text_limits.h"

namespace sondel {

namespace {

// A present, non-empty value, cut at the read limit.
bool readValue(Hive hive, const std::string& section, const std::string& name, std::string& value) {
    if (!registryRead(hive, SettingsStore::keyOf(section), name, value) || value.empty()) return false;
    value = cutUtf8(value, SettingsStore::kMaxValueBytes);
    return true;
}

}  // namespace

std::string SettingsStore::keyOf(const std::string& section) { return "Software\\Veltmark\\Sondel\\" + section; }

int SettingsStore::parseDecimal(const std::string& text) {
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

std::string SettingsStore::getString(const std::string& section, const std::string& name, const std::string& fallback) {
    std::string value;
    return readValue(Hive::CurrentUser, section, name, value) ? value : fallback;
}

int SettingsStore::getInt(const std::string& section, const std::string& name, int fallback) {
    std::string value;
    return readValue(Hive::CurrentUser, section, name, value) ? parseDecimal(value) : fallback;
}

bool SettingsStore::getBool(const std::string& section, const std::string& name, bool fallback) {
    std::string value;
    return readValue(Hive::CurrentUser, section, name, value) ? value[0] != '0' : fallback;
}

std::string SettingsStore::getSharedString(const std::string& section, const std::string& name,
                                           const std::string& fallback) {
    std::string value;
    if (readValue(Hive::CurrentUser, section, name, value) || readValue(Hive::LocalMachine, section, name, value))
        return value;
    return fallback;
}

int SettingsStore::getSharedInt(const std::string& section, const std::string& name, int fallback) {
    std::string value;
    if (readValue(Hive::CurrentUser, section, name, value) || readValue(Hive::LocalMachine, section, name, value))
        return parseDecimal(value);
    return fallback;
}

bool SettingsStore::setString(const std::string& section, const std::string& name, const std::string& value) {
    return registryWrite(Hive::CurrentUser, keyOf(section), name, value);
}

bool SettingsStore::setInt(const std::string& section, const std::string& name, int value) {
    return setString(section, name, std::to_string(value));
}

bool SettingsStore::setBool(const std::string& section, const std::string& name, bool value) {
    return setString(section, name, value ? "1" : "0");
}

bool SettingsStore::setSharedString(const std::string& section, const std::string& name, const std::string& value) {
    registryWrite(Hive::LocalMachine, keyOf(section), name, value);
    return setString(section, name, value);
}

bool SettingsStore::setSharedInt(const std::string& section, const std::string& name, int value) {
    return setSharedString(section, name, std::to_string(value));
}

}  // namespace sondel
