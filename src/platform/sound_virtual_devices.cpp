// The virtual devices: "Virtual Sound Out" consumes buffers on a clock (real time, or as fast as they
// come with SONDEL_VIRTUAL_CLOCK=fast; a looped buffer always in real time) and appends what it plays to
// $SONDEL_VIRTUAL_OUT_FILE; "Virtual Sound In" delivers the frames of the WAV file $SONDEL_VIRTUAL_IN_FILE
// (only in that file's rate and channels) and silence after them, else a 1 kHz tone in any format. For tests
// of devices that misbehave, "Virtual Sound In" fails as an unplugged device once it has delivered
// $SONDEL_VIRTUAL_IN_FAIL_AFTER frames, and takes $SONDEL_VIRTUAL_IN_OPEN_MS milliseconds to open.
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "audio/sample_math.h"
#include "devices/queued_wave_device.h"
#include "formats/format_factories.h"
#include "platform/sound_platform.h"

namespace sondel {

namespace {

using Clock = std::chrono::steady_clock;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool fastClock() { return environment("SONDEL_VIRTUAL_CLOCK") == "fast"; }

// A whole number from the environment, or fallback when it is unset or not a number.
int64_t environmentNumber(const char* name, int64_t fallback) {
    const std::string text = environment(name);
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    return text.empty() || *end != 0 || value < 0 ? fallback : value;
}

bool isPcm16(const AudioFormat& format) {
    return format.formatTag == kFormatPcm && format.bitsPerSample == 16 && format.channels > 0 &&
           format.samplesPerSec > 0;
}

// When frames of audio at rate, started at the later of the last deadline and now, have gone by.
class DeviceClock {
public:
    explicit DeviceClock(uint32_t rate) : rate_(rate) {}
    Clock::time_point advance(int frames) {
        const Clock::time_point now = Clock::now();
        if (due_ < now) due_ = now;
        due_ += std::chrono::microseconds(static_cast<int64_t>(frames) * 1000000 / rate_);
        return due_;
    }
    void restart() { due_ = {}; }

private:
    uint32_t rate_;
    Clock::time_point due_{};
};

class VirtualWaveOut final : public QueuedWaveOut {
public:
    VirtualWaveOut(const WaveOpenRequest& request, std::FILE* file)
        : QueuedWaveOut(request), file_(file), fast_(fastClock()), clock_(request.format.samplesPerSec) {}
    ~VirtualWaveOut() override {
        shutdown();
        if (file_) std::fclose(file_);
    }

private:
    bool deliver(const int16_t* samples, int frames, bool looped) override {
        const size_t count = static_cast<size_t>(frames) * format_.channels;
        if (file_ && std::fwrite(samples, sizeof(int16_t), count, file_) != count) return false;
        accepted(frames);
        if (fast_ && !looped) return true;
        queue_.sleepUntil(clock_.advance(frames));
        return true;
    }
    void discard() override { clock_.restart(); }

    std::FILE* file_;
    bool fast_;
    DeviceClock clock_;
};

class VirtualWaveIn final : public QueuedWaveIn {
public:
    VirtualWaveIn(const WaveOpenRequest& request, AudioSourcePtr file)
        : QueuedWaveIn(request),
          file_(file),
          fromFile_(file->status == kStatusOk),
          fast_(fastClock()),
          clock_(request.format.samplesPerSec),
          block_(static_cast<size_t>(kBlockFrames) * request.format.channels),
          framesLeft_(environmentNumber("SONDEL_VIRTUAL_IN_FAIL_AFTER", INT64_MAX)) {}
    ~VirtualWaveIn() override { shutdown(); }

private:
    bool capture(int16_t* samples, int frames, int& captured) override {
        const int channels = format_.channels;
        const int wanted = static_cast<int>(std::min<int64_t>(frames, framesLeft_));
        for (captured = 0; captured < wanted && !queue_.interrupted();) {
            const int n = std::min(wanted - captured, kBlockFrames);
            produce(n);
            for (int i = 0; i < n * channels; ++i) samples[captured * channels + i] = toS16(block_[i]);
            captured += n;
        }
        framesLeft_ -= captured;
        if (!fast_) queue_.sleepUntil(clock_.advance(captured));
        return captured == frames || framesLeft_ > 0;
    }

    // The next frames of the file (silence after its end) or of the tone, as internal samples.
    void produce(int frames) {
        if (fromFile_) return file_->read(block_.data(), frames);
        const int channels = format_.channels;
        for (int f = 0; f < frames; ++f, ++toneFrame_) {
            const double phase =
                2.0 * std::numbers::pi * kToneHz * static_cast<double>(toneFrame_) / format_.samplesPerSec;
            const int32_t v = static_cast<int32_t>(std::sin(phase) * kToneAmplitude);
            for (int c = 0; c < channels; ++c) block_[static_cast<size_t>(f) * channels + c] = v;
        }
    }

    static constexpr double kToneHz = 1000.0;
    static constexpr double kToneAmplitude = kFullScale / 2.0;

    AudioSourcePtr file_;
    bool fromFile_;
    bool fast_;
    DeviceClock clock_;
    std::vector<int32_t> block_;
    int64_t framesLeft_;  // until the device fails
    int64_t toneFrame_ = 0;
};

}  // namespace

int openVirtualWaveOut(const WaveOpenRequest& request, std::unique_ptr<WaveOut>& device) {
    if (!isPcm16(request.format)) return kWaveBadFormat;
    const std::string path = environment("SONDEL_VIRTUAL_OUT_FILE");
    std::FILE* file = nullptr;
    if (!path.empty()) {
        file = std::fopen(path.c_str(), "ab");
        if (!file) return kWaveError;
        std::setvbuf(file, nullptr, _IONBF, 0);  // a failing write shows at once, as a device that is gone
    }
    device = std::make_unique<VirtualWaveOut>(request, file);
    return kWaveOk;
}

int openVirtualWaveIn(const WaveOpenRequest& request, std::unique_ptr<WaveIn>& device) {
    std::this_thread::sleep_for(std::chrono::milliseconds(environmentNumber("SONDEL_VIRTUAL_IN_OPEN_MS", 0)));
    if (!isPcm16(request.format)) return kWaveBadFormat;
    const std::string path = environment("SONDEL_VIRTUAL_IN_FILE");
    AudioSourcePtr file = failedSource(kStatusPlaceholder);
    if (!path.empty()) {
        file = openWavFile(path);
        if (file->status != kStatusOk) return kWaveError;
        if (file->sampleRate != static_cast<int32_t>(request.format.samplesPerSec) ||
            file->channels != request.format.channels)
            return kWaveBadFormat;
    }
    device = std::make_unique<VirtualWaveIn>(request, file);
    return kWaveOk;
}

}  // namespace sondel
