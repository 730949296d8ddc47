// ALSA PCM devices behind the device queue: interleaved 16-bit samples written or read in non-blocking
// mode, with waits of at most 100 ms so that a reset is never held up; an error ALSA cannot recover from
// (the device was unplugged) fails the device. An output's header is played when ALSA's delay says its
// last frame has left the card's buffer; when nothing more comes the stream is drained to its end.
#include <alsa/asoundlib.h>

#include <algorithm>
#include <chrono>

#include "devices/queued_wave_device.h"
#include "platform/sound_platform.h"

namespace sondel {

namespace {

constexpr int kWaitMs = 100;
constexpr unsigned kLatencyUs = 200000;

// Opens and configures the PCM; returns kWaveBadFormat when it refuses the format.
int openPcm(const std::string& name, snd_pcm_stream_t stream, const WaveOpenRequest& request, snd_pcm_t*& pcm) {
    const AudioFormat& format = request.format;
    if (format.formatTag != kFormatPcm || format.bitsPerSample != 16 || format.channels == 0) return kWaveBadFormat;
    const int mode = SND_PCM_NONBLOCK | (request.mapped ? 0 : SND_PCM_NO_AUTO_RESAMPLE | SND_PCM_NO_AUTO_CHANNELS);
    if (snd_pcm_open(&pcm, name.c_str(), stream, mode) < 0) return kWaveNoDevice;
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, format.channels,
                           format.samplesPerSec, request.mapped ? 1 : 0, kLatencyUs) < 0) {
        snd_pcm_close(pcm);
        pcm = nullptr;
        return kWaveBadFormat;
    }
    return kWaveOk;
}

// Moves frames through the PCM with one of snd_pcm_writei or snd_pcm_readi, waiting for the device
// while it has no room or no frames; false on a lasting error.
template <class Transfer, class Wait>
bool transferAll(snd_pcm_t* pcm, const DeviceQueue& queue, int frames, int channels, int& moved, Transfer transfer,
                 Wait wait) {
    for (moved = 0; moved < frames && !queue.interrupted();) {
        const snd_pcm_sframes_t n = transfer(moved * channels, static_cast<snd_pcm_uframes_t>(frames - moved));
        if (n == -EAGAIN) {
            wait();
        } else if (n < 0) {
            if (snd_pcm_recover(pcm, static_cast<int>(n), 1) < 0) return false;
            if (snd_pcm_stream(pcm) == SND_PCM_STREAM_CAPTURE) snd_pcm_start(pcm);
        } else {
            moved += static_cast<int>(n);
        }
    }
    return true;
}

// Milliseconds to wait for the device: until the deadline, within 1 ... kWaitMs.
int waitMs(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::clamp<int64_t>(left.count(), 1, kWaitMs));
}

class AlsaWaveOut final : public QueuedWaveOut {
public:
    AlsaWaveOut(const WaveOpenRequest& request, snd_pcm_t* pcm) : QueuedWaveOut(request), pcm_(pcm) {
        snd_pcm_uframes_t buffer = 0;
        snd_pcm_get_params(pcm_, &buffer, &period_);
    }
    ~AlsaWaveOut() override {
        shutdown();
        snd_pcm_close(pcm_);
    }

private:
    bool deliver(const int16_t* samples, int frames, bool) override {
        if (!resumeAfterDrain()) return false;
        int moved = 0;
        return transferAll(
            pcm_, queue_, frames, format_.channels, moved,
            [&](int at, snd_pcm_uframes_t n) {
                const snd_pcm_sframes_t written = snd_pcm_writei(pcm_, samples + at, n);
                if (written > 0) accepted(static_cast<int>(written));
                return written;
            },
            // While the buffer is full, the headers it plays meanwhile are done in time.
            [&] { snd_pcm_wait(pcm_, waitMs(settle())); });
    }

