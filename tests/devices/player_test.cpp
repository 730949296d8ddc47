// The player over the virtual output: what it plays from a cursor, the positions it reports against
// what the device has played, and the meter levels of a known tone.
#include "devices/player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "devices/queued_ui_notifier.h"
#include "devices/sound_devices.h"
#include "devices/virtual_session.h"

namespace sondel {
namespace {

constexpr int kMostDrains = 600;
constexpr int kBytesPerFrame = 4;  // 16-bit stereo

// Every report, with how many frames the device had played when it came.
struct Reports final : PlayerListener {
    explicit Reports(const std::string& played) : played(played) {}
    void onPosition(int32_t ms, int) override {
        positions.push_back(ms);
        std::error_code error;
        const auto bytes = std::filesystem::file_size(played, error);
        framesPlayed.push_back(error ? 0 : static_cast<int64_t>(bytes) / kBytesPerFrame);
    }
    void onLevels(const Levels& levels, int) override { this->levels.push_back(levels); }
    std::string played;
    std::vector<int32_t> positions;
    std::vector<int64_t> framesPlayed;
    std::vector<Levels> levels;
};

class PlayerFixture : public ::testing::Test {
protected:
    explicit PlayerFixture(bool fastClock) : session_("player", fastClock) {}

    void playFrom(Project& project, int32_t frame) {
        AudioSourcePtr mix = makeProjectMix(project);
        mix->seek(frame);
        player_.setListener(&reports_, 0);
        ASSERT_TRUE(player_.open(mix, findOutputDevice("Virtual Sound Out")));
        for (int n = 0; player_.isOpen() && n < kMostDrains; ++n) notifier_.drain(100);
        ASSERT_FALSE(player_.isOpen());
    }
    // sox's RMS amplitude of a file (full scale 1).
    double soxRms(const std::string& wav) {
        const test::CommandResult stat = test::run({"sox", wav, "-n", "stat"});
        const size_t at = stat.err.find("RMS     amplitude:");
        EXPECT_NE(at, std::string::npos) << stat.err;
        return at == std::string::npos ? 0 : std::stod(stat.err.substr(at + 18));
    }

    test::VirtualSession session_;
    QueuedUiNotifier notifier_;
    Player player_{notifier_};
    Reports reports_{session_.path("played.raw")};
};

struct FromCursor {
    int32_t frame;
    double loudness;  // of the two signals; 0.9 drives their sum over full scale
};

class PlayerOutputThreads : public PlayerFixture, public ::testing::WithParamInterface<FromCursor> {
protected:
    PlayerOutputThreads() : PlayerFixture(true) {}
};

// The limiter works in blocks counted from where the mix was started, so where it acts the tail of the
// mixdown from the start is not what plays from a later cursor: a loud mix is checked against the
// mixdown started at the cursor, a quiet one (the limiter passing it as it is) against the full mixdown.
TEST_P(PlayerOutputThreads, PlaysTheLimitedMixdownFromTheCursor) {
    const auto [from, loudness] = GetParam();
    const std::string vol = std::to_string(loudness);
    Project project;
    session_.addClip(project, session_.synth("a.wav", "44100", "2", {"2", "sine", "440", "vol", vol}), 0, 0);
    session_.addClip(project, session_.synth("b.wav", "44100", "2", {"1.5", "square", "220", "vol", vol}), 300, 1);
    const bool limited = loudness > 0.5;
    const std::vector<uint8_t> expected = limited ? session_.raw16(session_.mixdown(project, "mix.wav", from))
                                                  : session_.raw16(session_.mixdown(project, "mix.wav"), from);
    playFrom(project, from);
    EXPECT_EQ(session_.played(), expected);
    // Positions start at the cursor, never go back, end at the mix's end and never run ahead of the device.
    ASSERT_GE(reports_.positions.size(), 2u);
    EXPECT_EQ(reports_.positions.front(), static_cast<int32_t>(int64_t{from} * 1000 / 44100));
    EXPECT_EQ(reports_.positions.back(), 2000);
    EXPECT_TRUE(std::is_sorted(reports_.positions.begin(), reports_.positions.end()));
    for (size_t i = 0; i + 1 < reports_.positions.size(); ++i)
        EXPECT_LE(int64_t{reports_.positions[i]} * 441 / 10, from + reports_.framesPlayed[i] + 1) << i;
}

INSTANTIATE_TEST_SUITE_P(Cursors, PlayerOutputThreads,
                         ::testing::Values(FromCursor{0, 0.9}, FromCursor{12345, 0.9}, FromCursor{66150, 0.9},
                                           FromCursor{12345, 0.4}, FromCursor{66150, 0.4}, FromCursor{88199, 0.4}));

// In real time, so that the owner's thread hears of the buffers as they are played.
class PlayerLevelThreads : public PlayerFixture {
protected:
    PlayerLevelThreads() : PlayerFixture(false) {}
};

TEST_F(PlayerLevelThreads, ReportsTheMeanSquareLevelsOfAKnownTone) {
    Project project;
    // Ten buffers of a tenth of a second, each holding whole periods of the tone.
    const std::string tone = session_.synth("tone.wav", "44100", "2", {"1", "sine", "1000", "vol", "0.5"});
    session_.addClip(project, tone, 0, 0);
    playFrom(project, 0);
    // The meter reads 10 log10(m / 8388626) for m the mean square of the samples at 15-bit scale.
    const double rms = soxRms(tone) * 16384;
    const int expected = static_cast<int>(std::lround(10 * std::log10(rms * rms / 8388626)));
    ASSERT_FALSE(reports_.levels.empty());
    for (const Levels& levels : reports_.levels) {
        ASSERT_EQ(levels.count, 2);
        EXPECT_NEAR(levels.db[0], expected, 1);
        EXPECT_NEAR(levels.db[1], expected, 1);
    }
}

}  // namespace
}  // namespace sondel
