#include "mix/reverb_filter.h"

#include <gtest/gtest.h>

#include <array>

#include "mix/effect_harness.h"

namespace sondel::test {
namespace {

// y[i] = x[i] + the sum over the five taps of (y[i - D] * c) >> 9 over interleaved samples; the read taps
// lie D = N - truncate(N * f) samples back and the last tap a whole ring of N samples back.
class ReverbModel final : public EffectModel {
public:
    ReverbModel(int32_t rate, int channels, int levelPercent, int delayMs) : channels_(channels) {
        const int64_t n = std::max<int64_t>(int64_t{rate} * delayMs / 1000 * channels, 128);
        const double k = levelPercent * 512 / 100;
        const std::array<double, 5> fractions{0.7413, 0.5581, 0.3823, 0.211, 0.0};
        const std::array<double, 5> weights{0.4, 0.1, 0.3, 0.07, 0.13};
        for (int t = 0; t < 5; ++t) {
            distance_[t] = n - static_cast<int64_t>(n * fractions[t]);
            c_[t] = static_cast<int64_t>(weights[t] * k);
        }
    }
    void restart() override { history_.restart(); }
    void frame(const int32_t* in, int32_t* out) override {
        for (int ch = 0; ch < channels_; ++ch) {
            int64_t y = in[ch];
            for (int t = 0; t < 5; ++t) y += (history_.back(distance_[t]) * c_[t]) >> 9;
            out[ch] = clampToInt32(y);
            history_.push(out[ch]);
        }
    }

private:
    int channels_;
    std::array<int64_t, 5> distance_;
    std::array<int64_t, 5> c_;
    History history_;
};

ModelFactory reverb(int levelPercent, int delayMs) {
    return [=](int32_t rate, int channels) {
        return std::make_unique<ReverbModel>(rate, channels, levelPercent, delayMs);
    };
}

TEST(ReverbFilter, AgreesWithModel) {
    runEffectCases({
        {"type=Reverb&Delay=200&Level=50", reverb(50, 200)},
        {"type=REVERB", reverb(5, 100)},                  // missing keys
        {"type=Reverb&Delay=0&Level=90", reverb(90, 0)},  // the smallest ring, 128 samples
        {"type=Reverb&Delay=-40&Level=100", reverb(100, -40)},
        {"type=Reverb&Delay=3&Level=100", reverb(100, 3)},        // loud build-up beyond 32-bit products
        {"type=Reverb&Delay=5&Level=-90000", reverb(-90000, 5)},  // runs away to the 32-bit limits
    });
}

}  // namespace
}  // namespace sondel::test
