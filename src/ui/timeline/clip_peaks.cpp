#include "ui/timeline/clip_peaks.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

#include "audio/sample_math.h"
#include "project/clip_store.h"
#include "ui/timeline/clip_geometry.h"

namespace sondel::ui {

namespace {

// A record byte is the block's peak shifted right by 11 bits, one bit more than a column byte drops: a
// record r below 128 leaves the byte at 2r or 2r + 1; from 128 on the byte is 255 either way.
constexpr int kRecordShift = 11;
constexpr int kExactRecords = 128;
// Frames read at least per visit to the audio, so that narrow columns side by side share one read.
constexpr int kReadAhead = kPeakBlockFrames;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The largest record byte of each of the first `blocks` blocks of a store file's peak file, as far as
// the file holds them.
std::vector<uint8_t> readBlockPeaks(int32_t storeId, int channels, int64_t blocks) {
    std::vector<uint8_t> peaks;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(peakFilePath(storeId).c_str(), "rb"));
    if (!file) return peaks;
    const size_t recordBytes = static_cast<size_t>(channels) * 2;
    std::vector<uint8_t> chunk(recordBytes * 4096);
    while (peaks.size() < static_cast<size_t>(blocks)) {
        const size_t wanted = std::min(chunk.size() / recordBytes, static_cast<size_t>(blocks) - peaks.size());
        const size_t got = std::fread(chunk.data(), recordBytes, wanted, file.get());
        for (size_t r = 0; r < got; ++r)
            peaks.push_back(*std::max_element(chunk.begin() + static_cast<ptrdiff_t>(r * recordBytes),
                                              chunk.begin() + static_cast<ptrdiff_t>((r + 1) * recordBytes)));
        if (got < wanted) break;
    }
    return peaks;
}

}  // namespace

ClipPeaks::ClipPeaks(const ClipAudio& audio)
    : audio_(audio), channels_(std::max<int>(audio.channels, 1)), reader_(openClipAudioReader(audio)) {
    std::map<int32_t, int64_t> blocksNeeded;
    for (const AudioSegment& s : audio.segments)
        if (!s.isSilence() && s.frames > 0 && s.gain == kUnityGain)
            blocksNeeded[s.storeId()] =
                std::max(blocksNeeded[s.storeId()], (int64_t{s.startFrame} + s.frames) / kPeakBlockFrames);
    std::map<int32_t, int> fileIndex;
    for (const auto& [id, blocks] : blocksNeeded) {
        fileIndex[id] = static_cast<int>(files_.size());
        std::vector<uint8_t> records = readBlockPeaks(id, channels_, blocks);
        std::vector<uint8_t> settled(records.size(), 0);
        files_.push_back({std::move(records), std::move(settled)});
    }
    for (const AudioSegment& s : audio.segments) {
        if (s.frames <= 0) continue;
        const auto file = fileIndex.find(s.storeId());
        const bool records = !s.isSilence() && s.gain == kUnityGain && file != fileIndex.end();
        pieces_.push_back({totalFrames_, s.isSilence(), records ? file->second : -1, s.startFrame, s.frames});
        totalFrames_ += s.frames;
    }
    window_.resize(static_cast<size_t>(kBlockFrames) * channels_);
    blockSamples_.resize(static_cast<size_t>(kPeakBlockFrames) * channels_);
}

void ClipPeaks::readAt(int64_t from, int32_t* buffer, int frames) {
    if (from != readerAt_) reader_->seek(static_cast<int>(from));
    reader_->read(buffer, frames);
    readerAt_ = from + frames;
}

int64_t ClipPeaks::audioPeak(int64_t from, int64_t to) {
    int64_t peak = 0;
    while (from < to) {
        if (from < windowFrom_ || from >= windowTo_) {
            const int frames = static_cast<int>(
                std::min<int64_t>({std::max<int64_t>(to - from, kReadAhead), kBlockFrames, totalFrames_ - from}));
            readAt(from, window_.data(), frames);
            windowFrom_ = from;
            windowTo_ = from + frames;
        }
        const int64_t end = std::min(to, windowTo_);
        const int32_t* first = window_.data() + (from - windowFrom_) * channels_;
        peak = std::max<int64_t>(peak, peakOf(first, static_cast<int>((end - from) * channels_)));
        from = end;
    }
    return peak;
}

// A record at or above 128 decides the byte at once; below, the column keeps the blocks of its largest
// record for settle.
void ClipPeaks::addRecord(ColumnPeak& column, const Block& block) {
    const int record = files_[static_cast<size_t>(block.file)].record[block.index];
    if (record >= kExactRecords) {
        column.exact = 255;
        return;
    }
    if (record < column.record) return;
    if (record > column.record) column.candidates.clear();
    column.record = record;
    column.candidates.push_back(block);
}

