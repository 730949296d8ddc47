// Records from an input device into a sink on a capture thread with 32 queued buffers: the format
// fall-backs, voice activation with its cut-backs, a length limit, and input levels for the meter, reported
// to a listener on the owner's thread.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/audio_sink.h"
#include "devices/level_meter.h"
#include "devices/notify_relay.h"
#include "devices/wave_device.h"
#include "devices/worker_thread.h"

namespace sondel {

inline constexpr int kRecorderBuffers = 32;
// What a track recording passes: no limit in practice and no voice activation.
inline constexpr int32_t kTrackRecordLimitMs = 216000000;
inline constexpr int kTrackRecordThreshold = -127;

class RecorderListener {
public:
    virtual ~RecorderListener() = default;
    virtual void onRecording(int) {}
    virtual void onWaiting(int) {}
    virtual void onRecordStopped(int) {}
    virtual void onRecordPosition(int32_t, int) {}
    virtual void onRecordLevels(const Levels&, int) {}
    // The sink stopped accepting audio (a full disk); the recorder has stopped, keeping what it wrote.
    virtual void onRecordWriteFailed(int) {}
};

// Frames per capture buffer: a tenth of a second, within 32 ... 8192.
int32_t recorderFramesPerBuffer(int32_t sampleRate);

class Recorder final : public WorkerThread {
public:
    enum State : int { kIdle = 0, kWaiting = 1, kRecording = 2 };

    explicit Recorder(UiNotifier& notifier);
    ~Recorder() override;

    bool startRecording(int32_t limitMs, int threshold, int32_t silenceMs, AudioSinkPtr sink);
    void stopRecording();
    void setListener(RecorderListener* listener, int context);
    void setDevice(int deviceIndex, int inputLine);

    int state() const { return state_.load(std::memory_order_acquire); }
    int deviceIndex() const { return deviceIndex_; }
    int inputLine() const { return inputLine_; }
    // The format the device was opened with (valid while not idle).
    AudioFormat deviceFormat() const { return format_; }

private:
    static constexpr unsigned kOpenedEvent = 2, kGoEvent = 4, kDeviceEvent = 8;

    void run() override;
    void onNotify();
    bool openCapture();
    bool tryFormat(int channels, int32_t rate, bool mapped, int& result);
    bool nextBlock();
    void processBlock();
    void writeBlock(const int32_t* samples, int frames);
    void drain();
    int loudness(int frames);
    void closeCapture();

    NotifyRelay relay_;
    RecorderListener defaultListener_;
    RecorderListener* listener_ = &defaultListener_;
    int context_ = 0;
    int deviceIndex_ = 0;
    int inputLine_ = 0;

    AudioSinkPtr sink_;    // what the capture thread writes: the target, or an adapter over it
    AudioSinkPtr target_;  // the sink given to startRecording
    int32_t limitMs_ = 0;
    int threshold_ = 0, quietThreshold_ = 0;
    int32_t silenceMs_ = 0;
    std::atomic<int> state_{kIdle};
    std::atomic<int32_t> lastLoudMs_{0};
    std::atomic<bool> limitReached_{false}, levelsPending_{false}, stateChanged_{false}, writeFailed_{false};
    LevelSnapshot levels_;

    // Capture-thread state.
    AudioFormat format_;
    std::unique_ptr<WaveIn> device_;
    int32_t framesPerBuffer_ = 0;
    int channels_ = 1;
    std::vector<int16_t> pcm_;
    std::array<WaveHeader, kRecorderBuffers> headers_;
    int expected_ = 0;
    std::vector<int32_t> block_, saved_;
    bool haveSaved_ = false;
};

}  // namespace sondel
