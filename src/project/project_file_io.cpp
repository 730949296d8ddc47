#include "project/project_file_io.h"

#include <algorithm>
#include <cstring>

#include "audio/byte_order.h"

namespace sondel {

namespace {
constexpr size_t kBufferBytes = 256 << 10;
// Blocks of this size or more bypass the buffer: audio goes straight between the file and the caller.
constexpr size_t kDirectBytes = 32 << 10;
}  // namespace

ProjectFileWriter::ProjectFileWriter(std::FILE* file) : file_(file), buffer_(kBufferBytes) {}

void ProjectFileWriter::putU8(uint8_t value) {
    if (used_ == buffer_.size()) flush();
    buffer_[used_++] = value;
}

void ProjectFileWriter::putU32(uint32_t value) {
    uint8_t bytes[4];
    putLe32(bytes, value);
    putBytes(bytes, sizeof bytes);
}

void ProjectFileWriter::putBytes(const void* data, size_t size) {
    if (used_ + size > buffer_.size() || size >= kDirectBytes) flush();
    if (size >= kDirectBytes) {
        if (!failed_ && std::fwrite(data, 1, size, file_) != size) failed_ = true;
        return;
    }
    std::memcpy(buffer_.data() + used_, data, size);
    used_ += size;
}

bool ProjectFileWriter::flush() {
    if (used_ > 0 && !failed_ && std::fwrite(buffer_.data(), 1, used_, file_) != used_) failed_ = true;
    used_ = 0;
    return !failed_;
}

ProjectFileReader::ProjectFileReader(std::FILE* file, uint64_t size)
    : file_(file), buffer_(static_cast<size_t>(std::min<uint64_t>(kBufferBytes, size))), fileLeft_(size) {}

bool ProjectFileReader::refill() {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(buffer_.size(), fileLeft_));
    end_ = std::fread(buffer_.data(), 1, want, file_);
    fileLeft_ -= end_;
    position_ = 0;
    return end_ > 0;
}

uint8_t ProjectFileReader::u8() {
    uint8_t value = 0;
    bytes(&value, 1);
    return value;
}

uint32_t ProjectFileReader::u32() {
    uint8_t raw[4] = {};
    bytes(raw, sizeof raw);
    return le32(raw);
}

bool ProjectFileReader::bytes(void* out, size_t size) {
    auto* to = static_cast<uint8_t*>(out);
    if (failed_ || size > remaining()) return failWithZeros(to, size);
    while (size > 0) {
        if (position_ == end_) {
            if (size >= kDirectBytes) {
                const size_t got = std::fread(to, 1, size, file_);
                fileLeft_ -= got;
                return got == size || failWithZeros(to + got, size - got);
            }
            // The file is shorter than it was when it was opened.
            if (!refill()) return failWithZeros(to, size);
        }
        const size_t take = std::min(size, end_ - position_);
        std::memcpy(to, buffer_.data() + position_, take);
        position_ += take;
        to += take;
        size -= take;
    }
    return true;
}

bool ProjectFileReader::failWithZeros(uint8_t* out, size_t size) {
    failed_ = true;
    std::memset(out, 0, size);
    return false;
}

bool ProjectFileReader::skip(uint64_t size) {
    if (failed_ || size > remaining()) {
        failed_ = true;
        return false;
    }
    const size_t buffered = end_ - position_;
    if (size <= buffered) {
        position_ += static_cast<size_t>(size);
        return true;
    }
    const uint64_t rest = size - buffered;
    position_ = end_ = 0;
    fileLeft_ -= rest;
    if (std::fseek(file_, static_cast<long>(rest), SEEK_CUR) != 0) failed_ = true;
    return !failed_;
}

}  // namespace sondel
