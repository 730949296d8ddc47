#include "audio/sink_resampler.h"

#include <gtest/gtest.h>

#include "converter_models.h"

namespace sondel {
namespace {

using test::CollectingSink;

// Writes x through a sink resampler in chunks of random size, then releases it.
std::vector<int32_t> resampleThroughSink(const std::vector<int32_t>& x, int channels, int32_t from, int32_t to,
                                         uint32_t seed) {
    std::vector<int32_t> kept;
    {
        AudioSinkPtr sink = makeSink<SinkResampler>(makeSink<CollectingSink>(channels, to, &kept), from);
        EXPECT_EQ(sink->sampleRate, from);
        EXPECT_EQ(sink->channels, channels);
        std::mt19937 rng(seed);
        const int frames = static_cast<int>(x.size()) / channels;
        for (int done = 0; done < frames;) {
            const int n = std::min<int>(frames - done, rng() % 3 ? 1 + static_cast<int>(rng() % 20)
                                                                 : 1 + static_cast<int>(rng() % kBlockFrames));
            sink->write(&x[static_cast<size_t>(done) * channels], n);
            done += n;
        }
        EXPECT_EQ(sink->framesWritten, frames);
    }
    return kept;
}

// Every output sample, written in chunks of every size, flushed on release; ratios past 16:1 step over more
// than the frames held between writes.
TEST(SinkResampler, AgreesWithTheModel) {
    struct Row {
        int32_t from, to;
        int channels;
    };
    for (Row r :
         {Row{44100, 48000, 2}, Row{48000, 44100, 2}, Row{8000, 44100, 1}, Row{44100, 22050, 1}, Row{22050, 44100, 2},
          Row{192000, 8000, 2}, Row{196000, 6000, 1}, Row{6000, 196000, 1}, Row{11025, 12000, 3}}) {
        const std::vector<int32_t> x = test::mixedSignal(30000, r.channels, r.from);
        EXPECT_EQ(resampleThroughSink(x, r.channels, r.from, r.to, r.to),
                  test::modelSinkResampler(x, r.channels, r.from, r.to))
            << r.from << " -> " << r.to << ", " << r.channels << " channels";
    }
    EXPECT_EQ(resampleThroughSink({}, 1, 44100, 48000, 1), std::vector<int32_t>());
}

// Truncate flushes, cuts the target back to the output of that many input frames and starts afresh.
TEST(SinkResampler, TruncateCutsTheTargetAndStartsAfresh) {
    const std::vector<int32_t> first = test::randomSignal(5000, 1, kFullScale16, 1);
    const std::vector<int32_t> second = test::randomSignal(3000, 1, kFullScale16, 2);
    std::vector<int32_t> kept;
    {
        AudioSinkPtr sink = makeSink<SinkResampler>(makeSink<CollectingSink>(1, 48000, &kept), 44100);
        sink->write(first.data(), 5000);
        sink->truncate(6000);  // more than written: nothing happens
        EXPECT_EQ(sink->framesWritten, 5000);
        sink->truncate(2000);
        EXPECT_EQ(sink->framesWritten, 2000);
        EXPECT_EQ(static_cast<int>(kept.size()), 2000 / 34 * 37 + 2000 % 34 * 37 / 34);
        sink->write(second.data(), 3000);
    }
    std::vector<int32_t> expected = test::modelSinkResampler(first, 1, 44100, 48000);
    expected.resize(2000 / 34 * 37 + 2000 % 34 * 37 / 34);
    const std::vector<int32_t> after = test::modelSinkResampler(second, 1, 44100, 48000);
    expected.insert(expected.end(), after.begin(), after.end());
    EXPECT_EQ(kept, expected);
}

TEST(SinkResampler, RateOfZeroCannotWrite) {
    std::vector<int32_t> kept;
    AudioSinkPtr sink = makeSink<SinkResampler>(makeSink<CollectingSink>(1, 48000, &kept), 0);
    EXPECT_EQ(sink->status & 1, 1);
}

}  // namespace
}  // namespace sondel