// Clip frames [from, to) of one piece: the whole blocks from their records, the rest from the audio where
// it could matter.
void ClipPeaks::addPiece(ColumnPeak& column, const Piece& piece, int64_t from, int64_t to) {
    if (piece.silence) return;
    const int64_t fileFrom = from - piece.at + piece.startFrame, fileTo = to - piece.at + piece.startFrame;
    const BlockRecords* records = piece.file >= 0 ? &files_[static_cast<size_t>(piece.file)] : nullptr;
    const int64_t held = records ? static_cast<int64_t>(records->record.size()) : 0;
    const int64_t firstBlock = (fileFrom + kPeakBlockFrames - 1) / kPeakBlockFrames;
    const int64_t endBlock = std::min(fileTo / kPeakBlockFrames, held);
    if (firstBlock >= endBlock) {
        column.exact = std::max(column.exact, columnPeakByte(audioPeak(from, to)));
        return;
    }
    const int64_t wholeFrom = from + firstBlock * kPeakBlockFrames - fileFrom;
    const int64_t wholeTo = from + endBlock * kPeakBlockFrames - fileFrom;
    for (int64_t b = firstBlock; b < endBlock && column.exact < 255; ++b)
        addRecord(column, {wholeFrom + (b - firstBlock) * kPeakBlockFrames, piece.file, static_cast<size_t>(b)});
    // The head lies in the block before the first whole one; the tail in the block after the last, unless
    // it runs on past the records.
    if (wholeFrom > from) addEdge(column, records->record[static_cast<size_t>(firstBlock - 1)], from, wholeFrom);
    addEdge(column, endBlock < held ? records->record[static_cast<size_t>(endBlock)] : kExactRecords, wholeTo, to);
}

// Frames [from, to) at the edge of a column inside a block whose record is given: read only when the
// block could raise what the column has found (records at or above 128 bound nothing).
void ClipPeaks::addEdge(ColumnPeak& column, int record, int64_t from, int64_t to) {
    if (from >= to || column.exact == 255) return;
    const int found = std::max<int>(column.exact, column.record >= 0 ? 2 * column.record : 0);
    if (record < kExactRecords && 2 * record + 1 <= found) return;
    column.exact = std::max(column.exact, columnPeakByte(audioPeak(from, to)));
}

// The byte of the column: the record's odd step counts when one of the blocks carrying the largest
// record reaches it in the audio. What a block showed once is kept; the blocks are read beside the window,
// which the next column's first frames most likely lie in.
uint8_t ClipPeaks::settle(ColumnPeak& column) {
    if (column.record < 0) return column.exact;
    const uint8_t even = static_cast<uint8_t>(2 * column.record), odd = static_cast<uint8_t>(even + 1);
    if (column.exact >= odd) return column.exact;
    for (const Block& block : column.candidates) {
        uint8_t& settled = files_[static_cast<size_t>(block.file)].settled[block.index];
        if (settled == 0) {
            readAt(block.at, blockSamples_.data(), kPeakBlockFrames);
            settled = columnPeakByte(peakOf(blockSamples_.data(), kPeakBlockFrames * channels_)) == odd ? 2 : 1;
        }
        if (settled == 2) return odd;
    }
    return std::max(column.exact, even);
}

uint8_t ClipPeaks::peakByteOver(int64_t from, int64_t to) {
    ColumnPeak column;
    auto piece =
        std::upper_bound(pieces_.begin(), pieces_.end(), from, [](int64_t f, const Piece& p) { return f < p.at; });
    if (piece != pieces_.begin()) --piece;
    for (; piece != pieces_.end() && piece->at < to && column.exact < 255; ++piece) {
        const int64_t a = std::max(from, piece->at), b = std::min(to, piece->at + piece->frames);
        if (a < b) addPiece(column, *piece, a, b);
    }
    return settle(column);
}

bool ClipPeaks::summarises(const ClipAudio& audio) const {
    const auto same = [](const AudioSegment& a, const AudioSegment& b) {
        return a.storeId() == b.storeId() && a.frames == b.frames && a.gain == b.gain && a.startFrame == b.startFrame;
    };
    return audio.sampleRate == audio_.sampleRate && audio.channels == audio_.channels &&
           std::equal(audio.segments.begin(), audio.segments.end(), audio_.segments.begin(), audio_.segments.end(),
                      same);
}

std::vector<uint8_t> ClipPeaks::columns(int32_t firstFrame, int64_t count, int64_t from, int64_t to) {
    const int64_t n = std::max<int64_t>(count, 1);
    from = std::clamp<int64_t>(from, 0, n);
    to = std::clamp<int64_t>(to, from, n);
    const int64_t first = std::clamp<int64_t>(firstFrame, 0, totalFrames_);
    const double perColumn = static_cast<double>(totalFrames_ - first) / static_cast<double>(n);
    std::vector<uint8_t> bytes(static_cast<size_t>(to - from), 0);
    for (int64_t i = from; i < to; ++i) {
        const int64_t a = first + static_cast<int64_t>(static_cast<double>(i) * perColumn);
        const int64_t b = std::max(first + static_cast<int64_t>(static_cast<double>(i + 1) * perColumn), a + 1);
        if (a < totalFrames_) bytes[static_cast<size_t>(i - from)] = peakByteOver(a, std::min(b, totalFrames_));
    }
    return bytes;
}

}  // namespace sondel::ui
