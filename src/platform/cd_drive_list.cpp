// The drive list: the system's drives in numeric order, then the virtual drive when SONDEL_VIRTUAL_CD
// names a disc image.
#include <cstdlib>

#include "devices/cd/disc_info.h"
#include "platform/cd_platform.h"

namespace sondel {

namespace {

const char* virtualImage() {
    const char* image = std::getenv("SONDEL_VIRTUAL_CD");
    return image && *image ? image : nullptr;
}

}  // namespace

std::vector<std::string> listCdDrives() {
    std::vector<std::string> names;
    for (const std::string& device : systemCdDevices()) names.push_back(device + " Drive");
    if (virtualImage()) names.push_back(kVirtualCdDriveName);
    return names;
}

std::unique_ptr<CdDrive> openCdDrive(int index) {
    if (index < 0) return nullptr;
    const std::vector<std::string> devices = systemCdDevices();
    if (static_cast<size_t>(index) < devices.size()) return openSystemCdDrive(devices[index]);
    if (static_cast<size_t>(index) == devices.size() && virtualImage()) return openVirtualCdDrive(virtualImage());
    return nullptr;
}

std::unique_ptr<CdDrive> openCdDevice(const std::string& path) {
    return path.rfind("/dev/", 0) == 0 ? openSystemCdDrive(path) : openVirtualCdDrive(path);
}

}  // namespace sondel
