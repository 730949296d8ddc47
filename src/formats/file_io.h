// Small helpers over std::FILE for the readers and writers of sound files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "shell/file_handle.h"

namespace sondel {

// Null when the file cannot be opened or is not a regular file: a FIFO or a device would never end.
FilePtr openForReading(const std::string& path);
// Keeps an existing file's content (keep = true) or starts it empty; null when it cannot be opened.
FilePtr openForWriting(const std::string& path, bool keep);

// True when all n bytes were read.
bool readFully(std::FILE* file, void* buffer, size_t n);
// True when all n bytes were written.
bool writeFully(std::FILE* file, const void* buffer, size_t n);
bool seekTo(std::FILE* file, int64_t offset);
// Moves forward by n bytes; false when n is negative or the file cannot seek.
bool skipForward(std::FILE* file, int64_t n);
// The size of the file at path, or -1 when it cannot be found.
int64_t fileSizeOf(const std::string& path);
// The size of an open file (0 when it cannot be measured); the file position is kept.
int64_t openFileSize(std::FILE* file);
// The bytes an open file really holds from offset on, at most `claimed` (claimed < 0: all of them).
int64_t bytesHeldFrom(std::FILE* file, int64_t offset, int64_t claimed);
// Cuts or extends the open file at path to size bytes, after flushing what is buffered.
bool setEndOfFile(std::FILE* file, const std::string& path, int64_t size);

}  // namespace sondel
