// Makers of files that no installed tool writes: Shorten (a plain encoder of the format's DIFF0 blocks)
// and AMR narrowband (the opencore encoder library, loaded at run time).
#pragma once

#include <dlfcn.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace sondel::test {

// Two tones, 440 Hz on channel 0 and 660 Hz on channel 1, at half and a third of full scale.
inline std::vector<int16_t> twoTones(int frames, int channels, int rate) {
    std::vector<int16_t> samples;
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) {
            const double hz = c == 0 ? 440.0 : 660.0, level = c == 0 ? 16000.0 : 11000.0;
            samples.push_back(static_cast<int16_t>(std::lround(level * std::sin(2 * M_PI * hz * f / rate))));
        }
    return samples;
}

// MSB-first bit writer with the Rice codes of the Shorten format.
class ShortenBits {
public:
    void bit(int b) {
        current_ = static_cast<uint8_t>((current_ << 1) | (b & 1));
        if (++count_ == 8) bytes.push_back(current_), current_ = 0, count_ = 0;
    }
    // Unsigned: value >> k in unary (zeros closed by a one), then the k low bits.
    void unsignedCode(uint32_t value, int k) {
        for (uint32_t high = value >> k; high > 0; --high) bit(0);
        bit(1);
        for (int i = k - 1; i >= 0; --i) bit(static_cast<int>((value >> i) & 1));
    }
    // Signed: folded to 2v or -2v-1, with one more low bit.
    void signedCode(int32_t value, int k) {
        unsignedCode(value >= 0 ? 2u * static_cast<uint32_t>(value) : 2u * static_cast<uint32_t>(~value) + 1u, k + 1);
    }
    // A header number: its own bit length (2-bit code) and then the number with that many low bits.
    void headerNumber(uint32_t value) {
        int k = 0;
        while ((value >> k) > 1) ++k;
        unsignedCode(static_cast<uint32_t>(k), 2);
        unsignedCode(value, k);
    }
    void flush() {
        while (count_ != 0) bit(0);
    }
    std::vector<uint8_t> bytes;

private:
    uint8_t current_ = 0;
    int count_ = 0;
};

// A Shorten file (version 2, signed 16-bit little-endian, blocks of 256 frames, DIFF0 blocks).
// frames must be a multiple of 256.
inline void writeShorten(const std::filesystem::path& path, const std::vector<int16_t>& samples, int channels,
                         int rate) {
    constexpr int kBlock = 256, kResidualBits = 13;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> wav = {'R', 'I', 'F', 'F', 0,   0,  0, 0, 'W', 'A', 'V',
                                'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,   1,   0};
    auto le = [&wav](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) wav.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    le(static_cast<uint32_t>(channels), 2);
    le(static_cast<uint32_t>(rate), 4);
    le(static_cast<uint32_t>(rate * channels * 2), 4);
    le(static_cast<uint32_t>(channels * 2), 2);
    le(16, 2);
    wav.insert(wav.end(), {'d', 'a', 't', 'a'});
    le(dataBytes, 4);
    for (int i = 0; i < 4; ++i) wav[4 + i] = static_cast<uint8_t>((dataBytes + 36) >> (8 * i));

    ShortenBits bits;
    bits.bytes = {'a', 'j', 'k', 'g', 2};
    for (uint32_t v : {5u, static_cast<uint32_t>(channels), 256u, 0u, 0u, 0u}) bits.headerNumber(v);  // type .. skip
    bits.unsignedCode(9, 2);  // verbatim: the WAV header
    bits.unsignedCode(static_cast<uint32_t>(wav.size()), 5);
    for (uint8_t b : wav) bits.unsignedCode(b, 8);
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    for (size_t start = 0; start < frames; start += kBlock)
        for (int c = 0; c < channels; ++c) {
            bits.unsignedCode(0, 2);  // DIFF0: the samples themselves, no mean
            bits.unsignedCode(kResidualBits, 3);
            for (size_t f = start; f < start + kBlock; ++f) bits.signedCode(samples[f * channels + c], kResidualBits);
        }
    bits.unsignedCode(4, 2);  // quit
    bits.flush();
    bits.bytes.insert(bits.bytes.end(), 16, 0);
    writeBytes(path, bits.bytes);
}

// An AMR narrowband file ("#!AMR\n" and 12.2 kbit/s frames) of 8000 Hz mono samples; false when the
// encoder library is not installed.
inline bool writeAmr(const std::filesystem::path& path, const std::vector<int16_t>& samples) {
    void* library = dlopen("libopencore-amrnb.so.0", RTLD_NOW);
    if (!library) return false;
    using Init = void* (*)(int);
    using Encode = int (*)(void*, int, const short*, unsigned char*, int);
    using Exit = void (*)(void*);
    auto init = reinterpret_cast<Init>(dlsym(library, "Encoder_Interface_init"));
    auto encode = reinterpret_cast<Encode>(dlsym(library, "Encoder_Interface_Encode"));
    auto exit = reinterpret_cast<Exit>(dlsym(library, "Encoder_Interface_exit"));
    if (!init || !encode || !exit) return false;
    void* state = init(0);
    std::vector<uint8_t> out = {'#', '!', 'A', 'M', 'R', '\n'};
    constexpr int kMode122 = 7;
    for (size_t at = 0; at + 160 <= samples.size(); at += 160) {
        unsigned char frame[64];
        const int n = encode(state, kMode122, samples.data() + at, frame, 0);
        out.insert(out.end(), frame, frame + n);
    }
    exit(state);
    dlclose(library);
    writeBytes(path, out);
    return true;
}

// The frequency of one channel from its zero crossings over the middle half of the samples.
inline double toneFrequency(const std::vector<int16_t>& samples, int channels, int channel, int rate) {
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    const size_t from = frames / 4, to = frames * 3 / 4;
    int crossings = 0;
    for (size_t f = from + 1; f < to; ++f) {
        const int a = samples[(f - 1) * channels + channel], b = samples[f * channels + channel];
        if ((a < 0) != (b < 0)) ++crossings;
    }
    return crossings / 2.0 * rate / static_cast<double>(to - from);
}

// The largest magnitude of one channel over the middle half of the samples.
inline int channelPeak(const std::vector<int16_t>& samples, int channels, int channel) {
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    int peak = 0;
    for (size_t f = frames / 4; f < frames * 3 / 4; ++f)
        peak = std::max(peak, std::abs(static_cast<int>(samples[f * channels + channel])));
    return peak;
}

}  // namespace sondel::test
