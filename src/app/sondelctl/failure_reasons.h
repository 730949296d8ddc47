// What sondelctl says on stderr about a failure that the engine ended without a message of its own.
#pragma once

#include <cstdint>
#include <string>

namespace sondel::ctl {

// "sondelctl: PATH: REASON" on stderr.
void sayFailure(const std::string& path, const std::string& reason);

// Why an input file could not be read: it is missing, not a file, cannot be opened, or its format is not
// one Sondel reads.
std::string unreadableInputReason(const std::string& path);

// Why a file or store folder at path could not be written with bytesNeeded more bytes: the disk holds
// fewer free bytes than that (a full disk), its folder is missing or refuses writing, or the write failed.
std::string unwritableReason(const std::string& path, uint64_t bytesNeeded);

// Why an export to path was abandoned: its extension has no writer, or the stored settings were refused.
std::string abandonedExportReason(const std::string& path);

}  // namespace sondel::ctl
