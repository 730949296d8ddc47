// The platform's CD drives behind the core's drive list: the system's /dev/sr* devices over SG_IO and the
// virtual drive over a disc image.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "devices/cd/cd_drive.h"

namespace sondel {

inline constexpr const char* kVirtualCdDriveName = "Virtual CD Drive";

// The /dev/sr* devices that can be opened, in numeric order.
std::vector<std::string> systemCdDevices();
std::unique_ptr<CdDrive> openSystemCdDrive(const std::string& devicePath);

// A drive over a disc image: a CUE sheet (or a BIN with a CUE sheet of the same name beside it) whose
// FILE is a BIN of 2352-byte sectors with its TRACK ... AUDIO and INDEX 01 entries. nullptr when the
// sheet cannot be read or names no track.
std::unique_ptr<CdDrive> openVirtualCdDrive(const std::string& imagePath);

// Notices of media arriving in and leaving the drives: the kernel's events of /dev/sr* devices, and
// changes of the virtual drive's image files.
class CdMediaWatch {
public:
    virtual ~CdMediaWatch() = default;
    // Readable while notices are waiting.
    virtual int fd() const = 0;
    // Reads every waiting notice; true when one concerns a drive's medium.
    virtual bool takeNotices() = 0;
};
// nullptr when neither source can be watched.
std::unique_ptr<CdMediaWatch> watchCdMedia();

// A drive named by path: a /dev/ device, else a disc image for the virtual drive.
std::unique_ptr<CdDrive> openCdDevice(const std::string& path);

}  // namespace sondel
