// Helpers of the codec fuzz targets: the input as a file, and a source and a sink driven by it.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/audio_sink.h"
#include "audio/audio_source.h"
#include "fuzz_work_folder.h"

namespace sondel::fuzz {

// A file of this process holding the given bytes.
inline std::string writeInput(const char* name, const uint8_t* data, size_t size) {
    const std::filesystem::path path = workFolder("fuzz") / name;
    writeInputFile(path, data, size);
    return path.string();
}

// Reads and seeks as the op bytes say, then reads from the start to the end of the material.
inline void exerciseSource(AudioSource& source, const uint8_t* ops, size_t count) {
    std::vector<int32_t> buffer(static_cast<size_t>(kBlockFrames) * source.channels);
    for (size_t i = 0; i + 1 < std::min<size_t>(count, 32); i += 2) {
        const int amount = (ops[i + 1] << 5) | (ops[i] >> 3);
        if (ops[i] & 1)
            source.seek(ops[i] & 2 ? -amount : amount * 3);
        else
            source.read(buffer.data(), std::clamp(amount, 1, kBlockFrames));
    }
    source.seek(0);
    for (int reads = 0; source.position() < source.length() && reads < 4096; ++reads)
        source.read(buffer.data(), kBlockFrames);
}

// Writes the bytes as internal samples (any 32-bit value) to the sink.
inline void exerciseSink(AudioSink& sink, const uint8_t* data, size_t size) {
    std::vector<int32_t> samples(std::min<size_t>(size / 4, kBlockFrames));
    for (size_t at = 0; at + 4 * samples.size() <= size && !samples.empty(); at += 4 * samples.size()) {
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<int32_t>(data[at + 4 * i] | (data[at + 4 * i + 1] << 8) |
                                              (data[at + 4 * i + 2] << 16) | (uint32_t{data[at + 4 * i + 3]} << 24));
        sink.write(samples.data(), static_cast<int>(samples.size()));
    }
}

}  // namespace sondel::fuzz
