#include "devices/recorder.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "audio/convert_stream.h"
#include "audio/sample_math.h"

namespace sondel {

namespace {

constexpr int kOpenWaitMs = 1500;
constexpr int kNoDataMs = 25000;
constexpr int32_t kStopTailMs = 50;
constexpr int32_t kSilenceTailMs = 450;
constexpr int32_t kFallbackRates[] = {44100, 22050, 11025, 8000};

// The larger of the first two channel levels.
int loudnessOf(const Levels& levels) {
    if (levels.count == 0) return kSilentDb;
    return levels.count == 1 ? levels.db[0] : std::max(levels.db[0], levels.db[1]);
}

}  // namespace

int32_t recorderFramesPerBuffer(int32_t sampleRate) { return std::clamp(sampleRate / 10, 32, kBlockFrames); }

Recorder::Recorder(UiNotifier& notifier) : relay_(notifier, [this] { onNotify(); }) {}

Recorder::~Recorder() {
    stopRecording();
    stop();
    relay_.cancel();
}

void Recorder::setListener(RecorderListener* listener, int context) {
    listener_ = listener ? listener : &defaultListener_;
    context_ = context;
}

void Recorder::setDevice(int deviceIndex, int inputLine) {
    deviceIndex_ = deviceIndex;
    inputLine_ = inputLine;
}

bool Recorder::startRecording(int32_t limitMs, int threshold, int32_t silenceMs, AudioSinkPtr sink) {
    if (state() != kIdle) stopRecording();
    if (cannotWrite(sink->status)) return false;
    stop();  // a capture thread that ended by itself
    sink_ = sink;
    target_ = sink;
    limitMs_ = limitMs;
    threshold_ = threshold;
    quietThreshold_ = std::clamp(threshold - 4, -127, 127);
    silenceMs_ = silenceMs;
    lastLoudMs_ = framesToMs(sink->framesWritten, sink->sampleRate);
    clearPending();
    openAnswer_ = kOpenPending;
    opened_ = false;
    state_ = kWaiting;
    events.reset(kOpenedEvent);
    events.set(kGoEvent);
    start();
    events.waitAny(kOpenedEvent, kOpenWaitMs);
    int answer = kOpenPending;
    // A device still opening goes on in the background: it reports its opening, or its failure, later.
    if (openAnswer_.compare_exchange_strong(answer, kOpenAwaited)) return true;
    if (answer == kOpenFailed) {
        stop();
        sink_ = target_ = AudioSinkPtr();
        state_ = kIdle;
        return false;
    }
    announceWaiting();
    return true;
}

void Recorder::announceWaiting() {
    listener_->onWaiting(context_);
    listener_->onRecordPosition(lastLoudMs_, context_);
}

void Recorder::clearPending() {
    limitReached_ = levelsPending_ = stateChanged_ = writeFailed_ = false;
    deviceLost_ = openedLate_ = openFailedLate_ = false;
}

void Recorder::stopRecording() {
    if (state() == kIdle) return;
    stop();
    const int32_t keepMs = lastLoudMs_ + kStopTailMs;
    if (framesToMs(sink_->framesWritten, sink_->sampleRate) > keepMs)
        sink_->truncate(msToFrames(keepMs, sink_->sampleRate));
    sink_ = target_ = AudioSinkPtr();
    lastLoudMs_ = 0;
    state_ = kIdle;
    clearPending();
    listener_->onRecordStopped(context_);
}

bool Recorder::tryFormat(int channels, int32_t rate, bool mapped, int& result) {
    const AudioFormat format = AudioFormat::pcm(static_cast<uint32_t>(rate), static_cast<uint16_t>(channels), 16);
    WaveOpenRequest request{deviceIndex_, format, mapped, [this] { events.set(kDeviceEvent); }};
    result = openWaveIn(request, device_);
    if (result != kWaveOk) return false;
    format_ = format;
    return true;
}

// Opens the device in the sink's format, else in the first of the fall-back formats it accepts, with the
// sink adapted to what the device delivers; then queues the 32 empty buffers.
bool Recorder::openCapture() {
    const int channels = sink_->channels;
    const int32_t rate = sink_->sampleRate;
    int result = kWaveOk;
    bool opened = tryFormat(channels, rate, false, result) || tryFormat(channels, rate, true, result);
    if (!opened && (result != kWaveBadFormat || channels == 0)) return false;
    for (int n = channels; n >= 1 && !opened; --n) {
        opened = n != channels && tryFormat(n, rate, true, result);
        for (const int32_t fallback : kFallbackRates)
            if (!opened) opened = tryFormat(n, fallback, true, result);
    }
    if (!opened) return false;
    if (static_cast<int32_t>(format_.samplesPerSec) != rate || format_.channels != channels)
        convertSink(sink_, static_cast<int32_t>(format_.samplesPerSec), format_.channels);
    channels_ = format_.channels;
    framesPerBuffer_ = recorderFramesPerBuffer(static_cast<int32_t>(format_.samplesPerSec));
    const size_t samples = static_cast<size_t>(framesPerBuffer_) * channels_;
    pcm_.assign(samples * kRecorderBuffers, 0);
    for (int h = 0; h < kRecorderBuffers; ++h) {
        headers_[h].data = reinterpret_cast<uint8_t*>(pcm_.data() + samples * h);
        headers_[h].bufferLength = static_cast<uint32_t>(samples * 2);
        headers_[h].flags = 0;
        device_->addBuffer(headers_[h]);
    }
    expected_ = 0;
    return true;
}

void Recorder::closeCapture() {
    device_.reset();
    pcm_ = {};
    block_ = {};
    saved_ = {};
}

// Tells startRecording how the open went, or, once it has stopped waiting, the owner's thread.
void Recorder::answerOpen(bool opened) {
    if (opened) opened_ = true;
    int answer = kOpenPending;
    if (openAnswer_.compare_exchange_strong(answer, opened ? kOpenSucceeded : kOpenFailed)) return;
    (opened ? openedLate_ : openFailedLate_) = true;
    relay_.post();
}

// The capture thread.
void Recorder::run() {
    const bool opened = openCapture();
    if (!opened) closeCapture();
    answerOpen(opened);
    events.set(kOpenedEvent);
    if (!opened) return;
    const size_t samples = static_cast<size_t>(framesPerBuffer_) * channels_;
    block_.assign(samples, 0);
    saved_.assign(samples, 0);
    haveSaved_ = false;
    events.waitAny(kGoEvent | kStopEvent, INT_MAX);
    setCurrentThreadPriority(ThreadPriority::Highest);
    device_->start();
    while (nextBlock()) processBlock();
    device_->reset();
    if (state() == kRecording) drain();
    closeCapture();
    if (deviceLost_) relay_.post();
}

// Takes the next filled buffer into block_ and queues it again; false on a stop request, a write failure,
// a failed device or 25 s without data. A buffer that a failed device returned holds only what it captured
// before it failed: that much is taken, and nothing after it.
bool Recorder::nextBlock() {
    for (;;) {
        events.reset(kDeviceEvent);
        if (stopRequested() || writeFailed_) return false;
        WaveHeader& header = headers_[expected_];
        const bool failed = device_->failed();
        if (header.done()) {
            const int16_t* in = reinterpret_cast<const int16_t*>(header.data);
            const size_t count = std::min<size_t>(header.bytesRecorded / 2, block_.size());
            if (failed && count == 0) {
                deviceLost_ = true;
                return false;
            }
            // A short buffer from a working device is filled up with silence, to keep the block's length.
            const size_t taken = failed ? count : block_.size();
            for (size_t i = 0; i < taken; ++i) block_[i] = i < count ? fromS16(in[i]) : 0;
            blockFrames_ = static_cast<int32_t>(taken / static_cast<size_t>(channels_));
            header.clearDone();
            if (!failed) device_->addBuffer(header);
            expected_ = (expected_ + 1) % kRecorderBuffers;
            return true;
        }
        if (failed) {
            deviceLost_ = true;
            return false;
        }
        if (events.waitAny(kStopEvent | kDeviceEvent, kNoDataMs) == 0) return false;
    }
}

int Recorder::loudness(int frames) {
    Levels levels;
    measureLevels(peakLevel, block_.data(), frames, channels_, levels);
    return loudnessOf(levels);
}

void Recorder::writeBlock(const int32_t* samples, int frames) {
    const int32_t before = target_->framesWritten;
    sink_->write(samples, frames);
    if (!cannotWrite(target_->status)) return;
    // The write that failed reached the store only in part: the take ends with the write before it.
    target_->truncate(before);
    writeFailed_ = true;
}

void Recorder::processBlock() {
    Levels levels;
    measureLevels(peakLevel, block_.data(), blockFrames_, channels_, levels);
    levels_.store(levels);
    const int v = loudnessOf(levels);
    if (state() != kWaiting) {
        writeBlock(block_.data(), blockFrames_);
        const int32_t nowMs = framesToMs(sink_->framesWritten, sink_->sampleRate);
        if (v < quietThreshold_ && nowMs - lastLoudMs_ > silenceMs_) {
            sink_->truncate(msToFrames(lastLoudMs_ + kSilenceTailMs, sink_->sampleRate));
            state_ = kWaiting;
            saved_ = block_;
            haveSaved_ = true;
            stateChanged_ = true;
        } else if (v >= quietThreshold_) {
            lastLoudMs_ = nowMs;
        }
        if (limitMs_ > 0 && nowMs > limitMs_) limitReached_ = true;
    } else if (v < threshold_) {
        saved_ = block_;
        haveSaved_ = true;
    } else {
        const int half = framesPerBuffer_ / 2;
        if (loudness(std::min(half, blockFrames_)) >= threshold_ && haveSaved_)
            writeBlock(saved_.data() + static_cast<size_t>(half) * channels_, framesPerBuffer_ - half);
        writeBlock(block_.data(), blockFrames_);
        state_ = kRecording;
        stateChanged_ = true;
    }
    levelsPending_ = true;
    relay_.post();
}

// After the reset: writes what the device still returned, up to the first empty buffer.
void Recorder::drain() {
    while (!writeFailed_) {
        WaveHeader& header = headers_[expected_];
        const int frames = static_cast<int>(header.bytesRecorded / 2 / static_cast<uint32_t>(channels_));
        if (!header.done() || frames == 0) return;
        const int16_t* in = reinterpret_cast<const int16_t*>(header.data);
        for (int i = 0; i < frames * channels_; ++i) block_[i] = fromS16(in[i]);
        header.clearDone();
        expected_ = (expected_ + 1) % kRecorderBuffers;
        writeBlock(block_.data(), frames);
    }
}

void Recorder::onNotify() {
    if (state() == kIdle) return;
    if (openedLate_.exchange(false)) announceWaiting();
    if (limitReached_) {
        stopRecording();
        return;
    }
    if (levelsPending_.exchange(false)) {
        listener_->onRecordPosition(lastLoudMs_, context_);
        listener_->onRecordLevels(levels_.load(), context_);
    }
    if (stateChanged_.exchange(false)) {
        if (state() == kWaiting)
            listener_->onWaiting(context_);
        else
            listener_->onRecording(context_);
    }
    // Each ends the recording, after the news of the blocks before it; the listener hears why after
    // onRecordStopped.
    const std::pair<std::atomic<bool>*, void (RecorderListener::*)(int)> endings[] = {
        {&writeFailed_, &RecorderListener::onRecordWriteFailed},
        {&openFailedLate_, &RecorderListener::onRecordOpenFailed},
        {&deviceLost_, &RecorderListener::onRecordDeviceLost}};
    for (const auto& [flag, tell] : endings) {
        if (!*flag) continue;
        stopRecording();
        (listener_->*tell)(context_);
        return;
    }
}

}  // namespace sondel
