// Throughput of the resampler and the limiter over noise, in output frames per second.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "audio/limiter.h"
#include "audio/resampler.h"
#include "audio/sample_math.h"

namespace {

using namespace sondel;

// Endless noise: one second of it, over and over.
class NoiseSource final : public AudioSource {
public:
    NoiseSource(int32_t rate, int channelCount, int32_t amplitude)
        : AudioSource(rate, channelCount, amplitude), noise_(static_cast<size_t>(rate) * channelCount) {
        std::mt19937 rng(1);
        std::uniform_int_distribution<int32_t> pick(-amplitude, amplitude);
        for (auto& s : noise_) s = pick(rng);
    }
    void read(int32_t* buffer, int frames) override {
        for (size_t i = 0, n = static_cast<size_t>(frames) * channels; i < n; ++i) {
            buffer[i] = noise_[next_];
            next_ = next_ + 1 == noise_.size() ? 0 : next_ + 1;
        }
        position_ += frames;
    }
    int position() override { return position_; }
    int length() override { return INT32_MAX; }

private:
    std::vector<int32_t> noise_;
    size_t next_ = 0;
    int position_ = 0;
};

void readBlocks(benchmark::State& state, AudioSource& source) {
    std::vector<int32_t> block(static_cast<size_t>(kBlockFrames) * source.channels);
    for (auto _ : state) {
        source.read(block.data(), kBlockFrames);
        benchmark::DoNotOptimize(block.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlockFrames);
}

void resample(benchmark::State& state) {
    const auto from = static_cast<int32_t>(state.range(0)), to = static_cast<int32_t>(state.range(1));
    const auto channels = static_cast<int>(state.range(2));
    Resampler resampler(makeSource<NoiseSource>(from, channels, kFullScale16), to);
    readBlocks(state, resampler);
}
BENCHMARK(resample)
    ->ArgNames({"from", "to", "channels"})
    ->Args({44100, 48000, 2})
    ->Args({48000, 44100, 2})
    ->Args({44100, 48000, 1});

// Noise at twice the maximum: the limiter multiplies every sample.
void limit(benchmark::State& state) {
    Limiter limiter(makeSource<NoiseSource>(44100, 2, 2 * kFullScale16), kFullScale16);
    readBlocks(state, limiter);
}
BENCHMARK(limit);

// Material within the maximum: the limiter copies.
void limitQuiet(benchmark::State& state) {
    Limiter limiter(makeSource<NoiseSource>(44100, 2, kFullScale16 / 2), kFullScale16);
    readBlocks(state, limiter);
}
BENCHMARK(limitQuiet);

}  // namespace
