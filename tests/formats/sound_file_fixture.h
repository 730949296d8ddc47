// Helpers of the format tests: files made by sox and ffmpeg, plain restatements of the sample codings,
// and whole-stream reads and writes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/audio_sink.h"
#include "audio/audio_source.h"
#include "test_support.h"

namespace sondel::test {

// Every sample of a source from position 0 to its length, read in blocks of `block` frames.
inline std::vector<int32_t> readWhole(AudioSource& source, int block = kBlockFrames) {
    std::vector<int32_t> out;
    std::vector<int32_t> buffer(static_cast<size_t>(block) * source.channels);
    source.seek(0);
    while (source.position() < source.length()) {
        const int at = source.position();
        const int n = std::min(block, source.length() - at);
        source.read(buffer.data(), n);
        const int valid = std::clamp(source.length() - at, 0, n);
        out.insert(out.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(valid) * source.channels);
    }
    return out;
}

// Hands interleaved samples to a sink in blocks of at most 8192 frames.
inline void writeWhole(AudioSink& sink, const std::vector<int32_t>& samples) {
    const size_t frames = samples.size() / sink.channels;
    for (size_t at = 0; at < frames; at += kBlockFrames)
        sink.write(samples.data() + at * sink.channels, static_cast<int>(std::min<size_t>(kBlockFrames, frames - at)));
}

inline bool haveSoxAndFfmpeg() { return haveProgram("sox") && haveProgram("ffmpeg"); }

// Runs a tool and expects it to succeed.
inline void mustRun(const std::vector<std::string>& argv) {
    const CommandResult r = run(argv);
    ASSERT_EQ(r.exitCode, 0) << argv[0] << ": " << r.err;
}

// ffmpeg's decoding of a file to interleaved 16-bit samples, each × 16.
inline std::vector<int32_t> ffmpegInternal(const std::filesystem::path& file, const std::string& inputOptions = "") {
    const std::filesystem::path out = file.string() + ".ffmpeg.raw";
    std::vector<std::string> argv{"ffmpeg", "-v", "error", "-y"};
    if (!inputOptions.empty()) argv.insert(argv.end(), {"-f", inputOptions});
    argv.insert(argv.end(), {"-i", file.string(), "-f", "s16le", out.string()});
    mustRun(argv);
    const std::vector<uint8_t> bytes = readBytes(out);
    std::vector<int32_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8)) * 16;
    return samples;
}

// sox's decoding of a file (with sox's format options before it) to interleaved 16-bit samples × 16.
inline std::vector<int32_t> soxInternal(const std::vector<std::string>& inputOptions,
                                        const std::filesystem::path& file) {
    const std::filesystem::path out = file.string() + ".sox.raw";
    std::vector<std::string> argv{"sox", "-D"};
    argv.insert(argv.end(), inputOptions.begin(), inputOptions.end());
    argv.insert(argv.end(), {file.string(), "-t", "raw", "-e", "signed", "-b", "16", out.string()});
    mustRun(argv);
    const std::vector<uint8_t> bytes = readBytes(out);
    std::vector<int32_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8)) * 16;
    return samples;
}

// A value of soxi for a file ("-r" rate, "-c" channels, "-s" samples, "-b" bits, "-e" encoding, "-t" type).
inline std::string soxi(const std::string& option, const std::filesystem::path& file) {
    CommandResult r = run({"soxi", option, file.string()});
    while (!r.out.empty() && (r.out.back() == '\n' || r.out.back() == '\r')) r.out.pop_back();
    return r.out;
}

// sox and ffmpeg read a written file with its rate, channel count and frame count and exactly these samples.
inline void expectPeersRead(const std::filesystem::path& file, int rate, int channels,
                            const std::vector<int32_t>& samples) {
    EXPECT_EQ(soxi("-r", file), std::to_string(rate));
    EXPECT_EQ(soxi("-c", file), std::to_string(channels));
    EXPECT_EQ(soxi("-s", file), std::to_string(samples.size() / channels));
    EXPECT_EQ(soxInternal({}, file), samples);
    EXPECT_EQ(ffmpegInternal(file), samples);
}

