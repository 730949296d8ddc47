// The CDDB1 disc identifier of a table of contents and the query line built from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sondel {

// addresses: the count track starts followed by the lead-out (logical blocks).
uint32_t cdDiscId(const std::vector<uint32_t>& addresses, int count);
// "%08x".
std::string discIdText(uint32_t id);
// "cddb query ID COUNT START+150... LENGTH\n" with the disc length t + 2 seconds.
std::string cddbQueryLine(const std::vector<uint32_t>& addresses, int count);

}  // namespace sondel
