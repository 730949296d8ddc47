// A clip's waveform columns: the largest absolute sample of each column's frames. The store's peak
// records stand in for whole 256-frame blocks that lie inside one segment at unity gain; everything else
// (narrow columns, column and segment edges inside a block, scaled segments, a missing peak file) is read
// from the audio, and the audio also settles the one step a record leaves open.
#pragma once

#include <cstdint>
#include <vector>

#include "audio/audio_source.h"
#include "project/clip_audio.h"

namespace sondel::ui {

class ClipPeaks {
public:
    // Reads the peak files of the audio's segments once and opens a reader over the audio.
    explicit ClipPeaks(const ClipAudio& audio);

    // The bytes of columns [from, to) of `count` equal spans of the frames from firstFrame to the end:
    // each the column's largest absolute sample as columnPeakByte makes it. A column narrower than a
    // frame shows the frame it lies on.
    std::vector<uint8_t> columns(int32_t firstFrame, int64_t count, int64_t from, int64_t to);
    // Whether these are the columns of that audio (the same format and edit list).
    bool summarises(const ClipAudio& audio) const;

private:
    // A store file's peak records: the largest record byte of each block the peak file holds, and which
    // of the two bytes a record allows the audio has shown it to be (0 not read yet, 1 even, 2 odd).
    struct BlockRecords {
        std::vector<uint8_t> record;
        std::vector<uint8_t> settled;
    };
    // A segment of the edit list from clip frame `at`; file indexes files_ when its blocks may be served
    // by their records, else it is -1.
    struct Piece {
        int64_t at;
        bool silence;
        int file;
        int32_t startFrame;
        int32_t frames;
    };
    // A whole block served by a record: where it lies in the clip, and in its file.
    struct Block {
        int64_t at;
        int file;
        size_t index;
    };
    // What one column has found so far: the byte the audio read gives, and the largest record below 128
    // with the blocks that carry it.
    struct ColumnPeak {
        uint8_t exact = 0;
        int record = -1;
        std::vector<Block> candidates;
    };

    uint8_t peakByteOver(int64_t from, int64_t to);
    void addPiece(ColumnPeak& column, const Piece& piece, int64_t from, int64_t to);
    void addRecord(ColumnPeak& column, const Block& block);
    void addEdge(ColumnPeak& column, int record, int64_t from, int64_t to);
    uint8_t settle(ColumnPeak& column);
    // The largest absolute sample of clip frames [from, to), read through the window below.
    int64_t audioPeak(int64_t from, int64_t to);
    void readAt(int64_t from, int32_t* buffer, int frames);

    ClipAudio audio_;
    std::vector<BlockRecords> files_;
    std::vector<Piece> pieces_;
    int64_t totalFrames_ = 0;
    int channels_ = 1;
    // The reader and the last frames it delivered, so that neighbouring columns read each frame once.
    AudioSourcePtr reader_;
    std::vector<int32_t> window_;
    int64_t windowFrom_ = 0;
    int64_t windowTo_ = 0;
    int64_t readerAt_ = 0;
    std::vector<int32_t> blockSamples_;  // a block read to settle a record
};

}  // namespace sondel::ui
