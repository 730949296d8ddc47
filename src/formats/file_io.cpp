#include "formats/file_io.h"

#include <algorithm>
#include <filesystem>

namespace sondel {

namespace {

// Sound data moves in blocks of many kilobytes: unbuffered, each block is one system call of its own.
FilePtr unbuffered(std::FILE* file) {
    if (file) std::setvbuf(file, nullptr, _IONBF, 0);
    return FilePtr(file);
}

}  // namespace

FilePtr openForReading(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    return unbuffered(std::fopen(path.c_str(), "rb"));
}

FilePtr openForWriting(const std::string& path, bool keep) {
    if (keep)
        if (std::FILE* existing = std::fopen(path.c_str(), "r+b")) return unbuffered(existing);
    return unbuffered(std::fopen(path.c_str(), "w+b"));
}

bool readFully(std::FILE* file, void* buffer, size_t n) { return std::fread(buffer, 1, n, file) == n; }

bool writeFully(std::FILE* file, const void* buffer, size_t n) { return std::fwrite(buffer, 1, n, file) == n; }

bool seekTo(std::FILE* file, int64_t offset) {
    return offset >= 0 && std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0;
}

bool skipForward(std::FILE* file, int64_t n) { return n >= 0 && std::fseek(file, static_cast<long>(n), SEEK_CUR) == 0; }

int64_t fileSizeOf(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? -1 : static_cast<int64_t>(size);
}

int64_t openFileSize(std::FILE* file) {
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return 0;
    const long size = std::ftell(file);
    std::fseek(file, here, SEEK_SET);
    return std::max<long>(size, 0);
}

int64_t bytesHeldFrom(std::FILE* file, int64_t offset, int64_t claimed) {
    const int64_t held = std::max<int64_t>(0, openFileSize(file) - std::max<int64_t>(offset, 0));
    return claimed < 0 ? held : std::min(claimed, held);
}

bool setEndOfFile(std::FILE* file, const std::string& path, int64_t size) {
    if (std::fflush(file) != 0) return false;
    std::error_code ec;
    std::filesystem::resize_file(path, static_cast<uintmax_t>(size), ec);
    return !ec && seekTo(file, size);
}

}  // namespace sondel
