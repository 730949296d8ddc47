// The String of project files: a byte count (0xFF: a 32-bit count follows) and UTF-8 text without a
// terminator. At most 259 bytes are written; at most 519 are taken when reading, the rest is skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "project/project_file_io.h"

namespace sondel {

inline constexpr uint8_t kLongStringMark = 0xFF;
inline constexpr size_t kMaxStringReadBytes = 519;

// Text as a String holds it: up to its first zero byte, every byte that does not belong to a UTF-8
// character replaced by U+FFFD, cut at a character boundary to 259 bytes.
std::string storableText(std::string_view text);

void writeString(ProjectFileWriter& out, std::string_view text);
// The bytes of the next String as the file holds them, at most 519 (the rest is skipped); whole tells
// whether they are all of it. False when the file ends before the String does.
bool readStringBytes(ProjectFileReader& in, std::string& bytes, bool& whole);
// The text of the next String, cut to 259 bytes at a character boundary and at its first zero byte.
// Each byte that is not UTF-8 reads as U+FFFD. False when the file ends before the String does.
bool readString(ProjectFileReader& in, std::string& text);

}  // namespace sondel
