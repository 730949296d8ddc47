#include "app/sondelctl/device_argument.h"

#include "devices/sound_devices.h"

namespace sondel::ctl {

bool deviceArgument(const Args& args, size_t from, bool input, int& device) {
    if (args.size() == from) {
        device = input ? 0 : playbackDevice();
        return true;
    }
    if (args.size() != from + 2 || args[from] != "--device") return false;
    device = input ? findInputDevice(args[from + 1]) : findOutputDevice(args[from + 1]);
    return true;
}

}  // namespace sondel::ctl
