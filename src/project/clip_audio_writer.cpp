// Writes new audio into a store file with its peak file, and hands the result to a ClipAudio when done.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "project/clip_store.h"

namespace sondel {

namespace {

class ClipAudioWriter final : public AudioSink {
public:
    ClipAudioWriter(ClipAudio& target, int32_t rate, int channelCount)
        : AudioSink(channelCount, rate), target_(target), id_(allocateStoreId()) {
        if (id_ >= 0) {
            audio_ = openUnbuffered(audioFilePath(id_));
            peaks_ = openUnbuffered(peakFilePath(id_));
        }
        if (!audio_ || !peaks_)
            status |= kSinkCannotWrite;  // no id or no file: writes are lost and the segment is silence
        high_.assign(channels, 0);
        low_.assign(channels, 0);
    }

    // Every write has reached the files already; a file that does not close cleanly cannot be trusted,
    // so the target then gets no audio rather than audio with holes.
    ~ClipAudioWriter() override {
        const bool audioClosed = closeFile(audio_);
        const bool peaksClosed = closeFile(peaks_);
        target_.segments.clear();
        if (audioClosed && peaksClosed) target_.segments.emplace_back(id_, framesWritten, kUnityGain, 0);
        target_.sampleRate = sampleRate;
        target_.channels = channels;
        releaseReference(id_);
    }

    void write(const int32_t* buffer, int frames) override {
        if (frames <= 0) return;
        store(audio_, buffer, sizeof(int32_t) * static_cast<size_t>(frames) * channels);
        for (int done = 0; done < frames;) {
            const int run = std::min(frames - done, kPeakBlockFrames - blockFrames_);
            accumulatePeaks(buffer + static_cast<ptrdiff_t>(done) * channels, run);
            done += run;
            blockFrames_ += run;
            if (blockFrames_ == kPeakBlockFrames) finishPeakBlock();
        }
        framesWritten += frames;
        storePeaks();
    }

    void truncate(int frames) override {
        frames = std::max(frames, 0);
        if (frames > framesWritten) return;
        if (peaks_) std::fseek(peaks_, static_cast<long>(frames / kPeakBlockFrames) * channels * 2, SEEK_SET);
        std::fill(high_.begin(), high_.end(), 0);
        std::fill(low_.begin(), low_.end(), 0);
        blockFrames_ = frames % kPeakBlockFrames;
        accumulateKeptFrames(frames);
        framesWritten = frames;
        storePeaks();
    }

private:
    // The block's frames before the cut stay in the file and in its record: they are read back into the
    // accumulators, and the audio file is left at the cut.
    void accumulateKeptFrames(int frames) {
        if (!audio_) return;
        std::vector<int32_t> kept(static_cast<size_t>(blockFrames_) * channels);
        const long blockStart = static_cast<long>(frames - blockFrames_) * channels * 4;
        if (!kept.empty() && std::fseek(audio_, blockStart, SEEK_SET) == 0 &&
            std::fread(kept.data(), sizeof(int32_t), kept.size(), audio_) == kept.size())
            accumulatePeaks(kept.data(), blockFrames_);
        if (std::fseek(audio_, static_cast<long>(frames) * channels * 4, SEEK_SET) != 0) status |= kSinkCannotWrite;
    }

    // Feeds the running maximum and minimum of each channel with frames frames of one peak block.
    void accumulatePeaks(const int32_t* samples, int frames) {
        if (channels <= 2)
            return accumulateInterleaved(samples, frames * channels, channels, high_.data(), low_.data());
        for (int c = 0; c < channels; ++c)
            for (int f = 0; f < frames; ++f) {
                high_[c] = std::max(high_[c], samples[f * channels + c]);
                low_[c] = std::min(low_[c], samples[f * channels + c]);
            }
    }

    // One or two interleaved channels: the running extremes of even and odd samples in plain locals,
    // kept by conditionals, so the loop vectorises; odd samples belong to channel 1 % channels.
    [[gnu::target_clones("avx2", "default")]] static void accumulateInterleaved(const int32_t* samples, int count,
                                                                                int channels, int32_t* high,
                                                                                int32_t* low) {
        int32_t evenHigh = 0, evenLow = 0, oddHigh = 0, oddLow = 0;
        int i = 0;
        for (; i + 2 <= count; i += 2) {
            const int32_t even = samples[i], odd = samples[i + 1];
            evenHigh = even > evenHigh ? even : evenHigh;
            evenLow = even < evenLow ? even : evenLow;
            oddHigh = odd > oddHigh ? odd : oddHigh;
            oddLow = odd < oddLow ? odd : oddLow;
        }
        if (i < count) {
            evenHigh = std::max(evenHigh, samples[i]);
            evenLow = std::min(evenLow, samples[i]);
        }
        const int odd = 1 % channels;
        high[0] = std::max(high[0], evenHigh);
        low[0] = std::min(low[0], evenLow);
        high[odd] = std::max(high[odd], oddHigh);
        low[odd] = std::min(low[odd], oddLow);
    }

    // Appends the peak record of the current block to the pending records and restarts the block.
    void finishPeakBlock() {
        appendPeakRecord();
        std::fill(high_.begin(), high_.end(), 0);
        std::fill(low_.begin(), low_.end(), 0);
        blockFrames_ = 0;
    }

    void appendPeakRecord() {
        for (int c = 0; c < channels; ++c) {
            pending_.push_back(saturatedPeak(high_[c]));
            pending_.push_back(saturatedPeak(-static_cast<int64_t>(low_[c])));
        }
    }

    // Writes the finished records and the record of the block so far; the write position stays before
    // the latter, which the next write replaces. So the files are complete after every write.
    void storePeaks() {
        const size_t finished = pending_.size();
        if (blockFrames_ > 0) appendPeakRecord();
        store(peaks_, pending_.data(), pending_.size());
        if (!cannotWrite(status) && pending_.size() > finished &&
            std::fseek(peaks_, -static_cast<long>(pending_.size() - finished), SEEK_CUR) != 0)
            status |= 1;
        pending_.clear();
    }

    // One checked write; after the first failure nothing more is written and the sink reports it.
    void store(std::FILE* file, const void* data, size_t bytes) {
        if (cannotWrite(status) || bytes == 0) return;
        if (std::fwrite(data, 1, bytes, file) != bytes) status |= 1;
    }

    // Files without a buffer of their own: a write that fails says so at once.
    static std::FILE* openUnbuffered(const std::string& path) {
        std::FILE* file = std::fopen(path.c_str(), "w+b");
        if (file) std::setvbuf(file, nullptr, _IONBF, 0);
        return file;
    }

    static bool closeFile(std::FILE* file) { return !file || std::fclose(file) == 0; }

    static uint8_t saturatedPeak(int64_t magnitude) {
        return static_cast<uint8_t>(std::min<int64_t>(magnitude >> 11, 255));
    }

    ClipAudio& target_;
    int32_t id_;
    std::FILE* audio_ = nullptr;
    std::FILE* peaks_ = nullptr;
    std::vector<int32_t> high_, low_;
    std::vector<uint8_t> pending_;  // peak records not yet written
    int blockFrames_ = 0;
};

}  // namespace

AudioSinkPtr createClipAudioWriter(ClipAudio& target, int32_t sampleRate, int channels) {
    return makeSink<ClipAudioWriter>(target, sampleRate, channels);
}

}  // namespace sondel