// A test signal of interleaved 16-bit values × 16: two tones with the extremes and zero crossings added.
inline std::vector<int32_t> testSignal(int frames, int channels) {
    std::vector<int32_t> samples(static_cast<size_t>(frames) * channels);
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) {
            const double t = f / 8000.0;
            int s = static_cast<int>(
                std::lround(30000 * std::sin(2 * M_PI * (440 + 330 * c) * t) * std::cos(2 * M_PI * 3 * t)));
            if (f % 97 == 0) s = 32767;
            if (f % 101 == 0) s = -32768;
            samples[static_cast<size_t>(f) * channels + c] = s * 16;
        }
    return samples;
}

// Interleaved 16-bit little-endian bytes of internal samples that are multiples of 16.
inline std::vector<uint8_t> pcm16Bytes(const std::vector<int32_t>& internal) {
    std::vector<uint8_t> bytes;
    for (int32_t v : internal) {
        const auto s = static_cast<uint16_t>(v / 16);
        bytes.push_back(static_cast<uint8_t>(s));
        bytes.push_back(static_cast<uint8_t>(s >> 8));
    }
    return bytes;
}

// Plain little- and big-endian integers of `width` bytes, sign-extended.
inline int64_t signedLe(const uint8_t* p, int width) {
    uint64_t v = 0;
    for (int i = width - 1; i >= 0; --i) v = (v << 8) | p[i];
    const int unused = 64 - 8 * width;
    return static_cast<int64_t>(v << unused) >> unused;
}
inline int64_t signedBe(const uint8_t* p, int width) {
    uint64_t v = 0;
    for (int i = 0; i < width; ++i) v = (v << 8) | p[i];
    const int unused = 64 - 8 * width;
    return static_cast<int64_t>(v << unused) >> unused;
}

// G.711 restated from the standard's segment tables: each segment's first decision value and step on the
// 14-bit (µ-law) or 13-bit (A-law) scale; a code's value is the middle of its interval.
struct G711Model {
    int starts[8];
    int steps[8];
    int toUniform;  // shift from 16-bit linear to the law's scale
    int decodeMagnitude(int segment, int step) const {
        return starts[segment] + steps[segment] * step + steps[segment] / 2;
    }
    // The segment and step whose interval holds a magnitude, the last one for anything beyond.
    std::pair<int, int> classify(int magnitude) const {
        for (int s = 7; s >= 0; --s)
            if (magnitude >= starts[s]) return {s, std::min(15, (magnitude - starts[s]) / steps[s])};
        return {0, 0};
    }
};
inline constexpr G711Model kMuLawModel{{-1, 31, 95, 223, 479, 991, 2015, 4063}, {2, 4, 8, 16, 32, 64, 128, 256}, 2};
inline constexpr G711Model kALawModel{{0, 32, 64, 128, 256, 512, 1024, 2048}, {2, 2, 4, 8, 16, 32, 64, 128}, 3};

inline int32_t modelMuLawDecode(uint8_t code) {
    const int raw = ~code & 0xFF;
    const int32_t v = kMuLawModel.decodeMagnitude((raw >> 4) & 7, raw & 15) * 4 * 16;
    return raw & 0x80 ? -v : v;
}
inline int32_t modelALawDecode(uint8_t code) {
    const int raw = code ^ 0x55;
    const int32_t v = kALawModel.decodeMagnitude((raw >> 4) & 7, raw & 15) * 8 * 16;
    return raw & 0x80 ? v : -v;
}
// Negative values are folded by ones' complement before classification.
inline uint8_t modelEncode(const G711Model& m, int32_t internal, bool muLaw) {
    const int linear = internal / 16;
    const bool negative = linear < 0;
    const int magnitude = (negative ? -linear - 1 : linear) >> m.toUniform;
    const auto [segment, step] = m.classify(magnitude);
    const int raw = (segment << 4) | step;
    if (muLaw) return static_cast<uint8_t>(~(raw | (negative ? 0x80 : 0)));
    return static_cast<uint8_t>((raw | (negative ? 0 : 0x80)) ^ 0x55);
}

}  // namespace sondel::test
