// The player through a real ALSA PCM that keeps time like a card (the timed test device): it plays to the
// last frame, returns once that has been heard, and its positions, meters and scrub start follow what the
// device has played rather than what has been handed to ALSA.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "audio/sample_math.h"
#include "devices/player.h"
#include "devices/queued_ui_notifier.h"
#include "devices/sound_devices.h"
#include "devices/virtual_session.h"
#include "devices/wave_device.h"
#include "platform/alsa_timed_device/timed_alsa_device.h"

namespace sondel {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMostDrains = 600;
constexpr int kBytesPerFrame = 4;  // 16-bit stereo
constexpr int32_t kRate = 44100;
constexpr int32_t kToleranceMs = 20;

// Every report, with what the device had played when it came.
struct HeardReports final : PlayerListener {
    explicit HeardReports(const test::TimedAlsaDevice& device) : device(device) {}
    void onPosition(int32_t ms, int) override { positions.push_back({ms, heardMs()}); }
    void onLevels(const Levels& levels, int) override { this->levels.push_back({levels, heardMs()}); }
    int32_t heardMs() const { return framesToMs(static_cast<int32_t>(device.framesPlayed(kBytesPerFrame)), kRate); }

    struct Position {
        int32_t ms, heardMs;
    };
    struct Meter {
        Levels levels;
        int32_t heardMs;
    };
    const test::TimedAlsaDevice& device;
    std::vector<Position> positions;
    std::vector<Meter> levels;
};

class AlsaPlaybackThreads : public ::testing::Test {
protected:
    AlsaPlaybackThreads() : session_("alsa-playback", false), device_("alsa-timed") {}
    void SetUp() override {
        if (test::timedPcmPlugin().empty()) GTEST_SKIP() << "built without ALSA's plug-in headers";
        device_.useInThisProcess();
        // Two seconds: silence, then a tone from one second on.
        session_.addClip(project_, session_.synth("tone.wav", "44100", "2", {"1", "sine", "440", "vol", "0.5"}), 1000,
                         0);
        player_.setListener(&reports_, 0);
    }
    void open() {
        AudioSourcePtr mix = makeProjectMix(project_);
        ASSERT_EQ(mix->length(), 2 * kRate);
        ASSERT_TRUE(player_.open(mix, findOutputDevice(test::kTimedDeviceName)));
    }
    // Drains the notifier until the player has closed, or until a position report satisfies `until`.
    template <class Until>
    void drainWhileOpen(Until until) {
        for (int n = 0; player_.isOpen() && n < kMostDrains; ++n) {
            notifier_.drain(100);
            if (!reports_.positions.empty() && until(reports_.positions.back())) return;
        }
    }

    test::VirtualSession session_;
    test::TimedAlsaDevice device_;
    Project project_;
    HeardReports reports_{device_};  // outlives the player, which reports to it while closing
    QueuedUiNotifier notifier_;
    Player player_{notifier_};
};

TEST_F(AlsaPlaybackThreads, PlaysToTheLastFrameAndReportsWhatIsHeard) {
    const std::vector<uint8_t> expected = session_.raw16(session_.mixdown(project_, "mix.wav"));
    const Clock::time_point start = Clock::now();
    open();
    drainWhileOpen([](const HeardReports::Position&) { return false; });
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    ASSERT_FALSE(player_.isOpen());

    EXPECT_EQ(test::readBytes(device_.played()), expected);
    // The device plays in real time, so the end cannot come before two seconds; the upper bound only
    // catches a hang.
    EXPECT_GE(elapsed, 2000);
    EXPECT_LE(elapsed, 3500);
    ASSERT_GE(reports_.positions.size(), 10u);
    EXPECT_EQ(reports_.positions.back().ms, 2000);
    // A position is never ahead of what the device has played (1 ms for rounding). How far behind it is
    // depends on how soon the threads run: the typical report is within 20 ms, none a buffer late.
    std::vector<int32_t> lags;
    for (const HeardReports::Position& p : reports_.positions) {
        EXPECT_LE(p.ms, p.heardMs + 1) << p.ms;
        EXPECT_LT(p.heardMs - p.ms, 100) << p.ms;
        lags.push_back(p.heardMs - p.ms);
    }
    std::nth_element(lags.begin(), lags.begin() + lags.size() / 2, lags.end());
    EXPECT_LE(lags[lags.size() / 2], kToleranceMs);
    // The meter shows the tone only once it is heard.
    ASSERT_FALSE(reports_.levels.empty());
    for (const HeardReports::Meter& m : reports_.levels) {
        if (m.levels.db[0] > kSilentDb) {
            EXPECT_GE(m.heardMs, 1000 - kToleranceMs);
        }
    }
    EXPECT_GT(reports_.levels.back().levels.db[0], kSilentDb);
}

TEST_F(AlsaPlaybackThreads, ScrubStartsAtWhatWasLastHeard) {
    open();
    drainWhileOpen([](const HeardReports::Position& p) { return p.ms >= 1000; });
    ASSERT_TRUE(player_.isOpen());
    const int32_t heardBefore = reports_.heardMs();
    player_.startScrub();
    const int32_t heardAfter = reports_.heardMs();
    ASSERT_TRUE(player_.isScrubbing());
    const int32_t scrubMs = reports_.positions.back().ms;
    player_.close();
    // Never beyond what had been heard; behind it by a buffer (a tenth of a second) and what the threads
    // were late.
    EXPECT_LE(scrubMs, heardAfter + 1);
    EXPECT_GE(scrubMs, heardBefore - 250);
}

// The device drains when nothing more comes; audio written after that is played as well.
TEST_F(AlsaPlaybackThreads, AudioWrittenAfterTheDeviceDrainedIsPlayedToo) {
    std::mutex mutex;
    std::condition_variable done;
    const auto signal = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        done.notify_all();
    };
    std::unique_ptr<WaveOut> out;
    const WaveOpenRequest request{findOutputDevice(test::kTimedDeviceName), AudioFormat::pcm(kRate, 2, 16), false,
                                  signal};
    ASSERT_EQ(openWaveOut(request, out), kWaveOk);
    // Two tenths of a second of different steady values.
    std::vector<int16_t> first(static_cast<size_t>(kRate) / 10 * 2, 1000), second(first.size(), -2000);
    WaveHeader headers[2];
    std::vector<uint8_t> expected;
    for (int i = 0; i < 2; ++i) {
        std::vector<int16_t>& samples = i == 0 ? first : second;
        headers[i].data = reinterpret_cast<uint8_t*>(samples.data());
        headers[i].bufferLength = static_cast<uint32_t>(samples.size() * 2);
        expected.insert(expected.end(), headers[i].data, headers[i].data + headers[i].bufferLength);
        out->write(headers[i]);
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(done.wait_for(lock, std::chrono::seconds(10), [&] { return headers[i].done(); })) << i;
    }
    EXPECT_FALSE(out->failed());
    EXPECT_EQ(test::readBytes(device_.played()), expected);
    EXPECT_EQ(out->framesPlayed(), kRate / 10 * 2);
    out.reset();
}

}  // namespace
}  // namespace sondel
