// Small helpers over std::FILE for the readers and writers of sound files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "shell/file_handle.h"

namespace sondel {

// Null when the file cannot be opened.
FilePtr openForReading(const std::string& path);
// Keeps an existing file's content (keep = true) or starts it empty; null when it cannot be opened.
FilePtr openForWriting(const std::string& path, bool keep);

// True when all n bytes were read.
bool readFully(std::FILE* file, void* buffer, size_t n);
bool seekTo(std::FILE* file, int64_t offset);
// Moves forward by n bytes; false when n is negative or the file cannot seek.
bool skipForward(std::FILE* file, int64_t n);
// The size of the file at path, or -1 when it cannot be found.
int64_t fileSizeOf(const std::string& path);
// Cuts or extends the open file at path to size bytes, after flushing what is buffered.
bool setEndOfFile(std::FILE* file, const std::string& path, int64_t size);

}  // namespace sondel
