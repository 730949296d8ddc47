// A disc image made from sox tones: raw 16-bit little-endian stereo 44100 Hz tracks, each padded with
// silence to whole 2352-byte sectors, in one BIN with a CUE sheet.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace sondel::test {

struct DiscImage {
    std::filesystem::path cue, bin;
    std::vector<std::vector<uint8_t>> tracks;  // each track's padded bytes as written into the BIN
    std::vector<uint32_t> starts;              // each track's first sector
    uint32_t leadOut = 0;
};

// One track per (seconds, frequency); false when sox is missing or failed.
inline bool makeDiscImage(const std::filesystem::path& folder, const std::vector<std::pair<std::string, int>>& tones,
                          DiscImage& image) {
    std::filesystem::create_directories(folder);
    image.cue = folder / "disc.cue";
    image.bin = folder / "disc.bin";
    std::vector<uint8_t> bin;
    std::string cue = "FILE \"disc.bin\" BINARY\r\n";
    for (size_t i = 0; i < tones.size(); ++i) {
        const std::string raw = (folder / ("track" + std::to_string(i) + ".raw")).string();
        const CommandResult made = run({"sox",   "-n",
                                        "-r",    "44100",
                                        "-c",    "2",
                                        "-b",    "16",
                                        "-e",    "signed-integer",
                                        "-L",    "-t",
                                        "raw",   raw,
                                        "synth", tones[i].first,
                                        "sine",  std::to_string(tones[i].second),
                                        "sine",  std::to_string(tones[i].second * 3 / 2)});
        if (made.exitCode != 0) return false;
        std::vector<uint8_t> track = readBytes(raw);
        if (track.empty()) return false;
        track.resize((track.size() + 2351) / 2352 * 2352, 0);
        const uint32_t start = static_cast<uint32_t>(bin.size() / 2352);
        char index[64];
        std::snprintf(index, sizeof index, "    INDEX 01 %02u:%02u:%02u\r\n", start / 75 / 60, start / 75 % 60,
                      start % 75);
        char header[64];
        std::snprintf(header, sizeof header, "  TRACK %02zu AUDIO\r\n", i + 1);
        cue += header;
        cue += index;
        image.starts.push_back(start);
        bin.insert(bin.end(), track.begin(), track.end());
        image.tracks.push_back(std::move(track));
    }
    image.leadOut = static_cast<uint32_t>(bin.size() / 2352);
    writeBytes(image.bin, bin);
    writeText(image.cue, cue);
    return true;
}

}  // namespace sondel::test
