// READ TOC: the track count and start addresses of the disc in a drive.
#pragma once

#include <cstdint>
#include <vector>

#include "devices/cd/cd_drive.h"

namespace sondel {

inline constexpr int kTocAllocationBytes = 2048;

// The READ TOC (0x43) command block: from track 1, addresses in logical-block form, 2048 bytes.
std::vector<uint8_t> readTocCommand();

// Reads the track starts and the lead-out (count + 1 addresses) from a reply of `size` bytes. False when
// the reply's data length gives fewer than 0 tracks or more descriptors than the reply holds.
bool parseTocReply(const uint8_t* reply, size_t size, std::vector<uint32_t>& addresses);

// Sends READ TOC and parses the reply; a failed command or any sense information is an error (kJobFailed).
int readToc(CdDrive& drive, Progress& progress, std::vector<uint32_t>& addresses);

}  // namespace sondel
