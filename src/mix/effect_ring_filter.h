// The base of the effects that keep past samples in a ring: a seek clears the ring and forwards,
// while the ring's indices (and any oscillator of the effect) carry on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/audio_source.h"

namespace sondel {

class RingFilter : public AudioFilter {
public:
    void seek(int frame) override;

protected:
    explicit RingFilter(AudioSourcePtr source) : AudioFilter(std::move(source)) {}

    std::vector<int32_t> ring;  // sized once by the effect's constructor
    size_t write = 0;           // where the next sample goes
};

}  // namespace sondel
