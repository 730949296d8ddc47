/*
 * Plays a source through an output device with a ring of buffers and two threads. The feeder fills
 * free records and writes them; the completion thread takes them back in the same order, notes
 * position and levels, and frees them for the feeder. News reaches the listener through the relay,
 * on the owner's thread. A change of place stops the feeder, resets the device, moves the source
 * and clears pending news before playback starts again. Scrubbing needs no feeder: the device
 * repeats one looped buffer.
 */
#include "devices/player.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "audio/peak_limiter.h"
#include "audio/sample_math.h"
#include "devices/output_volume.h"

namespace sondel {

namespace {

constexpr int kWaitMs = 1000;
constexpr int kHeaderRetryMs = 50;
constexpr uint32_t kEndlessLoops = 0x7FFFFFFF;
constexpr int kRaiseAfterCompletions = 32;

}  // namespace

// A tenth of a second, 4410 frames at 44100 Hz, but no more than one block.
int32_t playerFramesPerBuffer(int32_t sampleRate) { return std::clamp(sampleRate / 10, 20, kBlockFrames); }

Player::Player(UiNotifier& notifier) : relay_(notifier, [this] { onNotify(); }) {}

Player::~Player() {
    // Closing comes first, as it still uses the device and the listener; after the cancel no
    // waiting post can run on the destroyed player.
    close();
    relay_.cancel();
}

void Player::setListener(PlayerListener* listener, int context) {
    // The default stands in for null, so calls to the listener need no check.
    listener_ = listener ? listener : &defaultListener_;
    context_ = context;
}

bool Player::openDevice(const AudioFormat& format, bool mapped) {
    WaveOpenRequest request{deviceIndex_, format, mapped, [this] { completion_.signalDevice(); }};
    return openWaveOut(request, device_) == kWaveOk;
}

bool Player::open(AudioSourcePtr source, int deviceIndex) {
    // What was playing ends here, even if the new source is then refused or the device does not
    // open.
    close();
    if (source->status != kStatusOk) return false;
    source_ = PeakLimiter(kFullScale16).apply(source);
    deviceIndex_ = deviceIndex;
    rate_ = source_->sampleRate;
    channels_ = std::max<int>(source_->channels, 1);
    const AudioFormat format = AudioFormat::pcm(static_cast<uint32_t>(rate_), static_cast<uint16_t>(channels_), 16);
    // The second attempt asks for the same format with mapping allowed.
    if (!openDevice(format, false) && !openDevice(format, true)) {
        device_.reset();
        source_ = AudioSourcePtr();
        return false;
    }
    framesPerBuffer_ = playerFramesPerBuffer(rate_);
    const size_t samples = static_cast<size_t>(framesPerBuffer_) * channels_;
    scratch_.assign(samples, 0);
    pcm_.assign(samples * kPlayerBuffers, 0);
    for (int r = 0; r < kPlayerBuffers; ++r) {
        // The headers point into pcm_, which must keep its storage while the device holds any of
        // them.
        records_[r].header.data = reinterpret_cast<uint8_t*>(pcm_.data() + samples * r);
        records_[r].header.bufferLength = static_cast<uint32_t>(samples * 2);
    }
    state_ = kOpen;
    clearPending();
    playedPosition_ = source_->position();
    const int32_t startMs = framesToMs(playedPosition_, rate_);
    start();
    listener_->onStarted(context_);
    // Where playback starts: by now the completion thread may have moved playedPosition on.
    listener_->onPosition(startMs, context_);
    return true;
}

void Player::close() {
    if (!isOpen()) return;
    // The order matters: the feeder must stop writing before the reset, and the headers must leave
    // the queue before the device and the samples they point to go away.
    stop();
    device_->reset();
    waitForHeaders();
    device_.reset();
    scratch_ = {};
    pcm_ = {};
    source_ = AudioSourcePtr();
    playedPosition_ = 0;
    state_ = 0;
    clearPending();
    listener_->onStopped(context_);
}

void Player::waitForHeaders() {
    // Looks up to 20 times, 50 ms apart, then goes on even if a header is still queued.
    for (int waited = 0; waited < kWaitMs; waited += kHeaderRetryMs) {
        const bool queued = std::any_of(records_.begin(), records_.end(), [](const Record& r) {
            return (r.header.flags.load(std::memory_order_acquire) & kHeaderInQueue) != 0;
        });
        if (!queued) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(kHeaderRetryMs));
    }
}

