// Plays a source through an output device: a ring of 64 buffers of a tenth of a second, a feeder thread
// that fills them, a completion thread that collects played ones, and the position and levels of what is
// audible reported to a listener on the owner's thread. Also scrubs (one short piece looped by the device).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/audio_source.h"
#include "devices/level_meter.h"
#include "devices/notify_relay.h"
#include "devices/wave_device.h"
#include "devices/worker_thread.h"

namespace sondel {

inline constexpr int kPlayerBuffers = 64;

// Called on the owner's thread; the context is the value given with the listener.
class PlayerListener {
public:
    virtual ~PlayerListener() = default;
    virtual void onStarted(int) {}
    virtual void onStopped(int) {}
    virtual void onScrubStarted(int) {}
    // The device went away during playback; the player has closed.
    virtual void onDeviceLost(int) {}
    virtual void onPosition(int32_t, int) {}
    virtual void onLevels(const Levels&, int) {}
};

// Frames per device buffer: a tenth of a second, within 20 ... 8192.
int32_t playerFramesPerBuffer(int32_t sampleRate);

class Player final : public WorkerThread {
public:
    explicit Player(UiNotifier& notifier);
    ~Player() override;

    // Opens the device on the source (limited to the 16-bit range) and starts playing from its position.
    bool open(AudioSourcePtr source, int deviceIndex);
    void close();
    void seekTo(int frame);
    void startScrub();
    // Plays on from the scrub position.
    void resume();
    // The output volume of the device, in dB.
    void setOutputVolume(int dB);
    void setListener(PlayerListener* listener, int context);

    bool isOpen() const { return state_ & kOpen; }
    bool isScrubbing() const { return state_ & kScrubbing; }
    int32_t sampleRate() const { return rate_; }
    // The length of the source being played (0 when closed).
    int sourceLength() { return source_->length(); }
    int deviceIndex() const { return deviceIndex_; }

private:
    static constexpr uint16_t kOpen = 1, kScrubbing = 4;
    static constexpr unsigned kFreedEvent = 2;

    struct Record {
        WaveHeader header;
        Levels levels;
        std::atomic<bool> free{true};
    };

    class Completion final : public WorkerThread {
    public:
        static constexpr unsigned kDeviceEvent = 2;
        explicit Completion(Player& player) : player_(player) {}
        ~Completion() override { stop(); }
        void signalDevice() { events.set(kDeviceEvent); }

    private:
        void run() override;
        Player& player_;
    };

    void run() override;
    void onNotify();
    bool openDevice(const AudioFormat& format, bool mapped);
    void fill(Record& record, int frames);
    void feedUntilEnd(int next);
    void playScrubLoop();
    void waitForHeaders();
    void clearPending();
    void reportPosition();

    NotifyRelay relay_;
    PlayerListener defaultListener_;
    PlayerListener* listener_ = &defaultListener_;
    int context_ = 0;
    int deviceIndex_ = 0;
    uint16_t state_ = 0;
    AudioSourcePtr source_;
    int32_t rate_ = 0;
    int channels_ = 1;
    int32_t framesPerBuffer_ = 0;
    std::vector<int32_t> scratch_;
    std::vector<int16_t> pcm_;
    std::array<Record, kPlayerBuffers> records_;
    std::unique_ptr<WaveOut> device_;
    Completion completion_{*this};

    std::atomic<int32_t> playedPosition_{0};
    std::atomic<int32_t> endLength_{0};
    std::atomic<bool> endPending_{false}, blockPending_{false}, deviceLost_{false};
    std::atomic<bool> feederRaised_{false}, raiseFeeder_{false};
    std::atomic<int> completionsSinceFull_{0};
    LevelSnapshot levels_;
};

}  // namespace sondel
