/*
 * Output headers come from the queue to play, which copies them in blocks, applies the volume and
 * hands them to deliver. As the device accepts frames delivered_ grows, and play notes its value
 * as the end of the header. Once the frames heard reach that end, settle finishes the header.
 * Input headers are filled by capture and carry the bytes recorded.
 */
#include "devices/queued_wave_device.h"

#include <algorithm>
#include <cstring>

#include "audio/audio_source.h"
#include "devices/output_volume.h"

namespace sondel {

QueuedWaveOut::QueuedWaveOut(const WaveOpenRequest& request)
    : format_(request.format),
      queue_([this](WaveHeader& h) { return play(h); }, [this] { forgetHeld(); }, request.onDone, true,
             [this](bool idle) { return settle(idle); }),
      deviceIndex_(request.deviceIndex),
      scaled_(static_cast<size_t>(kBlockFrames) * std::max<int>(format_.channels, 1)) {}

// Plays a header once, or over and over while it is looped, through the volume of the device.
bool QueuedWaveOut::play(WaveHeader& header) {
    const int channels = std::max<int>(format_.channels, 1);
    const int frames = static_cast<int>(header.bufferLength / 2 / static_cast<uint32_t>(channels));
    const bool looped = (header.flags.load(std::memory_order_acquire) & kHeaderBeginLoop) != 0;
    uint32_t repeats = looped ? std::max<uint32_t>(header.loops, 1) : 1;
    const int16_t* samples = reinterpret_cast<const int16_t*>(header.data);
    for (; repeats > 0 && !queue_.interrupted(); --repeats)
        for (int done = 0; done < frames && !queue_.interrupted();) {
            const int n = std::min(frames - done, kBlockFrames);
            // Scaling a copy leaves the header's samples untouched, so a looped buffer isn't
            // scaled again on each pass, and a volume change takes effect from the next block.
            std::memcpy(scaled_.data(), samples + static_cast<size_t>(done) * channels, sizeof(int16_t) * n * channels);
            applyVolume(waveOutVolume(deviceIndex_), scaled_.data(), n, channels);
            if (!deliver(scaled_.data(), n, looped)) return false;
            done += n;
        }
    if (!queue_.interrupted()) {
        ends_[(endsHead_ + endsCount_) % DeviceQueue::kCapacity] = delivered_;
        ++endsCount_;
    }
    return true;
}

QueuedWaveOut::Clock::time_point QueuedWaveOut::settle(bool idle) {
    const Clock::time_point again = idle ? playOut() : Clock::time_point::max();
    // With 8820 frames delivered and 1000 held, 7820 are heard: a header ending at 4410 is done,
    // while one ending at 8820 waits another 1000 frames, about 22.7 ms at 44100 Hz.
    const int64_t heard = delivered_ - framesHeld();
    played_.store(heard, std::memory_order_relaxed);
    int done = 0;
    for (; endsCount_ > 0 && ends_[endsHead_] <= heard; ++done, --endsCount_)
        endsHead_ = (endsHead_ + 1) % DeviceQueue::kCapacity;
    queue_.finishPlayed(done);
    if (endsCount_ == 0) return again;
    const int64_t frames = ends_[endsHead_] - heard;
    const auto until = std::chrono::microseconds(frames * 1000000 / std::max<uint32_t>(format_.samplesPerSec, 1));
    return std::min(again, Clock::now() + until);
}

// At a reset every header is done; what the device drops is never heard.
void QueuedWaveOut::forgetHeld() {
    // The held count is taken before discard drops those frames, so that later ends are counted
    // from what was really heard.
    delivered_ -= framesHeld();
    discard();
    endsCount_ = 0;
}

QueuedWaveIn::QueuedWaveIn(const WaveOpenRequest& request)
    : format_(request.format),
      queue_([this](WaveHeader& h) { return fill(h); }, [this] { discard(); }, request.onDone, false) {}

void QueuedWaveIn::addBuffer(WaveHeader& header) {
    header.bytesRecorded = 0;
    queue_.push(header);
}

bool QueuedWaveIn::fill(WaveHeader& header) {
    const int channels = std::max<int>(format_.channels, 1);
    const int frames = static_cast<int>(header.bufferLength / 2 / static_cast<uint32_t>(channels));
    int captured = 0;
    const bool ok = capture(reinterpret_cast<int16_t*>(header.data), frames, captured);
    // Set even when capture fails, so the frames taken before the failure still count.
    header.bytesRecorded = static_cast<uint32_t>(captured * channels * 2);
    return ok;
}

}  // namespace sondel
