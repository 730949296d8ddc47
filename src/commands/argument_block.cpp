#include "commands/argument_block.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "audio/byte_order.h"
#include "shell/text_limits.h"

namespace sondel {

bool isSwitch(const std::string& argument, const char* name) {
    return std::equal(argument.begin(), argument.end(), name, name + std::strlen(name), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

std::vector<uint8_t> buildArgumentBlock(const std::vector<std::string>& arguments) {
    std::vector<uint8_t> block(kArgumentBlockBytes, 0);
    const size_t count = std::min(arguments.size(), kMaxBlockArguments);
    putLe32(block.data(), static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i) {
        const std::string text = cutUtf8(arguments[i], kArgumentSlotBytes - 1);
        std::memcpy(block.data() + 4 + i * kArgumentSlotBytes, text.data(), text.size());
    }
    return block;
}

std::optional<std::vector<std::string>> parseArgumentBlock(const uint8_t* data, size_t size) {
    if (size != kArgumentBlockBytes) return std::nullopt;
    const auto declared = static_cast<int32_t>(le32(data));
    const size_t count = declared < 0 ? 0 : std::min(static_cast<size_t>(declared), kMaxBlockArguments);
    std::vector<std::string> arguments;
    arguments.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const auto* slot = reinterpret_cast<const char*>(data + 4 + i * kArgumentSlotBytes);
        arguments.emplace_back(slot, strnlen(slot, kArgumentSlotBytes - 1));
    }
    return arguments;
}

}  // namespace sondel
