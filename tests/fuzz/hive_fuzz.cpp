// Fuzz target of the hive file parser: any text parses, its rewrite parses back to the same rewrite, and
// a value set into it (name and value of any bytes) is found again after a rewrite.
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/registry_hive.h"

namespace {

// Takes the next count bytes of the input, fewer at its end.
std::string take(const uint8_t*& data, size_t& size, size_t count) {
    count = std::min(count, size);
    std::string out(reinterpret_cast<const char*>(data), count);
    data += count;
    size -= count;
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using sondel::platform::HiveText;
    // The first three bytes give the lengths of a key, a name and a value that follow; the rest is the file.
    const std::string lengths = take(data, size, 3);
    const auto lengthAt = [&](size_t i, size_t limit) {
        return i < lengths.size() ? static_cast<uint8_t>(lengths[i]) % limit : 0;
    };
    std::string key = take(data, size, lengthAt(0, 24));
    const std::string name = take(data, size, lengthAt(1, 24));
    const std::string value = take(data, size, lengthAt(2, 48));
    const std::string text(reinterpret_cast<const char*>(data), size);

    HiveText hive = HiveText::parse(text);
    const std::string once = hive.serialize();
    if (HiveText::parse(once).serialize() != once) abort();

    // A key is one line of the file; the registry refuses others before they reach the text.
    key.erase(std::remove_if(key.begin(), key.end(), [](char c) { return c == '\n' || c == '\r'; }), key.end());
    hive.set(key, name, value);
    std::string found;
    if (!HiveText::parse(hive.serialize()).find(key, name, found) || found != value) abort();
    return 0;
}
