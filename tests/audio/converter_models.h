// Test sources and sinks for the converters, and plain, slow restatements of their arithmetic written apart
// from the production code: the resampler in the input's time line, the limiter block by block, the sink
// resampler over the whole written stream.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "audio/audio_sink.h"
#include "audio/audio_source.h"
#include "audio/sample_math.h"

namespace sondel::test {

// Interleaved frames held in memory, honouring the reading contract.
class VectorSource : public AudioSource {
public:
    VectorSource(std::vector<int32_t> samples, int channelCount, int32_t rate, int32_t bound = kFullScale16)
        : AudioSource(rate, channelCount, bound), samples_(std::move(samples)) {}
    void read(int32_t* buffer, int frames) override {
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < channels; ++c) buffer[i * channels + c] = at(position_ + i, c);
        position_ += frames;
    }
    int position() override { return position_; }
    int length() override { return frames(); }
    int frames() const { return static_cast<int>(samples_.size() / channels); }
    void seek(int frame) override { position_ = frame; }

    int32_t at(int64_t frame, int c) const {
        return frame >= 0 && frame < frames() ? samples_[static_cast<size_t>(frame) * channels + c] : 0;
    }

private:
    std::vector<int32_t> samples_;
    int position_ = 0;
};

// Keeps everything written to it; truncate cuts the kept frames back.
class CollectingSink : public AudioSink {
public:
    CollectingSink(int channelCount, int32_t rate, std::vector<int32_t>* kept)
        : AudioSink(channelCount, rate), kept_(kept) {}
    void write(const int32_t* buffer, int frames) override {
        EXPECT_LE(frames, kBlockFrames);
        kept_->insert(kept_->end(), buffer, buffer + static_cast<size_t>(frames) * channels);
        framesWritten += frames;
    }
    void truncate(int frames) override {
        frames = std::max(frames, 0);
        if (frames > framesWritten) return;
        kept_->resize(static_cast<size_t>(frames) * channels);
        framesWritten = frames;
    }

private:
    std::vector<int32_t>* kept_;
};

// Reads `frames` frames in chunks of random size (1 to 8192).
inline std::vector<int32_t> readAll(AudioSource& source, int frames, uint32_t seed = 7) {
    std::vector<int32_t> out(static_cast<size_t>(frames) * source.channels);
    std::mt19937 rng(seed);
    for (int done = 0; done < frames;) {
        const int n = std::min<int>(frames - done, 1 + static_cast<int>(rng() % kBlockFrames));
        source.read(out.data() + static_cast<size_t>(done) * source.channels, n);
        done += n;
    }
    return out;
}

// ---- Signals ----

inline std::vector<int32_t> randomSignal(int frames, int channels, int32_t amplitude, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int32_t> pick(-amplitude, amplitude);
    std::vector<int32_t> v(static_cast<size_t>(frames) * channels);
    for (auto& s : v) s = pick(rng);
    return v;
}

inline std::vector<int32_t> squareSignal(int frames, int channels, int32_t high, int32_t low, int period) {
    std::vector<int32_t> v(static_cast<size_t>(frames) * channels);
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            v[static_cast<size_t>(f) * channels + c] = (f % period) < period / 2 ? high : low;
    return v;
}

inline std::vector<int32_t> impulseSignal(int frames, int channels, int spacing, int32_t height) {
    std::vector<int32_t> v(static_cast<size_t>(frames) * channels, 0);
    for (int f = spacing / 2; f < frames; f += spacing)
        v[static_cast<size_t>(f) * channels + (f / spacing) % channels] = height;
    return v;
}

// Stretches of every kind in turn: noise, silence, square waves at 16-bit full scale and at Nyquist,
// impulses, loud noise, the value that normalises to 32768, and the 32-bit extremes.
inline std::vector<int32_t> mixedSignal(int frames, int channels, uint32_t seed) {
    const int piece = 5000;
    std::vector<std::vector<int32_t>> pieces = {
        randomSignal(piece, channels, kFullScale16, seed),
        std::vector<int32_t>(static_cast<size_t>(piece) * channels, 0),
        squareSignal(piece, channels, kFullScale16, -kFullScale16, 100),
        squareSignal(piece, channels, kFullScale16, -kFullScale16 - 16, 2),
        impulseSignal(piece, channels, 777, 0x3FFFFF),
        randomSignal(piece, channels, 0x3FFFFF, seed + 1),
        squareSignal(piece, channels, 0xFFFF, -0xFFFF, 6),
        squareSignal(piece, channels, INT32_MAX, INT32_MIN, 10),
    };
    std::vector<int32_t> v;
    for (int k = 0; static_cast<int>(v.size()) < frames * channels; ++k) {
        const auto& p = pieces[k % pieces.size()];
        v.insert(v.end(), p.begin(), p.end());
    }
    v.resize(static_cast<size_t>(frames) * channels);
    return v;
}

