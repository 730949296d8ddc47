/*
 * Checks the change between mono and stereo in both places where it happens: in filters that
 * ChannelConverter puts over a source, and in adapters that stand before a sink. Expected samples
 * come from two small models, averaged and duplicated, which serve both sides, so reading and
 * writing must agree to the last bit. Sources and sinks live in memory, and the sink's output
 * lands in a vector that the test inspects between calls.
 */
#include <gtest/gtest.h>

#include "audio/channel_converter.h"
#include "audio/downmix_filter.h"
#include "audio/sink_downmix.h"
#include "audio/sink_upmix.h"
#include "audio/upmix_filter.h"
#include "converter_models.h"

namespace sondel {
namespace {

using test::CollectingSink;
using test::VectorSource;

// The model of a down-mix: the mean of the two channels, rounded toward minus infinity.
std::vector<int32_t> averaged(const std::vector<int32_t>& stereo) {
    std::vector<int32_t> mono;
    for (size_t i = 0; i < stereo.size(); i += 2) {
        const int64_t sum = static_cast<int64_t>(stereo[i]) + stereo[i + 1];
        // Division truncates toward zero, so negative sums are negated and rounded up first: -3
        // gives -((3 + 1) / 2) = -2, where plain -3 / 2 would give -1.
        mono.push_back(static_cast<int32_t>(sum >= 0 ? sum / 2 : -((-sum + 1) / 2)));
    }
    return mono;
}

std::vector<int32_t> duplicated(const std::vector<int32_t>& mono) {
    std::vector<int32_t> stereo;
    for (int32_t s : mono) stereo.insert(stereo.end(), {s, s});
    return stereo;
}

// Noise, odd sums that round down, and the 32-bit extremes, whose sums leave 32 bits.
std::vector<int32_t> stereoMaterial() {
    std::vector<int32_t> v = test::randomSignal(20000, 2, 0x7FFFFFFF, 21);
    // The noise spans -0x7FFFFFFF to 0x7FFFFFFF and so cannot produce INT32_MIN; these seven
    // frames add it.
    v.insert(v.end(), {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MIN, -3, 0, 3, 0, -1, -2, 5, -8});
    return v;
}

// Both channels count: a right-only signal is not lost.
TEST(DownmixFilter, AveragesTheTwoChannels) {
    const std::vector<int32_t> material = stereoMaterial();
    AudioSourcePtr input = makeSource<VectorSource>(material, 2, 44100, 0x200000);
    AudioSourcePtr mono = ChannelConverter(1).apply(input);
    ASSERT_NE(dynamic_cast<DownmixFilter*>(mono.get()), nullptr);
    EXPECT_EQ(mono->channels, 1);
    EXPECT_EQ(mono->sampleRate, 44100);
    // The declared bound is carried over, not measured: the material itself goes far beyond
    // 0x200000.
    EXPECT_EQ(mono->peakBound, 0x200000);
    const int frames = static_cast<int>(material.size() / 2);
    // readAll draws random chunk sizes, so the result must not depend on where one read ends and
    // the next begins.
    EXPECT_EQ(test::readAll(*mono, frames), averaged(material));
    EXPECT_EQ(mono->position(), frames);
    // The source gives zeros outside its material, so output frames 0 to 3 are silent and frame 4
    // is the mean of the first stereo frame.
    mono->seek(-4);
    int32_t out[6];
    mono->read(out, 6);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[4], averaged({material[0], material[1]})[0]);
}

TEST(UpmixFilter, DuplicatesEachSample) {
    const std::vector<int32_t> material = test::mixedSignal(30000, 1, 5);
    AudioSourcePtr input = makeSource<VectorSource>(material, 1, 22050);
    AudioSourcePtr stereo = ChannelConverter(2).apply(input);
    ASSERT_NE(dynamic_cast<UpmixFilter*>(stereo.get()), nullptr);
    EXPECT_EQ(stereo->channels, 2);
    // Length and position count frames, not samples, so doubling the channels leaves them
    // unchanged.
    EXPECT_EQ(stereo->length(), 30000);
    EXPECT_EQ(test::readAll(*stereo, 30000), duplicated(material));
    stereo->seek(100);
    EXPECT_EQ(stereo->position(), 100);
}

TEST(ChannelConverter, ReturnsTheInputUnlessTheChangeIsOneToTwoOrTwoToOne) {
    struct Row {
        int inputChannels, target;
    };
    for (Row r : {Row{2, 2}, Row{1, 1}, Row{2, 0}, Row{3, 1}, Row{1, 3}, Row{6, 2}}) {
        // 60 samples divide into whole frames for each channel count in the table.
        AudioSourcePtr input = makeSource<VectorSource>(std::vector<int32_t>(60), r.inputChannels, 44100);
        // Pointers are compared: the very same source must come back, not an equal copy.
        EXPECT_EQ(ChannelConverter(static_cast<uint8_t>(r.target)).apply(input), input)
            << r.inputChannels << " -> " << r.target;
    }
    AudioSourcePtr failed = failedSource(kStatusCannotOpen);  // mono, but unusable
    EXPECT_EQ(ChannelConverter(2).apply(failed), failed);
}

TEST(SinkChannelAdapters, MapChannelsAndFollowTheTarget) {
    const std::vector<int32_t> material = stereoMaterial();
    const int frames = static_cast<int>(material.size() / 2);
    // Declared before the sinks, which keep a bare pointer to it, so that it outlives them.
    std::vector<int32_t> kept;
    {
        AudioSinkPtr down = makeSink<SinkDownmix>(makeSink<CollectingSink>(1, 48000, &kept));
        EXPECT_EQ(down->channels, 2);
        EXPECT_EQ(down->sampleRate, 48000);
        EXPECT_EQ(down->status, 0);
        // CollectingSink expects at most kBlockFrames per write, hence the pieces: 20007 frames go
        // out as four of 5000 and one of 7.
        for (int done = 0; done < frames; done += 5000) down->write(&material[2 * done], std::min(5000, frames - done));
        EXPECT_EQ(down->framesWritten, frames);
        EXPECT_EQ(kept, averaged(material));
        down->truncate(100);
        EXPECT_EQ(down->framesWritten, 100);
        EXPECT_EQ(kept.size(), 100u);
        down->truncate(1000);  // more than written: nothing happens
        EXPECT_EQ(down->framesWritten, 100);
    }
    // The sink appends, so the 100 samples left by the down-mix would otherwise precede the up-mix
    // output.
    kept.clear();
    const std::vector<int32_t> mono = test::mixedSignal(9000, 1, 3);
    AudioSinkPtr up = makeSink<SinkUpmix>(makeSink<CollectingSink>(2, 44100, &kept));
    EXPECT_EQ(up->channels, 1);
    // A full block of 8192 frames, then the remaining 808.
    up->write(mono.data(), 8192);
    up->write(mono.data() + 8192, 808);
    EXPECT_EQ(up->framesWritten, 9000);
    EXPECT_EQ(kept, duplicated(mono));

    AudioSinkPtr overNull = makeSink<SinkUpmix>(AudioSinkPtr());
    EXPECT_EQ(overNull->status & 1, 1);  // a target that cannot write makes an adapter that cannot
}

}  // namespace
}  // namespace sondel
