// Test harness of the effects: test material, a source over it, and a driver that runs a filter and an
// independent model of its arithmetic through the same random reads and seeks.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "audio/audio_source.h"
#include "mix/effect_transform.h"

namespace sondel::test {

enum class MaterialKind { Silence, Impulses, Square, Noise };

inline const char* kindName(MaterialKind kind) {
    switch (kind) {
        case MaterialKind::Silence: return "silence";
        case MaterialKind::Impulses: return "impulses";
        case MaterialKind::Square: return "square";
        case MaterialKind::Noise: return "noise";
    }
    return "?";
}

// Interleaved frames of one kind: impulses and squares at 16-bit full scale, noise over twice that.
struct Material {
    int32_t rate;
    int channels;
    std::vector<int32_t> samples;

    int frames() const { return static_cast<int>(samples.size()) / channels; }
    // The sample the reading contract delivers at frame f: zero outside the material.
    int32_t at(int64_t f, int c) const { return f < 0 || f >= frames() ? 0 : samples[f * channels + c]; }
};

inline Material makeMaterial(MaterialKind kind, int32_t rate, int channels, int frames, uint32_t seed) {
    Material m{rate, channels, std::vector<int32_t>(static_cast<size_t>(frames) * channels, 0)};
    std::mt19937 random(seed);
    std::uniform_int_distribution<int32_t> noise(-2 * 0x7FFF0, 2 * 0x7FFF0);
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) {
            int32_t& s = m.samples[static_cast<size_t>(f) * channels + c];
            if (kind == MaterialKind::Impulses) s = f % 997 == c * 13 ? 0x7FFF0 : f % 1409 == 700 ? -0x7FFF0 : 0;
            if (kind == MaterialKind::Square) s = (f / (40 + 17 * c)) % 2 ? 0x7FFF0 : -0x7FFF0;
            if (kind == MaterialKind::Noise) s = noise(random);
        }
    return m;
}

// A source over material that counts the reads and seeks it is asked for.
class MaterialSource final : public AudioSource {
public:
    explicit MaterialSource(const Material& material)
        : AudioSource(material.rate, material.channels, 0x7FFF0), material_(material) {}
    void read(int32_t* buffer, int frames) override {
        for (int f = 0; f < frames; ++f)
            for (int c = 0; c < channels; ++c) *buffer++ = material_.at(int64_t{position_} + f, c);
        position_ += frames;
    }
    int position() override { return position_; }
    int length() override { return material_.frames(); }
    void seek(int frame) override { position_ = frame; }

private:
    const Material& material_;
    int position_ = 0;
};

// The samples of one channel (or of all, interleaved) since the model was made; what lies before the
// last restart, or before the start, reads as zero.
class History {
public:
    void push(int64_t v) { values_.push_back(v); }
    void restart() { clearedAt_ = static_cast<int64_t>(values_.size()); }
    int64_t back(int64_t distance) const {
        const int64_t i = static_cast<int64_t>(values_.size()) - distance;
        return i < clearedAt_ ? 0 : values_[static_cast<size_t>(i)];
    }

private:
    std::vector<int64_t> values_;
    int64_t clearedAt_ = 0;
};

// A plain restatement of one effect: frame() turns one input frame into one output frame.
class EffectModel {
public:
    virtual ~EffectModel() = default;
    virtual int outputChannels(int inputChannels) const { return inputChannels; }
    virtual void restart() = 0;  // the filter was sought
    virtual void frame(const int32_t* in, int32_t* out) = 0;
};

using ModelFactory = std::function<std::unique_ptr<EffectModel>(int32_t rate, int channels)>;

inline int32_t clampToInt32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Reads filter in random blocks of 1 to 8192 frames with seeks before, inside and after the material,
// and stops at the first sample that differs from the model's.
inline void expectAgreesWithModel(AudioSource& filter, EffectModel& model, const Material& m, uint32_t seed) {
    std::mt19937 random(seed);
    const int outChannels = model.outputChannels(m.channels);
    ASSERT_EQ(filter.channels, outChannels);
    ASSERT_EQ(filter.sampleRate, m.rate);
    std::vector<int32_t> got(8192 * static_cast<size_t>(outChannels)), want(outChannels);
    std::vector<int32_t> in(m.channels);
    int64_t position = 0;
    for (int op = 0; op < 24; ++op) {
        if (op > 0 && random() % 4 == 0) {
            position = static_cast<int>(random() % (m.frames() + 6000)) - 3000;
            filter.seek(static_cast<int>(position));
            model.restart();
        }
        const int frames = op % 6 == 5 ? 8192 : 1 + static_cast<int>(random() % 3000);
        filter.read(got.data(), frames);
        for (int f = 0; f < frames; ++f, ++position) {
            for (int c = 0; c < m.channels; ++c) in[c] = m.at(position, c);
            model.frame(in.data(), want.data());
            for (int c = 0; c < outChannels; ++c)
                ASSERT_EQ(got[static_cast<size_t>(f) * outChannels + c], want[c])
                    << "frame " << position << " channel " << c << " (operation " << op << ")";
        }
        ASSERT_EQ(filter.position(), position);
    }
}

// One row of an effect's table: a bag's text and the model of what it must render.
struct EffectCase {
    const char* bag;
    ModelFactory model;
};

// Every row, rendered through the effect dispatch, over silence, impulses, squares and noise, mono and stereo, at
// several rates.
inline void runEffectCases(const std::vector<EffectCase>& cases) {
    uint32_t seed = 1;
    for (const EffectCase& row : cases)
        for (MaterialKind kind :
             {MaterialKind::Silence, MaterialKind::Impulses, MaterialKind::Square, MaterialKind::Noise})
            for (int32_t rate : {8000, 44100, 48000})
                for (int channels : {1, 2}) {
                    SCOPED_TRACE(std::string(row.bag) + " over " + kindName(kind) + " at " + std::to_string(rate) +
                                 " Hz, " + std::to_string(channels) + " channel(s)");
                    const Material material = makeMaterial(kind, rate, channels, 14000, ++seed);
                    AudioSourcePtr filter =
                        EffectTransform(decodeBag(row.bag)).apply(makeSource<MaterialSource>(material));
                    ASSERT_EQ(filter->status, kStatusOk);
                    ASSERT_EQ(filter->peakBound, 0x7FFF0);
                    std::unique_ptr<EffectModel> model = row.model(rate, channels);
                    expectAgreesWithModel(*filter, *model, material, seed);
                    if (::testing::Test::HasFatalFailure()) return;
                }
}

// mulQ24 restated from its definition: a * g / 2^24 without the low-by-low product, wrapped to 32 bits.
inline int32_t modelMulQ24(int32_t a, int32_t g) {
    const int64_t ah = a >> 12, al = a & 0xFFF, gh = g >> 12, gl = g & 0xFFF;
    return static_cast<int32_t>(static_cast<uint32_t>(ah * gh + ((al * gh) >> 12) + ((gl * ah) >> 12)));
}

}  // namespace sondel::test
