#include "import/piece_copy.h"

#include <algorithm>
#include <vector>

namespace sondel {

JobResult copyInPieces(std::istream& in, uint64_t count, const std::function<void(const uint8_t*, size_t)>& write,
                       Progress& progress, double barFrom, double barTo) {
    std::vector<uint8_t> piece(kCopyPieceBytes);
    for (uint64_t done = 0; done < count;) {
        if (progress.pumpMessages()) return kJobCancelled;
        const size_t want = static_cast<size_t>(std::min<uint64_t>(kCopyPieceBytes, count - done));
        in.read(reinterpret_cast<char*>(piece.data()), static_cast<std::streamsize>(want));
        const size_t got = static_cast<size_t>(in.gcount());
        if (got == 0) break;
        write(piece.data(), got);
        done += got;
        progress.setFraction(barFrom + (barTo - barFrom) * static_cast<double>(done) / static_cast<double>(count));
    }
    return kJobDone;
}

}  // namespace sondel
