// Copying a stretch of a file in pieces of 32768 bytes under the progress dialog.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>

#include "shell/progress.h"

namespace sondel {

inline constexpr size_t kCopyPieceBytes = 32768;

// Copies up to count bytes from in to write, piece by piece, moving the bar from barFrom to barTo and
// pumping messages between pieces. Returns 1 when the user cancelled, else 0 (also when in ends early).
JobResult copyInPieces(std::istream& in, uint64_t count, const std::function<void(const uint8_t*, size_t)>& write,
                       Progress& progress, double barFrom, double barTo);

}  // namespace sondel
