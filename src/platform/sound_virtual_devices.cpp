// The virtual devices: "Virtual Sound Out" consumes buffers on a clock (real time, or as fast as they
// come with SONDEL_VIRTUAL_CLOCK=fast; a looped buffer always in real time) and appends what it plays to
// $SONDEL_VIRTUAL_OUT_FILE; "Virtual Sound In" delivers the frames of the WAV file $SONDEL_VIRTUAL_IN_FILE
// (only in that file's rate and channels) and silence after them, else a 1 kHz tone in any format.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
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
          block_(static_cast<size_t>(kBlockFrames) * request.format.channels) {}
    ~VirtualWaveIn() override { shutdown(); }

private:
    bool capture(int16_t* samples, int frames, int& captured) override {
        const int channels = format_.channels;
        for (captured = 0; captured < frames && !queue_.interrupted();) {
            const int n = std::min(frames - captured, kBlockFrames);
            produce(n);
            for (int i = 0; i < n * channels; ++i) samples[captured * channels + i] = toS16(block_[i]);
            captured += n;
        }
        if (!fast_) queue_.sleepUntil(clock_.advance(captured));
        return true;
    }

    // The next frames of the file (silence after its end) or of the tone, as internal samples.
    void produce(int frames) {
        if (fromFile_) return file_->read(block_.data(), frames);
        const int channels = format_.channels;
        for (int f = 0; f < frames; ++f, ++toneFrame_) {
            const double phase = 2.0 * std::numbers::pi * kToneHz * static_cast<double>(toneFrame_) / format_.samplesPerSec;
            const int32_t v = static_cast<int32_t>(std::sin(phase) * kToneAmplitude);
            for (int c = 0; c < channels; ++c) block_[static_cast<size_t>(f) * channels + c] = v;
        }
    }

    static constexpr double kToneHz = 1000.0;
    static constexpr double kToneAmplitude = kFullScale / 2;

    AudioSourcePtr file_;
    bool fromFile_;
    bool fast_;
    DeviceClock clock_;
    std::vector<int32_t> block_;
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