    // What ALSA still has to play of what it was given; a stream that stopped (drained, or run dry) holds
    // nothing.
    int64_t framesHeld() override {
        snd_pcm_sframes_t delay = 0;
        if (snd_pcm_delay(pcm_, &delay) < 0) return 0;
        return std::max<snd_pcm_sframes_t>(delay, 0);
    }

    // Nothing more waits: a stream holding less than its start threshold starts, and one about to run dry
    // drains, so that the card stops after the last frame rather than running into an underrun.
    Clock::time_point playOut() override {
        const snd_pcm_state_t state = snd_pcm_state(pcm_);
        snd_pcm_sframes_t delay = 0;
        if (state != SND_PCM_STATE_PREPARED && state != SND_PCM_STATE_RUNNING) return Clock::time_point::max();
        if (snd_pcm_delay(pcm_, &delay) < 0 || delay <= 0) return Clock::time_point::max();
        if (state == SND_PCM_STATE_PREPARED) snd_pcm_start(pcm_);
        const auto rate = std::max<uint32_t>(format_.samplesPerSec, 1);
        const snd_pcm_sframes_t early = delay - static_cast<snd_pcm_sframes_t>(period_);
        if (early > 0) return Clock::now() + std::chrono::microseconds(early * 1000000 / rate);
        snd_pcm_drain(pcm_);  // plays out what is left, at most a period, and stops
        return Clock::time_point::max();
    }

    // A drained stream takes audio again once its drain has ended and it has been prepared.
    bool resumeAfterDrain() {
        while (snd_pcm_state(pcm_) == SND_PCM_STATE_DRAINING && !queue_.interrupted())
            queue_.sleepUntil(std::min(settle(), Clock::now() + std::chrono::milliseconds(kDrainPollMs)));
        return snd_pcm_state(pcm_) != SND_PCM_STATE_SETUP || snd_pcm_prepare(pcm_) >= 0;
    }

    void discard() override {
        snd_pcm_drop(pcm_);
        snd_pcm_prepare(pcm_);
    }

    static constexpr int kDrainPollMs = 5;
    snd_pcm_t* pcm_;
    snd_pcm_uframes_t period_ = 0;
};

class AlsaWaveIn final : public QueuedWaveIn {
public:
    AlsaWaveIn(const WaveOpenRequest& request, snd_pcm_t* pcm) : QueuedWaveIn(request), pcm_(pcm) {}
    ~AlsaWaveIn() override {
        shutdown();
        snd_pcm_close(pcm_);
    }

private:
    bool capture(int16_t* samples, int frames, int& captured) override {
        if (snd_pcm_state(pcm_) == SND_PCM_STATE_PREPARED) snd_pcm_start(pcm_);
        return transferAll(
            pcm_, queue_, frames, format_.channels, captured,
            [&](int at, snd_pcm_uframes_t n) { return snd_pcm_readi(pcm_, samples + at, n); },
            [&] { snd_pcm_wait(pcm_, kWaitMs); });
    }
    void discard() override { snd_pcm_drop(pcm_); }
    snd_pcm_t* pcm_;
};

}  // namespace

int openAlsaWaveOut(const std::string& name, const WaveOpenRequest& request, std::unique_ptr<WaveOut>& device) {
    snd_pcm_t* pcm = nullptr;
    const int result = openPcm(name, SND_PCM_STREAM_PLAYBACK, request, pcm);
    if (result == kWaveOk) device = std::make_unique<AlsaWaveOut>(request, pcm);
    return result;
}

int openAlsaWaveIn(const std::string& name, const WaveOpenRequest& request, std::unique_ptr<WaveIn>& device) {
    snd_pcm_t* pcm = nullptr;
    const int result = openPcm(name, SND_PCM_STREAM_CAPTURE, request, pcm);
    if (result == kWaveOk) device = std::make_unique<AlsaWaveIn>(request, pcm);
    return result;
}

}  // namespace sondel
