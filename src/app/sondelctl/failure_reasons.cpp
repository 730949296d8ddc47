#include "app/sondelctl/failure_reasons.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "export/export_dispatch.h"
#include "formats/format_choice.h"

namespace sondel::ctl {

namespace fs = std::filesystem;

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

std::string abandonedExportReason(const std::string& path) {
    const std::string extension = fileExtension(path);
    if (!hasExportWriter(extension))
        return extension.empty() ? "no extension that names a format to write"
                                 : "no format is written for the extension \"" + extension + "\"";
    return "the stored settings for \"" + extension + "\" files were refused";
}

}  // namespace sondel::ctl
