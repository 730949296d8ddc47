#include "audio/convert_stream.h"

#include <gtest/gtest.h>

#include "audio/downmix_filter.h"
#include "audio/resampler.h"
#include "audio/sink_downmix.h"
#include "audio/sink_resampler.h"
#include "audio/sink_upmix.h"
#include "audio/upmix_filter.h"
#include "converter_models.h"

namespace sondel {
namespace {

using test::CollectingSink;
using test::VectorSource;

// Mixing down comes before resampling and mixing up after it, so the resampler filters fewer channels.
TEST(ConvertStream, ChainsInTheStatedOrder) {
    AudioSourcePtr stereo = makeSource<VectorSource>(std::vector<int32_t>(200), 2, 48000);
    AudioSourcePtr down = stereo;
    convertStream(down, 44100, 1);
    ASSERT_NE(dynamic_cast<Resampler*>(down.get()), nullptr);
    EXPECT_NE(dynamic_cast<DownmixFilter*>(static_cast<Resampler*>(down.get())->input.get()), nullptr);
    EXPECT_EQ(down->sampleRate, 44100);
    EXPECT_EQ(down->channels, 1);

    AudioSourcePtr up = makeSource<VectorSource>(std::vector<int32_t>(100), 1, 22050);
    convertStream(up, 44100, 2);
    ASSERT_NE(dynamic_cast<UpmixFilter*>(up.get()), nullptr);
    EXPECT_NE(dynamic_cast<Resampler*>(static_cast<UpmixFilter*>(up.get())->input.get()), nullptr);

    AudioSourcePtr same = stereo;
    convertStream(same, 48000, 2);
    EXPECT_EQ(same, stereo);
    AudioSourcePtr six = makeSource<VectorSource>(std::vector<int32_t>(60), 6, 48000);
    AudioSourcePtr kept = six;
    convertStream(kept, 48000, 2);  // no filter for 6 -> 2: passed through as it is
    EXPECT_EQ(kept, six);
}

// Stereo at 44100 into a mono sink at 48000: resampled in stereo, then averaged (a down-mix adapter on top);
// mono into a stereo sink: an up-mix adapter first, so that the resampler runs on one channel.
TEST(ConvertSink, ChainsInTheStatedOrder) {
    const std::vector<int32_t> stereo = test::mixedSignal(20000, 2, 4);
    std::vector<int32_t> kept;
    {
        AudioSinkPtr sink = makeSink<CollectingSink>(1, 48000, &kept);
        convertSink(sink, 44100, 2);
        ASSERT_NE(dynamic_cast<SinkDownmix*>(sink.get()), nullptr);
        EXPECT_EQ(sink->channels, 2);
        EXPECT_EQ(sink->sampleRate, 44100);
        for (int f = 0; f < 20000; f += 4000) sink->write(&stereo[2 * f], 4000);
    }
    std::vector<int32_t> mono;
    for (size_t i = 0; i < stereo.size(); i += 2)
        mono.push_back((stereo[i] >> 1) + (stereo[i + 1] >> 1) + (stereo[i] & stereo[i + 1] & 1));
    EXPECT_EQ(kept, test::modelSinkResampler(mono, 1, 44100, 48000));

    kept.clear();
    {
        AudioSinkPtr sink = makeSink<CollectingSink>(2, 48000, &kept);
        convertSink(sink, 44100, 1);
        ASSERT_NE(dynamic_cast<SinkResampler*>(sink.get()), nullptr);
        EXPECT_EQ(sink->channels, 1);
        sink->write(mono.data(), 8192);
    }
    std::vector<int32_t> expected;
    for (int32_t s : test::modelSinkResampler({mono.begin(), mono.begin() + 8192}, 1, 44100, 48000))
        expected.insert(expected.end(), {s, s});
    EXPECT_EQ(kept, expected);
}

TEST(ConvertSink, OtherChannelPairsGiveANullSinkAndEqualFormatsNothing) {
    std::vector<int32_t> kept;
    AudioSinkPtr six = makeSink<CollectingSink>(6, 44100, &kept);
    convertSink(six, 44100, 2);
    EXPECT_EQ(six->status & 1, 1);
    const int32_t frame[2] = {1, 2};
    six->write(frame, 1);
    EXPECT_TRUE(kept.empty());  // the six-channel sink is no longer behind it

    AudioSinkPtr sink = makeSink<CollectingSink>(2, 44100, &kept);
    AudioSinkPtr original = sink;
    convertSink(sink, 44100, 2);
    EXPECT_EQ(sink, original);
    convertSink(sink, 44100, 1);
    EXPECT_NE(dynamic_cast<SinkUpmix*>(sink.get()), nullptr);
}

}  // namespace
}  // namespace sondel
