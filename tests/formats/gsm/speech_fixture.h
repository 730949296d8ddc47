// Speech-like test material for the speech codecs: a short sentence spoken by espeak-ng, resampled by
// sox to 8000 Hz mono 16-bit, and the helpers that read and compare such signals.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/audio_sink.h"
#include "audio/audio_source.h"
#include "test_support.h"

namespace sondel::test {

// 16-bit little-endian samples of a headerless file.
inline std::vector<int16_t> readPcm16(const std::filesystem::path& path) {
    const std::vector<uint8_t> bytes = readBytes(path);
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return samples;
}

// Every frame of a mono source from position 0, read in blocks of `block` frames.
inline std::vector<int32_t> readAll(AudioSource& source, int block = kBlockFrames) {
    std::vector<int32_t> out(static_cast<size_t>(source.length()));
    for (size_t at = 0; at < out.size(); at += static_cast<size_t>(block))
        source.read(out.data() + at, static_cast<int>(std::min<size_t>(block, out.size() - at)));
    return out;
}

// Hands samples to a sink in blocks of at most 8192 frames.
inline void writeAll(AudioSink& sink, const std::vector<int32_t>& samples) {
    for (size_t at = 0; at < samples.size(); at += kBlockFrames)
        sink.write(samples.data() + at, static_cast<int>(std::min<size_t>(kBlockFrames, samples.size() - at)));
}

inline std::vector<int32_t> toInternal(const std::vector<int16_t>& pcm) {
    std::vector<int32_t> out(pcm.size());
    std::transform(pcm.begin(), pcm.end(), out.begin(), [](int16_t s) { return int32_t{s} * 16; });
    return out;
}

// Signal-to-noise ratio in dB of `decoded` against `original` over their common length.
template <class A, class B>
double snrDb(const std::vector<A>& original, const std::vector<B>& decoded) {
    double signal = 0, noise = 0;
    for (size_t i = 0; i < std::min(original.size(), decoded.size()); ++i) {
        const double d = double(decoded[i]) - double(original[i]);
        signal += double(original[i]) * double(original[i]);
        noise += d * d;
    }
    return 10.0 * std::log10(signal / std::max(noise, 1e-9));
}

// Makes dir/speech.raw (8000 Hz mono 16-bit) and dir/speech.wav with the same samples; false when the
// programs are missing.
inline bool makeSpeech(const std::filesystem::path& dir) {
    if (!haveProgram("espeak-ng") || !haveProgram("sox")) return false;
    const std::string spoken = (dir / "spoken.wav").string();
    if (run({"espeak-ng", "-w", spoken, "Seven tracks of sound, mixed down to one voice at eight kilohertz."})
            .exitCode != 0)
        return false;
    const std::string raw = (dir / "speech.raw").string();
    return run({"sox", spoken, "-r", "8000", "-c", "1", "-b", "16", "-e", "signed", "-t", "raw", raw}).exitCode == 0 &&
           run({"sox", "-t", "raw", "-r", "8000", "-c", "1", "-b", "16", "-e", "signed", raw,
                (dir / "speech.wav").string()})
                   .exitCode == 0;
}

// toast's coding of 16-bit host-order samples into a ".gsm" file, and untoast's decoding back.
inline bool toast(const std::filesystem::path& raw, const std::filesystem::path& gsm) {
    const CommandResult made = run({"toast", "-l", "-c", raw.string()});
    writeText(gsm, made.out);
    return made.exitCode == 0;
}
inline bool untoast(const std::filesystem::path& gsm, const std::filesystem::path& raw) {
    const CommandResult made = run({"untoast", "-l", "-c", gsm.string()});
    writeText(raw, made.out);
    return made.exitCode == 0;
}

}  // namespace sondel::test
