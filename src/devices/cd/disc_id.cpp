/*
 * Computes the identifier and query text by which the server finds a disc. Both work from the same
 * address list and refuse one without a lead-out after the count tracks.
 */
#include "devices/cd/disc_id.h"

#include <cstdio>

#include "devices/cd/disc_info.h"

namespace sondel {

namespace {

constexpr uint32_t kLeadInBlocks = 150;

uint32_t digitSum(uint32_t value) {
    uint32_t sum = 0;
    for (; value > 0; value /= 10) sum += value % 10;
    return sum;
}

// Seconds from the first track's start to the lead-out.
uint32_t discSeconds(const std::vector<uint32_t>& addresses, int count) {
    // Keeps the unsigned subtraction from wrapping when the lead-out lies before the first track.
    if (addresses[count] < addresses[0]) return 0;
    return (addresses[count] - addresses[0]) / kCdBlocksPerSecond;
}

}  // namespace

uint32_t cdDiscId(const std::vector<uint32_t>& addresses, int count) {
    if (count <= 0 || addresses.size() < static_cast<size_t>(count) + 1) return 0;
    uint32_t n = 0;
    for (int i = 0; i < count; ++i) n += digitSum((addresses[i] + kLeadInBlocks) / kCdBlocksPerSecond);
    // With starts 0 and 15000 and lead-out 30000, the digit sums of 2 and 202 seconds give 6, the
    // length is 400 seconds, and the result is 06019002.
    return ((n % 255) << 24) | (discSeconds(addresses, count) << 8) | static_cast<uint32_t>(count);
}

std::string discIdText(uint32_t id) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", id);
    return text;
}

std::string cddbQueryLine(const std::vector<uint32_t>& addresses, int count) {
    if (count <= 0 || addresses.size() < static_cast<size_t>(count) + 1) return {};
    std::string line = "cddb query " + discIdText(cdDiscId(addresses, count)) + " " + std::to_string(count) + " ";
    for (int i = 0; i < count; ++i) line += std::to_string(addresses[i] + kLeadInBlocks) + " ";
    // The 2 seconds match the 150 blocks added to each start; the example above ends in "150 15150
    // 402".
    line += std::to_string(discSeconds(addresses, count) + 2) + "\n";
    return line;
}

}  // namespace sondel
