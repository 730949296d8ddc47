#include "mix/echo_filter.h"

#include <gtest/gtest.h>

#include "mix/effect_harness.h"

namespace sondel::test {
namespace {

// y[i] = x[i] + (y[i - N] * c) >> 9 over interleaved samples, N = max(frames of the delay * channels, 20).
class EchoModel final : public EffectModel {
public:
    EchoModel(int32_t rate, int channels, int delayMs, int gainPercent)
        : channels_(channels),
          ring_(std::max<int64_t>(int64_t{rate} * delayMs / 1000 * channels, 20)),
          c_(gainPercent * 512 / 100) {}
    void restart() override { history_.restart(); }
    void frame(const int32_t* in, int32_t* out) override {
        for (int ch = 0; ch < channels_; ++ch) {
            out[ch] = clampToInt32(in[ch] + ((history_.back(ring_) * c_) >> 9));
            history_.push(out[ch]);
        }
    }

private:
    int channels_;
    int64_t ring_;
    int64_t c_;
    History history_;
};

ModelFactory echo(int delayMs, int gainPercent) {
    return
        [=](int32_t rate, int channels) { return std::make_unique<EchoModel>(rate, channels, delayMs, gainPercent); };
}

TEST(EchoFilter, AgreesWithModel) {
    runEffectCases({
        {"type=Echo&Gain=50&Delay=100", echo(100, 50)},
        {"type=Echo", echo(100, 50)},                            // missing keys
        {"type=Echo&Gain=20", echo(100, 20)},                    // a saved bag that names only the gain
        {"type=echo&Gain=150&Delay=7", echo(7, 99)},             // gain of 100 or more counts as 99
        {"type=Echo&Gain=99&Delay=1", echo(1, 99)},              // a ring of 20 samples; loud build-up
        {"type=Echo&Gain=-1000000&Delay=3", echo(3, -1000000)},  // runs away to the 32-bit limits
    });
}

TEST(EchoFilter, NoDelayLeavesTheStreamAlone) {
    for (const char* bag : {"type=Echo&Delay=0", "type=Echo&Delay=-20&Gain=90"}) {
        AudioSourcePtr source = makeSource<SilenceSource>(kStatusOk);
        EXPECT_EQ(EffectTransform(decodeBag(bag)).apply(source), source) << bag;
    }
}

TEST(EchoFilter, RingOfTheDelayInSamples) {
    // Delay 100 ms at 44100 Hz stereo: 8820 samples, so an impulse comes back 4410 frames later at half level.
    Material m{44100, 2, std::vector<int32_t>(2 * 9000, 0)};
    m.samples[1] = 0x40000;
    AudioSourcePtr echo = EffectTransform(decodeBag("type=Echo")).apply(makeSource<MaterialSource>(m));
    std::vector<int32_t> out(2 * 9000);
    echo->read(out.data(), 9000);
    EXPECT_EQ(out[1], 0x40000);
    EXPECT_EQ(out[8820 + 1], 0x20000);
    EXPECT_EQ(out[2 * 8820 + 1], 0x10000);
    EXPECT_EQ(std::count(out.begin(), out.end(), 0), static_cast<long>(out.size()) - 3);
}

TEST(EchoFilter, DelaysBeyondTheLongestRingAreShortenedToIt) {
    // 2^24 samples is the longest ring: at 8000 Hz mono an impulse returns 2^24 frames later.
    constexpr int kRing = 1 << 24;
    Material m{8000, 1, std::vector<int32_t>(8192, 0)};
    m.samples[0] = 0x40000;
    AudioSourcePtr echo = EffectTransform(decodeBag("type=Echo&Delay=2147483647")).apply(makeSource<MaterialSource>(m));
    std::vector<int32_t> out(8192);
    int64_t loud = 0;
    for (int block = 0; block <= kRing / 8192; ++block) {
        echo->read(out.data(), 8192);
        for (int i = 0; i < 8192; ++i)
            if (out[i] != 0) {
                EXPECT_EQ(int64_t{block} * 8192 + i, loud * kRing);
                ++loud;
            }
    }
    EXPECT_EQ(loud, 2);
}

TEST(EchoFilter, LoudFeedbackBuildsUpWithoutWrapping) {
    // A constant full-scale input under 99 % feedback settles near 100 times full scale; the feedback
    // products pass 32 bits long before that and must not wrap.
    Material m{8000, 1, std::vector<int32_t>(8000, 0x7FFF0)};
    AudioSourcePtr echo = EffectTransform(decodeBag("type=Echo&Gain=99&Delay=1")).apply(makeSource<MaterialSource>(m));
    std::vector<int32_t> out(8000);
    echo->read(out.data(), 8000);
    EXPECT_TRUE(std::is_sorted(out.begin(), out.end()));
    EXPECT_GT(out.back(), 80 * 0x7FFF0);
}

}  // namespace
}  // namespace sondel::test
