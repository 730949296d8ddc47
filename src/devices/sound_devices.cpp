#include "devices/sound_devices.h"

#include "shell/settings_store.h"

namespace sondel {

namespace {

int findIn(const std::vector<std::string>& names, const std::string& name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i) + 1;
    return 0;
}

std::string nameIn(const std::vector<std::string>& names, int index, const char* absentText) {
    const bool present = index >= 1 && static_cast<size_t>(index) <= names.size();
    return present ? names[static_cast<size_t>(index) - 1] : absentText;
}

}  // namespace

int findOutputDevice(const std::string& name) { return findIn(outputDeviceNames(), name); }
int findInputDevice(const std::string& name) { return findIn(inputDeviceNames(), name); }
std::string outputDeviceName(int index) { return nameIn(outputDeviceNames(), index, kDefaultSoundOut); }
std::string inputDeviceName(int index) { return nameIn(inputDeviceNames(), index, kDefaultSoundIn); }
std::string presentInputDeviceName(int index) { return nameIn(inputDeviceNames(), index, ""); }

std::vector<std::string> listOutputDevices() {
    std::vector<std::string> entries{kDefaultSoundOut};
    for (std::string& name : outputDeviceNames()) entries.push_back(std::move(name));
    return entries;
}

std::vector<std::string> listInputDevices() {
    std::vector<std::string> entries{kDefaultSoundIn};
    for (std::string& name : inputDeviceNames()) entries.push_back(std::move(name));
    return entries;
}

int playbackDevice() {
    return findOutputDevice(SettingsStore::getString(settings::kSection, settings::kSoundOutDevice, kDefaultSoundOut));
}

}  // namespace sondel
