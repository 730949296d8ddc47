// A clip's waveform summary: the store's peak records of its audio, read once, and from them one peak
// byte per pixel column at any width, so that zooming and painting never read the audio.
#pragma once

#include <cstdint>
#include <vector>

#include "project/clip_audio.h"

namespace sondel::ui {

class ClipPeaks {
public:
    // Reads the peak files of the audio's segments; a missing or short file counts as silence.
    explicit ClipPeaks(const ClipAudio& audio);

    // One byte per column for `columns` equal spans of the frames from firstFrame to the end: the
    // column's largest absolute sample, 255 filling half the wave area (columnPeakByte).
    std::vector<uint8_t> columns(int32_t firstFrame, int columns) const;

private:
    // A segment of the edit list over the largest record byte of each 256-frame block of its file.
    struct Piece {
        int file;  // index into blocks_, -1 for silence
        int32_t gain;
        int32_t startFrame;
        int32_t frames;
    };
    // The largest value of frames [from, to) of the edit list, in internal units.
    int64_t peakOver(int64_t from, int64_t to) const;

    std::vector<std::vector<uint8_t>> blocks_;
    std::vector<Piece> pieces_;
    std::vector<int64_t> pieceStarts_;
    int64_t totalFrames_ = 0;
};

}  // namespace sondel::ui