void Player::seekTo(int frame) {
    if (!isOpen()) return;
    // The feeder reads source_ on its own thread, so it has to stop before the source is moved.
    stop();
    device_->reset();
    source_->seek(frame);
    playedPosition_ = source_->position();
    const int32_t startMs = framesToMs(playedPosition_, rate_);
    // Without this, an end or a block noted before the seek would be reported for the new place.
    clearPending();
    if (isScrubbing())
        playScrubLoop();
    else
        start();
    listener_->onPosition(startMs, context_);
}

void Player::startScrub() {
    if (!isOpen() || isScrubbing()) return;
    stop();
    device_->reset();
    // The feeder has read ahead of what was heard, so the source goes back to the last played
    // position.
    source_->seek(playedPosition_);
    clearPending();
    playScrubLoop();
    state_ |= kScrubbing;
    listener_->onScrubStarted(context_);
    reportPosition();
}

void Player::resume() {
    if (!isScrubbing()) return;
    device_->reset();
    state_ &= ~kScrubbing;
    // The loop has read its quarter buffer from the source, so playback goes on right behind it.
    start();
    listener_->onStarted(context_);
}

void Player::setOutputVolume(int dB) {
    // Both halves of the word get the same volume: 0 dB gives 0xC840C840. Above 10 dB it is full
    // volume.
    const uint32_t word = dB > 10 ? 0xFFFF : volumeForLevel(dB);
    setWaveOutVolume(deviceIndex_, word | word << 16);
}

void Player::clearPending() {
    endPending_ = false;
    blockPending_ = false;
    deviceLost_ = false;
}

void Player::reportPosition() { listener_->onPosition(framesToMs(playedPosition_, rate_), context_); }

// Four copies of a quarter buffer at the current place, which the device repeats until it is reset.
void Player::playScrubLoop() {
    // Rounded up so that four pieces cover the buffer: 4410 frames give 1103, and the last copy is
    // cut to 1101.
    const int q = (framesPerBuffer_ + 3) / 4;
    const int position = source_->position();
    source_->read(scratch_.data(), q);
    Record& record = records_[0];
    int16_t* out = reinterpret_cast<int16_t*>(record.header.data);
    for (int i = 0; i < q * channels_; ++i) out[i] = toS16(scratch_[i]);
    for (int copy = 1; copy < 4; ++copy) {
        const int frames = std::min(q, framesPerBuffer_ - copy * q);
        std::memcpy(out + copy * q * channels_, out, sizeof(int16_t) * frames * channels_);
    }
    record.header.bufferLength = static_cast<uint32_t>(framesPerBuffer_ * channels_ * 2);
    record.header.user = position;
    record.header.loops = kEndlessLoops;
    // With both marks on one header, the loop begins and ends in the same buffer.
    record.header.flags.fetch_or(kHeaderBeginLoop | kHeaderEndLoop, std::memory_order_relaxed);
    record.free = false;
    device_->write(record.header);
    Levels levels;
    measureLevels(meanSquareLevel, scratch_.data(), q, channels_, levels);
    listener_->onLevels(levels, context_);
}

void Player::fill(Record& record, int frames) {
    const int position = source_->position();
    source_->read(scratch_.data(), frames);
    int16_t* out = reinterpret_cast<int16_t*>(record.header.data);
    for (int i = 0; i < frames * channels_; ++i) out[i] = toS16(scratch_[i]);
    // Levels, position and the free flag are set before the write, since the completion thread may
    // take the record back at once; a later store could undo its release.
    measureLevels(meanSquareLevel, scratch_.data(), frames, channels_, record.levels);
    record.header.bufferLength = static_cast<uint32_t>(frames * channels_ * 2);
    // This is the position at the block's end, which becomes playedPosition_ when the block is
    // done.
    record.header.user = position + frames;
    record.free.store(false, std::memory_order_relaxed);
    device_->write(record.header);
}