// ---- Coefficient design ----

struct ModelRatio {
    int phaseCount, step;
};

inline ModelRatio modelRatio(int a, int b) {
    const double e = static_cast<double>(a) / b;
    double best = e;
    int l = 1;
    for (int i = 1; i <= 255; ++i) {
        const long n = static_cast<long>(std::floor(i * e + 0.5)) % 65536;
        const double error = std::abs(e - static_cast<double>(n) / i);
        if (error < best) {
            best = error;
            l = i;
            if (error < 0.001) break;
        }
    }
    return {l, std::max(1, static_cast<int>(std::floor(e * l + 0.5)))};
}

inline double modelI0(double x) {
    double sum = 0;
    for (int k = 0; k <= 6; ++k) {
        const double term = std::pow(x / 2, k) / std::tgamma(k + 1.0);
        sum += term * term;
    }
    return sum;
}

// rows × taps coefficients. The downsampling cutoff is never below 0.453125 of the output band.
inline std::vector<int32_t> modelTable(int a, int b, int rows, int taps, bool narrow) {
    double c = 0.975, beta = 2.12;
    if (a >= b) {
        c = std::max(static_cast<double>(b) / a - (narrow ? 0.09375 : 0.046875), 0.453125 * b / a);
        beta = 4.538;
    }
    const int h = taps / 2;
    std::vector<int32_t> table;
    for (int j = 0; j < rows; ++j) {
        for (int k = 0; k < taps; ++k) {
            const double v = (k - h) - static_cast<double>(j) / rows;
            const double x = std::numbers::pi * c * v;
            const double w =
                v == 0 ? 1.0
                       : modelI0(beta * std::sqrt(1 - std::pow(v / (h + 1), 2))) / modelI0(beta) * std::sin(x) / x;
            table.push_back(static_cast<int32_t>(std::lround(c * 65536 * w)));
        }
    }
    return table;
}

// ---- Resampler ----

inline int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

inline int32_t modelPeak(const std::vector<int64_t>& values) {
    int64_t peak = 0;
    for (int64_t v : values) peak = std::max(peak, std::abs(v));
    return static_cast<int32_t>(std::min<int64_t>(peak, INT32_MAX));
}

// The source-side resampler in the input's time line. A seek to f (0 for a fresh filter) starts the material
// at input frame s = floor(f M / L); from there the input comes in blocks of 8192 frames, each filtered
// together with the 63 frames before it (for the first block: 32 zeros and the 31 frames before s; for later
// ones, the previous block's scaled values brought back to the input scale). Each block is scaled by the
// smallest right shift (rounded) that brings its peak within 15 bits, and a window whose first frame is w is
// taken from the block that holds frame w + 63.
struct ResamplerModel {
    const VectorSource& input;
    int channels, phaseCount, step;
    std::vector<int32_t> table;  // phaseCount × 63
    int64_t overflows = 0;       // half-sums that 32 bits would not have held

    struct Block {
        int64_t first;  // input frame of the first lead-in frame
        int shift;
        std::vector<int64_t> scaled;  // (63 + 8192) frames
    };

    Block block(int64_t start, const Block* previous) const {
        Block b{start - 63, 0, {}};
        for (int64_t f = b.first; f < start + 8192; ++f) {
            for (int c = 0; c < channels; ++c) {
                int64_t v = input.at(f, c);
                if (f < start) {
                    if (previous)
                        v = std::min<int64_t>(previous->scaled[(f - previous->first) * channels + c] << previous->shift,
                                              INT32_MAX);
                    else if (f < start - 31)
                        v = 0;
                }
                b.scaled.push_back(v);
            }
        }
        const int32_t peak = modelPeak(b.scaled);
        while ((peak >> b.shift) > 0x7FFF) ++b.shift;
        for (auto& v : b.scaled) v = b.shift ? (v + (int64_t{1} << (b.shift - 1))) >> b.shift : v;
        return b;
    }

    int32_t finish(int64_t s1, int64_t s2, int shift) {
        overflows += (s1 != static_cast<int32_t>(s1)) + (s2 != static_cast<int32_t>(s2));
        const int64_t sum = (s1 >> 1) + (s2 >> 1);
        const int64_t out =
            shift <= 15 ? (sum + ((int64_t{1} << (15 - shift)) >> 1)) >> (15 - shift) : sum << (shift - 15);
        return static_cast<int32_t>(std::clamp<int64_t>(out, INT32_MIN, INT32_MAX));
    }

