// Records from an input device into a sink on a capture thread with 32 queued buffers: the format
// fall-backs, voice activation with its cut-backs, a length limit, and input levels for the meter, reported
// to a listener on the owner's thread.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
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
    // The input device failed while capturing (unplugged); the recorder has stopped, keeping what it wrote.
    virtual void onRecordDeviceLost(int) {}
    // A device that had not answered within startRecording's wait could not be opened after all; the
    // recorder has stopped and holds nothing.
    virtual void onRecordOpenFailed(int) {}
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
    // The device of the last startRecording has opened. A device slow to open may still be opening after
    // startRecording has returned true; onWaiting tells when it has opened.
    bool deviceOpened() const { return opened_.load(std::memory_order_acquire); }
    // The format that device was opened with; none before it opened.
    std::optional<AudioFormat> deviceFormat() const {
        if (!deviceOpened()) return std::nullopt;
        return format_;
    }

private:
    static constexpr unsigned kOpenedEvent = 2, kGoEvent = 4, kDeviceEvent = 8;
    // Who settles the open: the capture thread with its outcome, or startRecording giving up its wait.
    enum OpenAnswer : int { kOpenPending, kOpenSucceeded, kOpenFailed, kOpenAwaited };

    void run() override;
    void onNotify();
    bool openCapture();
    void answerOpen(bool opened);
    void announceWaiting();
    void clearPending();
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
    std::atomic<bool> deviceLost_{false}, openedLate_{false}, openFailedLate_{false};
    std::atomic<int> openAnswer_{kOpenPending};
    std::atomic<bool> opened_{false};  // format_ is written before it is set and read only after
    LevelSnapshot levels_;

    // Capture-thread state.
    AudioFormat format_;
    std::unique_ptr<WaveIn> device_;
    int32_t framesPerBuffer_ = 0;
    int32_t blockFrames_ = 0;  // frames in block_: a whole buffer, or what a failing device delivered last
    int channels_ = 1;
    std::vector<int16_t> pcm_;
    std::array<WaveHeader, kRecorderBuffers> headers_;
    int expected_ = 0;
    std::vector<int32_t> block_, saved_;
    bool haveSaved_ = false;
};

}  // namespace sondel