// The feeder: fills every free record in ring order until the source is exhausted.
void Player::run() {
    for (Record& record : records_) {
        record.free = true;
        record.header.flags = 0;
        record.header.loops = 0;
    }
    completionsSinceFull_ = 0;
    feederRaised_ = false;
    raiseFeeder_ = false;
    // Started once the records are reset; both threads begin at record 0 and go round in the same
    // order.
    completion_.start();
    bool completionRaised = false;
    for (int r = 0; !stopRequested();) {
        // Reset before the record is looked at: a record freed after the look sets the event
        // again, so the wait below cannot miss it.
        events.reset(kFreedEvent);
        // A thread can change only its own priority this way, so the completion thread leaves a
        // request in raiseFeeder_.
        if (raiseFeeder_.exchange(false)) setCurrentThreadPriority(ThreadPriority::TimeCritical);
        if (device_->failed()) {
            events.waitAny(kStopEvent, kWaitMs);
            continue;
        }
        Record& record = records_[r];
        if (record.free.load(std::memory_order_acquire)) {
            const int remaining = source_->length() - source_->position();
            if (remaining < 1) {
                feedUntilEnd(r);
                break;
            }
            fill(record, std::min(remaining, framesPerBuffer_));
            r = (r + 1) % kPlayerBuffers;
            continue;
        }
        // The next record is still in use, so the ring is full and the feeder is keeping up; a
        // raised priority is given back.
        completionsSinceFull_ = 0;
        if (!completionRaised) {
            completion_.setPriority(ThreadPriority::TimeCritical);
            completionRaised = true;
        }
        if (feederRaised_.exchange(false)) setCurrentThreadPriority(ThreadPriority::BelowNormal);
        events.waitAny(kStopEvent | kFreedEvent, kWaitMs);
    }
    // The completion thread stops first, because the reset marks unplayed headers done and it
    // would count them as heard.
    completion_.stop();
    device_->reset();
}

// Waits until the last record written has been played, then tells the owner the end is reached.
void Player::feedUntilEnd(int next) {
    // The record before next: for next 0 it is the last of the ring. If the source was empty from
    // the start, that record is still free and the end is reported at once.
    const Record& last = records_[(next + kPlayerBuffers - 1) % kPlayerBuffers];
    while (!stopRequested()) {
        events.reset(kFreedEvent);
        if (last.free.load(std::memory_order_acquire) || device_->failed()) {
            // The length is stored before the flag that tells the owner's thread to read it.
            endLength_ = source_->length();
            endPending_ = true;
            relay_.post();
            return;
        }
        events.waitAny(kStopEvent | kFreedEvent, kWaitMs);
    }
}

void Player::Completion::run() {
    Player& p = player_;
    for (int i = 0; !stopRequested();) {
        events.reset(kDeviceEvent);
        if (p.device_->failed()) {
            // The exchange makes the loss post just once until the flag is cleared.
            if (!p.deviceLost_.exchange(true)) p.relay_.post();
            events.waitAny(kStopEvent, kWaitMs);
            continue;
        }
        Record& record = p.records_[i];
        if (!record.header.done()) {
            events.waitAny(kStopEvent | kDeviceEvent, kWaitMs);
            continue;
        }
        p.playedPosition_ = record.header.user;
        p.levels_.store(record.levels);
        record.header.flags.fetch_and(~(kHeaderDone | kHeaderBeginLoop | kHeaderEndLoop), std::memory_order_relaxed);
        // Freed last, when position and levels have been taken, because the feeder may overwrite
        // the record from here on.
        record.free.store(true, std::memory_order_release);
        p.events.set(kFreedEvent);
        // fetch_add returns the old count, so the request comes at the 34th completion since the
        // feeder last found the ring full, and once until the feeder lowers itself again.
        if (p.completionsSinceFull_.fetch_add(1) > kRaiseAfterCompletions && !p.feederRaised_.exchange(true))
            p.raiseFeeder_ = true;
        p.blockPending_ = true;
        p.relay_.post();
        i = (i + 1) % kPlayerBuffers;
    }
}

void Player::onNotify() {
    // A post may arrive after the player was closed.
    if (!isOpen()) return;
    if (deviceLost_) {
        // Closed before the listener hears of it, so that it can open another device from its
        // handler.
        close();
        listener_->onDeviceLost(context_);
        return;
    }
    if (endPending_) {
        listener_->onPosition(framesToMs(endLength_, rate_), context_);
        // Checked again because the listener may have moved or reopened the player in onPosition,
        // which clears the flag; closing then would end the new playback.
        if (endPending_) close();
        return;
    }
    // Several blocks finished since the last run give one report, with the latest position and
    // levels.
    if (blockPending_.exchange(false)) {
        reportPosition();
        listener_->onLevels(levels_.load(), context_);
    }
}

}  // namespace sondel
