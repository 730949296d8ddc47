#include "mix/flanger_filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "mix/effect_harness.h"

namespace sondel::test {
namespace {

// The sweep written out: each frame's delay s = sin(phase) * a + d, and every channel adds g times the
// input s frames back, read between the frames t and t + 1 back.
class FlangerModel final : public EffectModel {
public:
    FlangerModel(int32_t rate, int channels, int delayMs, int modulation, int depth, int gain)
        : channels_(channels), history_(channels) {
        d_ = std::clamp(delayMs, 0, 1000) * int64_t{rate} / 1000;
        a_ = static_cast<double>(d_ * std::clamp(depth, 0, 100) / 100);
        g_ = gain * 0.01;
        step_ = modulation * 0.01 * 2 * std::numbers::pi / rate;
    }
    void restart() override {
        for (History& h : history_) h.restart();
    }
    void frame(const int32_t* in, int32_t* out) override {
        const double s = std::sin(phase_) * a_ + static_cast<double>(d_);
        phase_ += step_;
        const int64_t t = static_cast<int64_t>(s);
        const double r = s - static_cast<double>(t);
        for (int ch = 0; ch < channels_; ++ch) {
            history_[ch].push(in[ch]);
            const double near = static_cast<double>(history_[ch].back(t + 1));
            const double far = static_cast<double>(history_[ch].back(t + 2));
            out[ch] = clampToInt32(in[ch] + static_cast<int64_t>(g_ * ((1 - r) * near + r * far)));
        }
    }

private:
    int channels_;
    std::vector<History> history_;
    int64_t d_;
    double a_, g_, step_, phase_ = 0;
};

ModelFactory flanger(int delayMs, int modulation, int depth, int gain) {
    return [=](int32_t rate, int channels) {
        return std::make_unique<FlangerModel>(rate, channels, delayMs, modulation, depth, gain);
    };
}

TEST(FlangerFilter, AgreesWithModel) {
    runEffectCases({
        {"type=Flanger&Delay=100&Modulation=50&Depth=50&Gain=50", flanger(100, 50, 50, 50)},
        {"type=Flanger", flanger(100, 44000, 50, 50)},                         // missing keys: a fast 440 Hz sweep
        {"type=Flanger&Delay=0&Depth=50&Gain=70", flanger(0, 44000, 50, 70)},  // reads the current sample back
        {"type=Flanger&Delay=3&Depth=100&Modulation=2000&Gain=100", flanger(3, 2000, 100, 100)},
        {"type=Flanger&Delay=5000&Depth=300&Modulation=-300&Gain=-80", flanger(5000, -300, 300, -80)},  // limits
        {"type=Flanger&Delay=-7&Depth=-5&Gain=50", flanger(-7, 44000, -5, 50)},
    });
}

}  // namespace
}  // namespace sondel::test
