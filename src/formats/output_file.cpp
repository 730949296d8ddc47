#include "formats/output_file.h"

#include <filesystem>

#include "formats/file_io.h"

namespace sondel {

bool OutputFile::open(const std::string& path, bool keep) {
    if (file_) return false;
    path_ = path;
    failed_ = keepOnFailure_ = false;
    file_ = openForWriting(path_, keep);
    return file_ != nullptr;
}

OutputFile::~OutputFile() {
    if (!file_) return;
    file_.reset();
    removeFile();
}

bool OutputFile::write(const void* bytes, size_t count) {
    if (!good()) return false;
    if (count > 0 && !writeFully(file_.get(), bytes, count)) failed_ = true;
    return !failed_;
}

bool OutputFile::seek(int64_t offset) {
    if (!good()) return false;
    if (!seekTo(file_.get(), offset)) failed_ = true;
    return !failed_;
}

bool OutputFile::resize(int64_t size) {
    if (!good()) return false;
    if (!setEndOfFile(file_.get(), path_, size)) failed_ = true;
    return !failed_;
}

bool OutputFile::close() {
    if (!file_) return false;
    bool whole = !failed_ && std::fflush(file_.get()) == 0;
    whole = std::fclose(file_.release()) == 0 && whole;
    if (!whole) removeFile();
    return whole;
}

// Only a regular file is removed: a writer may have been given a device such as /dev/null.
void OutputFile::removeFile() const {
    std::error_code ec;
    if (keepOnFailure_ || !std::filesystem::is_regular_file(std::filesystem::symlink_status(path_, ec))) return;
    std::filesystem::remove(path_, ec);
}

}  // namespace sondel
