#include "mix/distortion_filter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "mix/effect_harness.h"

namespace sondel::test {
namespace {

// The three-segment curve written out for positive and negative samples separately.
class DistortionModel final : public EffectModel {
public:
    DistortionModel(int channels, int degree, int level) : channels_(channels) {
        const double d = degree * 0.01;
        const int8_t db = static_cast<int8_t>(level);
        l_ = static_cast<int32_t>(std::min(std::pow(10.0, db / 20.0) * 131072, 2147483647.0));
        t1_ = l_ / 4;
        g1_ = static_cast<int32_t>((1 - d) * 16777216);
        g2_ = static_cast<int32_t>((1 - 0.22 * d) * 16777216);
        g3_ = static_cast<int32_t>((1 + 0.66 * d) * 16777216);
        o1_ = modelMulQ24(t1_, g3_) - modelMulQ24(t1_, g2_);
        o2_ = o1_ - modelMulQ24(l_, g1_) + modelMulQ24(l_, g2_);
    }
    void restart() override {}
    void frame(const int32_t* in, int32_t* out) override {
        for (int ch = 0; ch < channels_; ++ch) out[ch] = curve(in[ch]);
    }

private:
    int32_t curve(int32_t x) const {
        if (x >= 0 && x < t1_) return modelMulQ24(x, g3_);
        if (x >= 0 && x < l_) return modelMulQ24(x, g2_) + o1_;
        if (x >= 0) return modelMulQ24(x, g1_) + o2_;
        if (x > -t1_) return modelMulQ24(x, g3_);
        if (x > -l_) return modelMulQ24(x, g2_) - o1_;
        return modelMulQ24(x, g1_) - o2_;
    }

    int channels_;
    int32_t l_, t1_, g1_, g2_, g3_, o1_, o2_;
};

ModelFactory distortion(int degree, int level) {
    return [=](int32_t, int channels) { return std::make_unique<DistortionModel>(channels, degree, level); };
}

TEST(DistortionFilter, AgreesWithModel) {
    runEffectCases({
        {"type=Distortion&Degree=10&Level=0", distortion(10, 0)},
        {"type=Distortion", distortion(10, 10)},  // missing keys
        {"type=Distortion&Degree=100&Level=0", distortion(100, 0)},
        {"type=Distortion&Degree=55&Level=-12", distortion(55, -12)},
        {"type=Distortion&Degree=130&Level=300", distortion(130, 300)},  // level taken as a signed byte: 44
        {"type=Distortion&Degree=-40&Level=-128", distortion(-40, -128)},
    });
}

TEST(DistortionFilter, NoDegreeLeavesEverySampleAsItIs) {
    Material m = makeMaterial(MaterialKind::Noise, 44100, 2, 8192, 7);
    m.samples[0] = INT32_MIN;
    m.samples[1] = INT32_MAX;
    AudioSourcePtr filter =
        EffectTransform(decodeBag("type=Distortion&Degree=0&Level=-20")).apply(makeSource<MaterialSource>(m));
    std::vector<int32_t> out(m.samples.size());
    filter->read(out.data(), 8192);
    EXPECT_EQ(out, m.samples);
}

TEST(DistortionFilter, FullDegreeFlattensAboveTheTopLine) {
    // Degree 100, top line 0 dB (131072): the gain is 1.66 below 32768 and the output stays flat above.
    Material m{8000, 1, {0, 1000, 32767, 131072, 131073, 400000, 0x7FFF0, -131072, -0x7FFF0}};
    AudioSourcePtr filter =
        EffectTransform(decodeBag("type=Distortion&Degree=100&Level=0")).apply(makeSource<MaterialSource>(m));
    std::vector<int32_t> out(m.samples.size());
    filter->read(out.data(), static_cast<int>(out.size()));
    EXPECT_NEAR(out[1], 1660, 1);  // the Q24 product rounds down
    EXPECT_NEAR(out[2], 54393, 1);
    for (int i = 4; i <= 6; ++i) EXPECT_EQ(out[i], out[3]) << i;
    EXPECT_EQ(out[8], out[7]);
    EXPECT_EQ(out[7], -out[3]);
}

}  // namespace
}  // namespace sondel::test
