#include "audio/resampler.h"

#include <gtest/gtest.h>

#include "audio/rate_converter.h"
#include "converter_models.h"

namespace sondel {
namespace {

using test::VectorSource;

// Enough input for five refills, so that the history moves back to its start at least once.
constexpr int kInputFrames = 34000;

// Steep upsampling makes many output frames of little input.
int inputFramesFor(int from, int to) { return to > 8 * from ? 12000 : kInputFrames; }

int outputFramesFor(int inputFrames, int from, int to) {
    return static_cast<int>(static_cast<int64_t>(inputFrames) * to / from) + 200;  // and a little past the end
}

struct Pair {
    int32_t from, to;
};

class ResamplerPairs : public ::testing::TestWithParam<Pair> {};

// Every output sample of a stereo resampler over stretches of noise, silence, square waves, impulses, loud
// noise and 32-bit extremes, read in chunks of random size, in both directions.
TEST_P(ResamplerPairs, AgreesWithTheModelInBothDirections) {
    for (auto [from, to] : {std::pair{GetParam().from, GetParam().to}, std::pair{GetParam().to, GetParam().from}}) {
        const int inputFrames = inputFramesFor(from, to);
        AudioSourcePtr input = makeSource<VectorSource>(test::mixedSignal(inputFrames, 2, from), 2, from);
        Resampler resampler(input, to);
        test::ResamplerModel model = test::resamplerModel(static_cast<VectorSource&>(*input), to);
        ASSERT_EQ(resampler.phaseCount(), model.phaseCount);
        ASSERT_EQ(resampler.step(), model.step);
        const int frames = outputFramesFor(inputFrames, from, to);
        ASSERT_EQ(test::readAll(resampler, frames, from + to), model.run(0, frames)) << from << " -> " << to;
    }
}

INSTANTIATE_TEST_SUITE_P(RatePairs, ResamplerPairs,
                         ::testing::Values(Pair{6000, 196000}, Pair{8000, 44100}, Pair{11025, 48000},
                                           Pair{16000, 22050}, Pair{22050, 44100}, Pair{32000, 48000},
                                           Pair{44100, 48000}, Pair{44100, 96000}, Pair{48000, 88200},
                                           Pair{96000, 192000}, Pair{176400, 196000}, Pair{44100, 44101}),
                         [](const auto& info) {
                             return std::to_string(info.param.from) + "_" + std::to_string(info.param.to);
                         });

struct Signal {
    const char* name;
    std::vector<int32_t> (*make)(int frames, int channels);
};

// Each kind of material on its own, so that whole blocks are silent, square or extreme, mono and stereo.
TEST(Resampler, AgreesWithTheModelOnPathologicalInputs) {
    const Signal signals[] = {
        {"silence", [](int f, int c) { return std::vector<int32_t>(static_cast<size_t>(f) * c, 0); }},
        {"square", [](int f, int c) { return test::squareSignal(f, c, kFullScale16, -kFullScale16, 64); }},
        {"nyquist", [](int f, int c) { return test::squareSignal(f, c, kFullScale16, -kFullScale16 - 16, 2); }},
        {"impulses", [](int f, int c) { return test::impulseSignal(f, c, 4099, kFullScale16); }},
        {"extremes", [](int f, int c) { return test::squareSignal(f, c, INT32_MAX, INT32_MIN, 2); }},
        {"noise", [](int f, int c) { return test::randomSignal(f, c, 0x7FFFFFFF, 3); }},
    };
    for (const Signal& signal : signals) {
        for (int channels : {1, 2}) {
            for (auto [from, to] : {std::pair{44100, 48000}, std::pair{48000, 44100}, std::pair{48000, 22050}}) {
                AudioSourcePtr input = makeSource<VectorSource>(signal.make(kInputFrames, channels), channels, from);
                Resampler resampler(input, to);
                test::ResamplerModel model = test::resamplerModel(static_cast<VectorSource&>(*input), to);
                const int frames = outputFramesFor(kInputFrames, from, to);
                EXPECT_EQ(test::readAll(resampler, frames), model.run(0, frames))
                    << signal.name << ", " << channels << " channels, " << from << " -> " << to;
            }
        }
    }
}

// Full-scale material that follows the signs of a row's taps (here repeating every 63 frames) drives a
// half-sum past 2^31; the output still comes out as the exact sums give it.
TEST(Resampler, LoudMaterialDoesNotWrap) {
    const test::ModelRatio ratio = test::modelRatio(48000, 44100);
    const std::vector<int32_t> row = test::modelTable(48000, 44100, ratio.phaseCount, 63, false);
    std::vector<int32_t> samples(20000);
    for (size_t f = 0; f < samples.size(); ++f) samples[f] = row[f % 63] < 0 ? -kFullScale16 : kFullScale16;
    AudioSourcePtr input = makeSource<VectorSource>(samples, 1, 48000);
    Resampler resampler(input, 44100);
    test::ResamplerModel model = test::resamplerModel(static_cast<VectorSource&>(*input), 44100);
    const std::vector<int32_t> expected = model.run(0, 18000);
    EXPECT_GT(model.overflows, 100);
    const std::vector<int32_t> out = test::readAll(resampler, 18000);
    EXPECT_EQ(out, expected);
    // At this scale (shift 4) 32-bit half-sums could not have given more than 2^20.
    EXPECT_GT(*std::max_element(out.begin(), out.end()), 1 << 20);
}

// After a seek the output is the model's from that frame, whatever was read before: negative frames, frames
// in the middle, past the end.
TEST(Resampler, SeeksAgreeWithTheModel) {
    for (auto [from, to] : {std::pair{44100, 48000}, std::pair{48000, 44100}, std::pair{8000, 44100}}) {
        AudioSourcePtr input = makeSource<VectorSource>(test::mixedSignal(kInputFrames, 2, 11), 2, from);
        Resampler resampler(input, to);
        test::ResamplerModel model = test::resamplerModel(static_cast<VectorSource&>(*input), to);
        std::mt19937 rng(from);
        const int outputLength = resampler.length();
        for (int target : {-5000, -1, 0, 1, 17, 12345, outputLength - 3, outputLength + 100, 2 * outputLength}) {
            test::readAll(resampler, static_cast<int>(rng() % 5000));
            resampler.seek(target);
            EXPECT_NEAR(resampler.position(), target, resampler.phaseCount() / resampler.step() + 1) << target;
            const int frames = 1 + static_cast<int>(rng() % 40000);
            EXPECT_EQ(test::readAll(resampler, frames), model.run(target, frames))
                << from << " -> " << to << " at " << target;
        }
    }
}

// 32-bit extremes (which scale to +-32768) fill the history, then a seek lands in quiet material that needs
// no scaling: nothing left over from before the seek may change the scale of the first block after it.
TEST(Resampler, SeekDoesNotDependOnWhatWasReadBefore) {
    std::vector<int32_t> samples = test::squareSignal(40000, 1, INT32_MAX, INT32_MIN, 6);
    const std::vector<int32_t> quiet = test::randomSignal(20000, 1, 20000, 6);
    samples.insert(samples.end(), quiet.begin(), quiet.end());
    AudioSourcePtr input = makeSource<VectorSource>(samples, 1, 44100);
    Resampler resampler(input, 44100 * 2);
    test::readAll(resampler, 75000);
    resampler.seek(90000);
    test::ResamplerModel model = test::resamplerModel(static_cast<VectorSource&>(*input), 44100 * 2);
    EXPECT_EQ(test::readAll(resampler, 20000), model.run(90000, 20000));
}

TEST(Resampler, ReportsTheTargetRateAndScaledLength) {
    AudioSourcePtr input = makeSource<VectorSource>(std::vector<int32_t>(2 * 44100), 2, 44100);
    Resampler up(input, 48000);
    EXPECT_EQ(up.sampleRate, 48000);
    EXPECT_EQ(up.channels, 2);
    EXPECT_EQ(up.status, kStatusOk);
    EXPECT_EQ(up.length(), 44100 / 34 * 37 + 44100 % 34 * 37 / 34);
    EXPECT_EQ(up.peakBound, 2 * kFullScale16);  // a FIR can overshoot
    EXPECT_EQ(up.position(), 0);

    AudioSourcePtr loud = makeSource<VectorSource>(std::vector<int32_t>(10), 1, 44100, 0x200000);
    Resampler zero(loud, 0);
    EXPECT_EQ(zero.sampleRate, 44100);
    EXPECT_EQ(zero.status, kStatusInvalidFormat);
    EXPECT_EQ(zero.peakBound, 0x200000);
}

TEST(Resampler, DoublingARateAlternatesBetweenTwoRowsAroundAConstant) {
    AudioSourcePtr input = makeSource<VectorSource>(std::vector<int32_t>(20000, 100000), 1, 22050);
    Resampler resampler(input, 44100);
    EXPECT_EQ(resampler.length(), 40000);
    std::vector<int32_t> out = test::readAll(resampler, 30000);
    for (int i = 1000; i < 30000; ++i) EXPECT_NEAR(out[i], 100000, 300) << i;
    EXPECT_NE(out[1000], out[1001]);
    EXPECT_EQ(out[1000], out[1002]);
}

// Other layouts advance but write nothing.
TEST(Resampler, LeavesTheBufferAloneForMoreThanTwoChannels) {
    AudioSourcePtr input = makeSource<VectorSource>(test::randomSignal(1000, 3, 1000, 5), 3, 44100);
    Resampler resampler(input, 48000);
    std::vector<int32_t> buffer(3 * 500, 77);
    resampler.read(buffer.data(), 500);
    EXPECT_EQ(buffer, std::vector<int32_t>(3 * 500, 77));
    EXPECT_GT(resampler.position(), 400);
}

TEST(RateConverter, ReturnsTheInputWhenThereIsNothingToDo) {
    AudioSourcePtr input = makeSource<VectorSource>(std::vector<int32_t>(100), 1, 44100);
    const int16_t before = input->refCount.load();
    AudioSourcePtr same = RateConverter(44100).apply(input);
    EXPECT_EQ(same, input);
    EXPECT_EQ(input->refCount.load(), before + 1);
    AudioSourcePtr failed = failedSource(kStatusCannotOpen);
    EXPECT_EQ(RateConverter(48000).apply(failed), failed);
}

// Below a quarter of the input rate: first to twice the target with the narrow cutoff, then to the target.
TEST(RateConverter, TwoStagesBelowAQuarterOfTheRate) {
    struct Row {
        int32_t from, to;
        bool twoStages;
    };
    for (Row r :
         {Row{44100, 11025, false}, Row{44100, 8000, true}, Row{196000, 6000, true}, Row{48000, 16000, false}}) {
        AudioSourcePtr input = makeSource<VectorSource>(test::mixedSignal(30000, 1, 2), 1, r.from);
        AudioSourcePtr converted = RateConverter(r.to).apply(input);
        auto* head = dynamic_cast<Resampler*>(converted.get());
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(head->sampleRate, r.to);
        auto* first = dynamic_cast<Resampler*>(head->input.get());
        ASSERT_EQ(first != nullptr, r.twoStages) << r.from << " -> " << r.to;
        const int frames = 30000 * r.to / r.from + 100;
        if (!r.twoStages) {
            test::ResamplerModel model = test::resamplerModel(static_cast<VectorSource&>(*input), r.to);
            EXPECT_EQ(test::readAll(*converted, frames), model.run(0, frames));
            continue;
        }
        EXPECT_EQ(first->sampleRate, 2 * r.to);
        test::ResamplerModel narrow = test::resamplerModel(static_cast<VectorSource&>(*input), 2 * r.to, true);
        const int middleFrames = 30000 * 2 * r.to / r.from + 200;
        VectorSource middle(narrow.run(0, middleFrames), 1, 2 * r.to);
        test::ResamplerModel second = test::resamplerModel(middle, r.to);
        EXPECT_EQ(test::readAll(*converted, frames), second.run(0, frames)) << r.from << " -> " << r.to;
    }
}

}  // namespace
}  // namespace sondel
