// ALSA PCM devices behind the device queue: interleaved 16-bit samples written or read in non-blocking
// mode, with waits of at most 100 ms so that a reset is never held up; an error ALSA cannot recover from
// (the device was unplugged) fails the device.
#include <alsa/asoundlib.h>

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

// Moves frames through the PCM with one of snd_pcm_writei or snd_pcm_readi; false on a lasting error.
template <class Transfer>
bool transferAll(snd_pcm_t* pcm, const DeviceQueue& queue, int frames, int channels, int& moved, Transfer transfer) {
    for (moved = 0; moved < frames && !queue.interrupted();) {
        const snd_pcm_sframes_t n = transfer(moved * channels, static_cast<snd_pcm_uframes_t>(frames - moved));
        if (n == -EAGAIN) {
            snd_pcm_wait(pcm, kWaitMs);
        } else if (n < 0) {
            if (snd_pcm_recover(pcm, static_cast<int>(n), 1) < 0) return false;
            if (snd_pcm_stream(pcm) == SND_PCM_STREAM_CAPTURE) snd_pcm_start(pcm);
        } else {
            moved += static_cast<int>(n);
        }
    }
    return true;
}

class AlsaWaveOut final : public QueuedWaveOut {
public:
    AlsaWaveOut(const WaveOpenRequest& request, snd_pcm_t* pcm) : QueuedWaveOut(request), pcm_(pcm) {}
    ~AlsaWaveOut() override {
        shutdown();
        snd_pcm_close(pcm_);
    }

private:
    bool deliver(const int16_t* samples, int frames, bool) override {
        int moved = 0;
        return transferAll(pcm_, queue_, frames, format_.channels, moved, [&](int at, snd_pcm_uframes_t n) {
            return snd_pcm_writei(pcm_, samples + at, n);
        });
    }
    void discard() override {
        snd_pcm_drop(pcm_);
        snd_pcm_prepare(pcm_);
    }
    snd_pcm_t* pcm_;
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
        return transferAll(pcm_, queue_, frames, format_.channels, captured, [&](int at, snd_pcm_uframes_t n) {
            return snd_pcm_readi(pcm_, samples + at, n);
        });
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
