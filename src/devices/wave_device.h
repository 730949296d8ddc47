// The sound devices as the player and recorder see them: headers queued to an output or input device,
// done and loop flags, reset, and the per-device output volume.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "audio/audio_format.h"

namespace sondel {

inline constexpr uint32_t kHeaderDone = 0x01;
inline constexpr uint32_t kHeaderBeginLoop = 0x04;
inline constexpr uint32_t kHeaderEndLoop = 0x08;
inline constexpr uint32_t kHeaderInQueue = 0x10;

// One buffer handed to a device. The device sets kHeaderDone (with release order) when it has played or
// filled the buffer; everything else is written by the owner before the header is queued.
struct WaveHeader {
    uint8_t* data = nullptr;
    uint32_t bufferLength = 0;   // bytes to play, or the capacity to fill
    uint32_t bytesRecorded = 0;  // bytes an input device filled
    int32_t user = 0;
    uint32_t loops = 0;  // repetitions of a looped output buffer
    std::atomic<uint32_t> flags{0};

    bool done() const { return (flags.load(std::memory_order_acquire) & kHeaderDone) != 0; }
    void clearDone() { flags.fetch_and(~kHeaderDone, std::memory_order_acq_rel); }
};

// Why an open failed.
enum WaveResult : int { kWaveOk = 0, kWaveError = 1, kWaveNoDevice = 2, kWaveBadFormat = 32 };

struct WaveOpenRequest {
    int deviceIndex = 0;  // 0 = the default device, n = device n - 1 of the list
    AudioFormat format;
    bool mapped = false;           // let the system convert rate, channels and sample format
    std::function<void()> onDone;  // called on the device's thread whenever a header is done
};

class WaveOut {
public:
    virtual ~WaveOut() = default;
    // Queues a header: clears its done flag and plays it after those queued before.
    virtual void write(WaveHeader& header) = 0;
    // Stops at once and marks every queued header done.
    virtual void reset() = 0;
    // The device went away or stopped accepting audio; queued headers are done without being played.
    virtual bool failed() const = 0;
    // Frames played since the device was opened.
    virtual int64_t framesPlayed() const = 0;
};

class WaveIn {
public:
    virtual ~WaveIn() = default;
    // Queues an empty header to be filled once the device is started.
    virtual void addBuffer(WaveHeader& header) = 0;
    virtual void start() = 0;
    // Stops capturing and marks every queued header done, the one being filled with what it holds.
    virtual void reset() = 0;
    virtual bool failed() const = 0;
};

// Provided by the platform layer: ALSA devices in list order, then the virtual devices.
int openWaveOut(const WaveOpenRequest& request, std::unique_ptr<WaveOut>& device);
int openWaveIn(const WaveOpenRequest& request, std::unique_ptr<WaveIn>& device);

}  // namespace sondel
