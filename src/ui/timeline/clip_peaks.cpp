#include "ui/timeline/clip_peaks.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

#include "project/clip_store.h"
#include "ui/timeline/clip_geometry.h"

namespace sondel::ui {

namespace {

constexpr int kRecordShift = 11;  // a record byte is the block's peak shifted right by 11 bits

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The largest record byte of each of the first `blocks` blocks of a store file's peak file; blocks the
// file does not hold stay 0.
std::vector<uint8_t> readBlockPeaks(int32_t storeId, int channels, int64_t blocks) {
    std::vector<uint8_t> peaks(static_cast<size_t>(blocks), 0);
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(peakFilePath(storeId).c_str(), "rb"));
    if (!file) return peaks;
    const size_t recordBytes = static_cast<size_t>(channels) * 2;
    std::vector<uint8_t> chunk(recordBytes * 4096);
    size_t block = 0;
    while (block < peaks.size()) {
        const size_t wanted = std::min(chunk.size() / recordBytes, peaks.size() - block);
        const size_t got = std::fread(chunk.data(), recordBytes, wanted, file.get());
        for (size_t r = 0; r < got; ++r, ++block)
            peaks[block] = *std::max_element(chunk.begin() + static_cast<ptrdiff_t>(r * recordBytes),
                                             chunk.begin() + static_cast<ptrdiff_t>((r + 1) * recordBytes));
        if (got < wanted) break;
    }
    return peaks;
}

}  // namespace

ClipPeaks::ClipPeaks(const ClipAudio& audio) {
    const int channels = std::max<int>(audio.channels, 1);
    std::map<int32_t, int64_t> blocksNeeded;
    for (const AudioSegment& s : audio.segments)
        if (!s.isSilence() && s.frames > 0) {
            const int64_t end = (int64_t{s.startFrame} + s.frames + kPeakBlockFrames - 1) / kPeakBlockFrames;
            blocksNeeded[s.storeId()] = std::max(blocksNeeded[s.storeId()], end);
        }
    std::map<int32_t, int> fileIndex;
    for (const auto& [id, blocks] : blocksNeeded) {
        fileIndex[id] = static_cast<int>(blocks_.size());
        blocks_.push_back(readBlockPeaks(id, channels, blocks));
    }
    for (const AudioSegment& s : audio.segments) {
        if (s.frames <= 0) continue;
        pieceStarts_.push_back(totalFrames_);
        pieces_.push_back({s.isSilence() ? -1 : fileIndex[s.storeId()], s.gain, s.startFrame, s.frames});
        totalFrames_ += s.frames;
    }
}

int64_t ClipPeaks::peakOver(int64_t from, int64_t to) const {
    int64_t peak = 0;
    auto piece = std::upper_bound(pieceStarts_.begin(), pieceStarts_.end(), from);
    size_t i = piece == pieceStarts_.begin() ? 0 : static_cast<size_t>(piece - pieceStarts_.begin() - 1);
    for (; i < pieces_.size() && pieceStarts_[i] < to; ++i) {
        const Piece& p = pieces_[i];
        if (p.file < 0) continue;
        const int64_t a = std::max(from, pieceStarts_[i]) - pieceStarts_[i] + p.startFrame;
        const int64_t b = std::min(to, pieceStarts_[i] + p.frames) - pieceStarts_[i] + p.startFrame;
        if (b <= a) continue;
        const std::vector<uint8_t>& blocks = blocks_[static_cast<size_t>(p.file)];
        const auto first = blocks.begin() + a / kPeakBlockFrames, last = blocks.begin() + (b - 1) / kPeakBlockFrames + 1;
        const int64_t record = *std::max_element(first, last);
        peak = std::max(peak, (record << kRecordShift) * std::abs(int64_t{p.gain}) >> 24);
    }
    return peak;
}

std::vector<uint8_t> ClipPeaks::columns(int32_t firstFrame, int count) const {
    const int n = std::max(count, 1);
    const int64_t first = std::clamp<int64_t>(firstFrame, 0, totalFrames_);
    const double perColumn = static_cast<double>(totalFrames_ - first) / n;
    std::vector<uint8_t> bytes(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        const int64_t from = first + static_cast<int64_t>(i * perColumn);
        // A column narrower than a frame still shows the frame it lies on.
        const int64_t to = std::max(first + static_cast<int64_t>((i + 1) * perColumn), from + 1);
        if (from < totalFrames_) bytes[static_cast<size_t>(i)] = columnPeakByte(peakOver(from, std::min(to, totalFrames_)));
    }
    return bytes;
}

}  // namespace sondel::ui