    std::vector<int32_t> run(int64_t seekFrame, int frames) {
        const int64_t start = floorDiv(seekFrame * step, phaseCount);
        int64_t phase = seekFrame * step - start * phaseCount;
        int64_t w = start - 31;
        std::vector<Block> blocks;
        std::vector<int32_t> out;
        for (int m = 0; m < frames; ++m) {
            if (m > 0) {
                phase += step;
                w += phase / phaseCount;
                phase %= phaseCount;
            }
            const int64_t k = floorDiv(w + 63 - start, 8192);
            while (static_cast<int64_t>(blocks.size()) <= k)
                blocks.push_back(block(start + 8192 * static_cast<int64_t>(blocks.size()),
                                       blocks.empty() ? nullptr : &blocks.back()));
            const Block& b = blocks[k];
            for (int c = 0; c < channels; ++c) {
                int64_t s1 = 0, s2 = 0;
                for (int t = 0; t < 63; ++t) {
                    const int64_t product = b.scaled[(w + t - b.first) * channels + c] * table[phase * 63 + t];
                    (t < 32 ? s1 : s2) += product;
                }
                out.push_back(finish(s1, s2, b.shift));
            }
        }
        return out;
    }
};

inline ResamplerModel resamplerModel(const VectorSource& input, int outputRate, bool narrow = false) {
    const ModelRatio r = modelRatio(input.sampleRate, outputRate);
    return {input, input.channels, r.phaseCount, r.step,
            modelTable(input.sampleRate, outputRate, r.phaseCount, 63, narrow)};
}

// ---- Limiter ----

// Output frames of a limiter primed at input frame `from`: block i covers input frames from + i b ...; its
// gain falls or rises linearly from where the last block ended to the smaller of the mean of the gains of the
// block before, itself and the two after, and its own and the next block's gain.
inline std::vector<int32_t> modelLimiter(const VectorSource& input, int32_t maximum, int64_t from, int frames) {
    const int ch = input.channels;
    const int64_t b = std::clamp(input.sampleRate / 35, 20, 8192);
    const int64_t bound = std::min(maximum, 0x3FFFFF);
    auto blockGain = [&](int64_t i) {
        int64_t peak = 0;
        for (int64_t f = from + i * b; f < from + (i + 1) * b; ++f)
            for (int c = 0; c < ch; ++c) peak = std::max(peak, std::abs(static_cast<int64_t>(input.at(f, c))));
        peak = std::min<int64_t>(peak, INT32_MAX);
        return peak <= bound ? int64_t{0x1000000} : (bound * 512 / ((peak + 64) / 64)) * 512;
    };
    std::vector<int32_t> out;
    int64_t gain = blockGain(0);
    for (int64_t a = 0; static_cast<int64_t>(out.size()) < static_cast<int64_t>(frames) * ch; ++a) {
        const int64_t g = blockGain(a), next = blockGain(a + 1), after = blockGain(a + 2);
        const int64_t before = a == 0 ? g : blockGain(a - 1);
        const int64_t target = std::min((after + before + next + g) / 4, std::min(g, next));
        const int64_t d = target - gain;
        const int64_t first = gain + d % b, slope = d / b;
        for (int64_t i = 0; i < b; ++i)
            for (int c = 0; c < ch; ++c)
                out.push_back(mulQ24(input.at(from + a * b + i, c), static_cast<int32_t>(first + i * slope)));
        gain = target;
    }
    out.resize(static_cast<size_t>(frames) * ch);
    return out;
}

// ---- Sink resampler ----

// Everything a sink resampler writes for the stream x (at inputRate) once flushed: seven zero frames, x >> 4
// and eight zero frames; output m lies on frame p = floor(m M / L) of that with phase m M mod L, for every
// p below the length of x.
inline std::vector<int32_t> modelSinkResampler(const std::vector<int32_t>& x, int channels, int inputRate,
                                               int outputRate) {
    const ModelRatio r = modelRatio(inputRate, outputRate);
    const std::vector<int32_t> table = modelTable(inputRate, outputRate, r.phaseCount, 15, false);
    const int64_t n = static_cast<int64_t>(x.size()) / channels;
    auto z = [&](int64_t frame, int c) -> int64_t {
        const int64_t f = frame - 7;
        return f >= 0 && f < n ? x[f * channels + c] >> 4 : 0;
    };
    std::vector<int32_t> out;
    for (int64_t m = 0;; ++m) {
        const int64_t p = m * r.step / r.phaseCount, phase = m * r.step % r.phaseCount;
        if (p >= n) break;
        for (int c = 0; c < channels; ++c) {
            int64_t s1 = 0, s2 = 0;
            for (int t = 0; t < 15; ++t) (t < 8 ? s1 : s2) += z(p + t, c) * table[phase * 15 + t];
            out.push_back(
                static_cast<int32_t>(std::clamp<int64_t>(((s1 >> 1) + (s2 >> 1) + 1024) >> 11, INT32_MIN, INT32_MAX)));
        }
    }
    return out;
}

}  // namespace sondel::test
