// The block of command-line arguments that a starting instance hands to the running mixer: a
// little-endian i32 count and 128 slots of 260 bytes, each holding one NUL-terminated argument.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sondel {

inline constexpr size_t kMaxBlockArguments = 128;
inline constexpr size_t kArgumentSlotBytes = 260;
inline constexpr size_t kArgumentBlockBytes = 4 + kMaxBlockArguments * kArgumentSlotBytes;  // 33284

// The two switches of a command line; every other argument names a file.
inline constexpr const char* kInstallSwitch = "-install";
inline constexpr const char* kBlockSwitch = "-block";
// True when argument is the switch, in any case.
bool isSwitch(const std::string& argument, const char* name);

// The block of the first 128 arguments, each cut to 259 bytes at a UTF-8 character boundary.
std::vector<uint8_t> buildArgumentBlock(const std::vector<std::string>& arguments);

// The arguments of a received block, read as untrusted input: nullopt unless size is exactly
// kArgumentBlockBytes; a negative count reads as 0, a count above 128 as 128, and an argument ends at its
// NUL or after 259 bytes.
std::optional<std::vector<std::string>> parseArgumentBlock(const uint8_t* data, size_t size);

}  // namespace sondel
