// Real media files made at test time by ffmpeg and sox, and an independent look at the WAV files the
// import writes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace sondel::test {

// Runs ffmpeg quietly with the given arguments; true when it succeeded.
inline bool ffmpeg(std::vector<std::string> args) {
    std::vector<std::string> argv{"ffmpeg", "-nostdin", "-v", "error", "-y"};
    argv.insert(argv.end(), args.begin(), args.end());
    return run(argv).exitCode == 0;
}

// A two-tone test signal of the given length, rate and channels, encoded as ffmpeg's arguments say.
inline std::filesystem::path makeMedia(const std::string& name, double seconds, int rate, int channels,
                                       std::vector<std::string> codecArgs) {
    const std::filesystem::path path = freshDir("media") / name;
    std::vector<std::string> args{
        "-f",
        "lavfi",
        "-i",
        "aevalsrc=0.5*sin(2*PI*440*t)|0.3*sin(2*PI*660*t):s=" + std::to_string(rate) + ":d=" + std::to_string(seconds),
        "-ac",
        std::to_string(channels)};
    args.insert(args.end(), codecArgs.begin(), codecArgs.end());
    args.push_back(path.string());
    ffmpeg(args);
    return path;
}

// ffmpeg's own decoding of a file's first audio stream to 16-bit samples.
inline std::vector<int16_t> ffmpegSamples(const std::filesystem::path& file, int channels, int rate = 0) {
    const std::filesystem::path raw = file.string() + ".oracle.raw";
    std::vector<std::string> args{"-i", file.string(), "-vn", "-ac", std::to_string(channels)};
    if (rate > 0) args.insert(args.end(), {"-ar", std::to_string(rate)});
    args.insert(args.end(), {"-f", "s16le", raw.string()});
    ffmpeg(args);
    const std::vector<uint8_t> bytes = readBytes(raw);
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return samples;
}

// The header fields and samples of a plain PCM WAV file, read straight from its bytes.
struct PcmWav {
    std::string riff, wave, fmt, dataId;
    uint32_t riffSize = 0, fmtSize = 0, dataSize = 0;
    uint16_t tag = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    std::vector<int16_t> samples;
};

inline PcmWav readPcmWav(const std::filesystem::path& path) {
    const std::vector<uint8_t> b = readBytes(path);
    PcmWav w;
    if (b.size() < 44) return w;
    auto u32 = [&b](size_t at) {
        return static_cast<uint32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16)) |
               (static_cast<uint32_t>(b[at + 3]) << 24);
    };
    auto u16 = [&b](size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); };
    w.riff.assign(b.begin(), b.begin() + 4);
    w.riffSize = u32(4);
    w.wave.assign(b.begin() + 8, b.begin() + 12);
    w.fmt.assign(b.begin() + 12, b.begin() + 16);
    w.fmtSize = u32(16);
    w.tag = u16(20);
    w.channels = u16(22);
    w.rate = u32(24);
    w.bits = u16(34);
    // The chunks after "fmt " up to "data" (a LIST chunk may lie between).
    size_t data = 20 + ((w.fmtSize + 1) & ~1u);
    while (data + 8 <= b.size() &&
           std::string(b.begin() + static_cast<long>(data), b.begin() + static_cast<long>(data + 4)) != "data")
        data += 8 + ((u32(data + 4) + 1) & ~1u);
    if (b.size() < data + 8) return w;
    w.dataId = "data";
    w.dataSize = u32(data + 4);
    for (size_t i = data + 8; i + 1 < b.size(); i += 2) w.samples.push_back(static_cast<int16_t>(u16(i)));
    return w;
}

// A plain 16-bit PCM WAV file (format tag 1, whatever the channel count) of the given samples.
inline void writePcmWav(const std::filesystem::path& path, const std::vector<int16_t>& samples, int channels,
                        int rate) {
    std::vector<uint8_t> b;
    auto put = [&b](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    put(data + 36, 4);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(16, 4);
    put(1, 2);
    put(static_cast<uint32_t>(channels), 2);
    put(static_cast<uint32_t>(rate), 4);
    put(static_cast<uint32_t>(rate * channels * 2), 4);
    put(static_cast<uint32_t>(channels * 2), 2);
    put(16, 2);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put(data, 4);
    for (int16_t v : samples) put(static_cast<uint16_t>(v), 2);
    writeBytes(path, b);
}

}  // namespace sondel::test
