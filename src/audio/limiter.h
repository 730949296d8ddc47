// Keeps a stream's peaks within a maximum: it looks two blocks ahead and moves its gain smoothly so that each
// block is brought down by the time it is delivered.
#pragma once

#include <cstdint>
#include <vector>

#include "audio/audio_source.h"

namespace sondel {

class Limiter final : public AudioFilter {
public:
    Limiter(AudioSourcePtr source, int32_t maximum);

    void read(int32_t* buffer, int frames) override;
    // The input's position of the next frame delivered (the limiter reads two blocks ahead of it).
    int position() override;
    void seek(int frame) override;

    int32_t blockFrames() const { return blockFrames_; }

private:
    void prime();
    void advance();
    void plan();
    void deliver(int32_t* buffer, int frames);
    int32_t gainFor(int32_t peak) const;
    int32_t readBlock(std::vector<int32_t>& block);

    int32_t blockFrames_;                                       // sampleRate / 35, within 20 ... 8192
    int32_t cycleFrames_;                                       // three blocks
    int32_t cursor_;                                            // next frame of blockA_; cycleFrames_ until primed
    std::vector<int32_t> blockA_, blockB_, blockC_;             // being delivered, next, the one after
    int32_t gainPrev_ = 0, gainA_ = 0, gainB_ = 0, gainC_ = 0;  // Q24 gain each block needs
    int32_t gain_ = 0;                                          // Q24 gain of the next frame
    int32_t gainStep_ = 0;                                      // added to gain_ after each frame
};

}  // namespace sondel
