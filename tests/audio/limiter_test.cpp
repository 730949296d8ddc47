#include "audio/limiter.h"

#include <gtest/gtest.h>

#include "audio/peak_limiter.h"
#include "converter_models.h"

namespace sondel {
namespace {

using test::VectorSource;

// Loud noise in bursts with sudden edges: quiet stretches, stretches up to 4x the 16-bit full scale, single
// spikes to the 32-bit extremes.
std::vector<int32_t> burstSignal(int frames, int channels, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<int32_t> v(static_cast<size_t>(frames) * channels);
    int32_t amplitude = 0;
    for (int f = 0; f < frames; ++f) {
        if (rng() % 700 == 0) amplitude = static_cast<int32_t>(rng() % (4 * kFullScale16));
        for (int c = 0; c < channels; ++c) {
            const int32_t s =
                amplitude ? static_cast<int32_t>(rng() % (2 * static_cast<uint32_t>(amplitude))) - amplitude : 0;
            v[static_cast<size_t>(f) * channels + c] = s;
        }
        if (rng() % 20000 == 0) v[static_cast<size_t>(f) * channels] = rng() % 2 ? INT32_MAX : INT32_MIN;
    }
    return v;
}

TEST(Limiter, BlockLengthFollowsTheRate) {
    struct Row {
        int32_t rate, block;
    };
    for (Row r : {Row{8000, 228}, Row{500, 20}, Row{352800, 8192}, Row{44100, 1260}}) {
        AudioSourcePtr input = makeSource<VectorSource>(std::vector<int32_t>(10), 1, r.rate, 0x200000);
        EXPECT_EQ(Limiter(input, kFullScale16).blockFrames(), r.block) << r.rate;
    }
}

// Every output sample, for mono and stereo at rates with short and long blocks, read in chunks of random size.
TEST(Limiter, AgreesWithTheModel) {
    for (int channels : {1, 2}) {
        for (int32_t rate : {8000, 44100, 352800}) {
            AudioSourcePtr input =
                makeSource<VectorSource>(burstSignal(60000, channels, rate), channels, rate, 0x200000);
            Limiter limiter(input, kFullScale16);
            EXPECT_EQ(limiter.peakBound, kFullScale16);
            EXPECT_EQ(test::readAll(limiter, 62000, rate),
                      test::modelLimiter(static_cast<VectorSource&>(*input), kFullScale16, 0, 62000))
                << channels << " channels at " << rate;
        }
    }
}

// Whatever comes in, the 16-bit conversion of what comes out stays within full scale. (Rounding down in the
// gain multiply can take a negative sample up to 2 below -0x7FFF0, as with a steady -532543; that still
// converts to -32767.)
TEST(Limiter, SixteenBitOutputStaysWithinFullScale) {
    std::vector<std::vector<int32_t>> signals = {std::vector<int32_t>(2 * 20000, -532543)};
    for (uint32_t seed : {1u, 2u, 3u}) signals.push_back(burstSignal(200000, 2, seed));
    for (const auto& signal : signals) {
        AudioSourcePtr input = makeSource<VectorSource>(signal, 2, 44100, 0x200000);
        Limiter limiter(input, kFullScale16);
        const int frames = static_cast<int>(signal.size() / 2);
        const std::vector<int32_t> out = test::readAll(limiter, frames);
        int limited = 0;
        for (int32_t v : out) {
            ASSERT_LE(v, kFullScale16);
            ASSERT_LE(std::abs(fromS16(toS16(v))), kFullScale16);
            limited += std::abs(v) > kFullScale16 / 2;
        }
        EXPECT_GT(limited, 1000);  // the material did reach the limit
    }
}

TEST(Limiter, CopiesMaterialWithinTheMaximumExactly) {
    const std::vector<int32_t> within = test::randomSignal(30000, 2, kFullScale16, 4);
    AudioSourcePtr quiet = makeSource<VectorSource>(within, 2, 44100, 0x200000);
    Limiter limiter(quiet, kFullScale16);
    EXPECT_EQ(test::readAll(limiter, 30000), within);
}

// A block at twice the bound: the gain reaches one half by the end of the block before, and stays there.
TEST(Limiter, ReachesTheGainOfALoudBlockBeforeItStarts) {
    const int block = 1260;
    std::vector<int32_t> samples(10 * block, kFullScale16 / 2);
    for (int f = 5 * block; f < 6 * block; ++f) samples[f] = f % 2 ? 2 * kFullScale16 : -2 * kFullScale16;
    AudioSourcePtr input = makeSource<VectorSource>(samples, 1, 44100, 0x200000);
    Limiter limiter(input, kFullScale16);
    const std::vector<int32_t> out = test::readAll(limiter, 10 * block);
    for (int f = 5 * block; f < 6 * block; ++f) ASSERT_LE(2 * std::abs(out[f]), std::abs(samples[f]) + 4) << f;
    EXPECT_EQ(out[block], kFullScale16 / 2);          // untouched well before
    EXPECT_LT(out[5 * block - 1], kFullScale16 / 2);  // already coming down at the end of the block before
}

// Positions are in the input's time line; a seek primes again from the new frame.
TEST(Limiter, SeeksAndPositionsFollowTheInput) {
    AudioSourcePtr input = makeSource<VectorSource>(burstSignal(50000, 2, 8), 2, 8000, 0x200000);
    Limiter limiter(input, kFullScale16);
    EXPECT_EQ(limiter.position(), 0);
    test::readAll(limiter, 1000);
    EXPECT_EQ(limiter.position(), 1000);
    EXPECT_EQ(limiter.length(), 50000);
    for (int target : {-3000, 0, 777, 31234, 49990, 60000}) {
        limiter.seek(target);
        EXPECT_EQ(limiter.position(), target);
        EXPECT_EQ(test::readAll(limiter, 5000),
                  test::modelLimiter(static_cast<VectorSource&>(*input), kFullScale16, target, 5000))
            << target;
        EXPECT_EQ(limiter.position(), target + 5000);
    }
}

TEST(PeakLimiter, WrapsOnlyAnInputThatMayExceedTheMaximum) {
    AudioSourcePtr within = makeSource<VectorSource>(std::vector<int32_t>(10), 1, 44100, kFullScale16);
    EXPECT_EQ(PeakLimiter(kFullScale16).apply(within), within);
    AudioSourcePtr loud = makeSource<VectorSource>(std::vector<int32_t>(10), 1, 44100, 0x7FFFFFFF);
    AudioSourcePtr limited = PeakLimiter(0x7FFFFFF0).apply(loud);
    ASSERT_NE(limited, loud);
    EXPECT_EQ(limited->peakBound, 0x3FFFFF);
    EXPECT_NE(dynamic_cast<Limiter*>(PeakLimiter(kFullScale16).apply(loud).get()), nullptr);
}

// A negative maximum silences instead of inverting.
TEST(Limiter, NegativeMaximumCountsAsZero) {
    AudioSourcePtr input = makeSource<VectorSource>(std::vector<int32_t>(5000, 1000), 1, 44100, 0x200000);
    Limiter limiter(input, -5);
    EXPECT_EQ(limiter.peakBound, 0);
    for (int32_t v : test::readAll(limiter, 5000)) ASSERT_EQ(v, 0);
}

}  // namespace
}  // namespace sondel
