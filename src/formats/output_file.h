// A file that a writer creates: every write, seek, flush and close is checked, and the file is removed
// again unless it was closed whole, so a failed write never leaves a partial file behind.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "shell/file_handle.h"

namespace sondel {

class OutputFile {
public:
    OutputFile() = default;
    // keep: an existing file is opened without emptying it; otherwise the file is created empty.
    OutputFile(const std::string& path, bool keep) { open(path, keep); }
    // Closes and removes the file unless close() succeeded.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Opens the file when none is open yet; false when it cannot be opened.
    bool open(const std::string& path, bool keep);
    bool isOpen() const { return file_ != nullptr; }
    // Open and no operation has failed.
    bool good() const { return file_ != nullptr && !failed_; }
    // Each returns false, and the file counts as failed from then on, when it could not be done.
    bool write(const void* bytes, size_t count);
    bool seek(int64_t offset);
    bool resize(int64_t size);
    // Marks the file as failed: close() then removes it.
    void abandon() { failed_ = true; }
    // The removal spares a file whose earlier content the writer continues (the content is not the writer's).
    void keepOnFailure() { keepOnFailure_ = true; }
    // Flushes and closes; false, removing the file, when this or any earlier operation failed.
    bool close();
    // Closes and removes the file.
    void discard() {
        abandon();
        close();
    }

    std::FILE* handle() const { return file_.get(); }
    const std::string& path() const { return path_; }

private:
    void removeFile() const;

    std::string path_;
    FilePtr file_;
    bool failed_ = false;
    bool keepOnFailure_ = false;
};

}  // namespace sondel
