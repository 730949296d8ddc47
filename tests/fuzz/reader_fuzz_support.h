// The common part of the reader fuzz targets: the input becomes a file, the reader opens it, and every
// operation of the source is exercised over a bounded number of frames.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/audio_source.h"
#include "fuzz_work_folder.h"

namespace sondel::fuzz {

// A file of this process holding the input bytes.
inline std::string inputFile(const uint8_t* data, size_t size, const char* extension) {
    const std::filesystem::path path = workFolder("fuzz") / (std::string("input") + extension);
    writeInputFile(path, data, size);
    return path.string();
}

// Reads from the start, from a few positions around and beyond the length, and checks the contract.
inline void exercise(AudioSource& source) {
    constexpr int kMaxFrames = 1 << 16;
    std::vector<int32_t> buffer(static_cast<size_t>(kBlockFrames) * source.channels);
    const int length = source.length();
    for (int at = 0; at < std::min(length, kMaxFrames) && source.position() < source.length(); at += kBlockFrames)
        source.read(buffer.data(), std::min(kBlockFrames, kMaxFrames - at));
    for (int64_t target : {int64_t{-100}, int64_t{1}, int64_t{length / 2}, int64_t{length} - 1, int64_t{length} + 5}) {
        const int from = static_cast<int>(std::min<int64_t>(target, INT32_MAX));
        source.seek(from);
        source.read(buffer.data(), 300);
        // A usable reader moves its position by the frames read (placeholders stay at 0).
        if (source.status == 0 && source.position() != std::min<int64_t>(int64_t{from} + 300, INT32_MAX))
            __builtin_trap();
    }
    (void)source.length();
}

}  // namespace sondel::fuzz
