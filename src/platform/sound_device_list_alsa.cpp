// The present sound devices: ALSA's PCM device hints, then the virtual devices, which are always there.
#include <alsa/asoundlib.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "devices/sound_devices.h"
#include "platform/sound_platform.h"
#include "shell/text_limits.h"

namespace sondel {

namespace {

std::string hintText(void* hint, const char* id) {
    char* text = snd_device_name_get_hint(hint, id);
    std::string value = text ? text : "";
    std::free(text);
    return value;
}

// The first line of a device's description, as short as a device name may be.
std::string deviceName(void* hint) {
    std::string description = hintText(hint, "DESC");
    if (description.empty()) description = hintText(hint, "NAME");
    return cutUtf8(description.substr(0, description.find('\n')), kMaxDeviceNameBytes);
}

std::vector<std::string> namesOf(const std::vector<AlsaPcm>& devices, const char* virtualName) {
    std::vector<std::string> names;
    for (const AlsaPcm& device : devices) names.push_back(device.name);
    names.push_back(virtualName);
    return names;
}

}  // namespace

// Devices whose direction is the given one, or both.
std::vector<AlsaPcm> alsaPcmDevices(bool input) {
    const std::string direction = input ? "Input" : "Output";
    std::vector<AlsaPcm> devices;
    void** hints = nullptr;
    if (snd_device_name_hint(-1, "pcm", &hints) != 0) return devices;
    for (void** hint = hints; *hint; ++hint) {
        const std::string io = hintText(*hint, "IOID");
        const std::string name = hintText(*hint, "NAME");
        if ((io.empty() || io == direction) && !name.empty() && name != "null")
            devices.push_back({deviceName(*hint), name});
    }
    snd_device_name_free_hint(hints);
    return devices;
}

std::vector<std::string> outputDeviceNames() { return namesOf(alsaPcmDevices(false), kVirtualSoundOut); }
std::vector<std::string> inputDeviceNames() { return namesOf(alsaPcmDevices(true), kVirtualSoundIn); }

}  // namespace sondel
