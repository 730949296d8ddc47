#include "app/sondelctl/failure_reasons.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <sys/statvfs.h>
#include <unistd.h>

#include "export/export_dispatch.h"
#include "formats/format_choice.h"

namespace sondel::ctl {

namespace fs = std::filesystem;

namespace {

// Less free room than this counts as a full disk whatever was to be written.
constexpr uint64_t kLeastFreeBytes = 64 * 1024;

}  // namespace

void sayFailure(const std::string& path, const std::string& reason) {
    std::fprintf(stderr, "sondelctl: %s: %s\n", path.c_str(), reason.c_str());
}

std::string unreadableInputReason(const std::string& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) return "no such file";
    if (fs::is_directory(status)) return "this is a folder, not a file";
    // Opening a pipe or a device could wait or read for ever; only regular files are read.
    if (!fs::is_regular_file(status)) return "this is not a regular file";
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        std::fclose(file);
        return "Sondel cannot read the format of this file";
    }
    return std::string("cannot open the file (") + std::strerror(errno) + ")";
}

std::string unwritableReason(const std::string& path, uint64_t bytesNeeded) {
    std::error_code ec;
    fs::path folder = fs::is_directory(path, ec) ? fs::path(path) : fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    if (!fs::is_directory(folder, ec)) return "no such folder";
    if (access(folder.c_str(), W_OK) != 0)
        return std::string("cannot write in its folder (") + std::strerror(errno) + ")";
    struct statvfs disk {};
    if (statvfs(folder.c_str(), &disk) == 0) {
        const uint64_t free = static_cast<uint64_t>(disk.f_bavail) * disk.f_frsize;
        if (free < std::max<uint64_t>(bytesNeeded, kLeastFreeBytes))
            return "the disk is full (" + std::to_string(bytesNeeded) + " bytes needed, " + std::to_string(free) +
                   " free)";
    }
    return "the file could not be written whole";
}

std::string abandonedExportReason(const std::string& path) {
    const std::string extension = fileExtension(path);
    if (!hasExportWriter(extension))
        return extension.empty() ? "no extension that names a format to write"
                                 : "no format is written for the extension \"" + extension + "\"";
    return "the stored settings for \"" + extension + "\" files were refused";
}

}  // namespace sondel::ctl
