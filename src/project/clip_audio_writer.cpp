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
            audio_ = std::fopen(audioFilePath(id_).c_str(), "w+b");
            // Blocks of up to 8192 frames go straight to the file.
            if (audio_) std::setvbuf(audio_, nullptr, _IONBF, 0);
            peaks_ = std::fopen(peakFilePath(id_).c_str(), "w+b");
        }
        if (!audio_) status |= kSinkCannotWrite;  // no id or no file: writes are lost and the segment is silence
        high_.assign(channels, 0);
        low_.assign(channels, 0);
        record_.resize(static_cast<size_t>(channels) * 2);
    }

    ~ClipAudioWriter() override {
        if (blockFrames_ > 0) writePeakRecord();
        target_.segments.clear();
        target_.segments.emplace_back(id_, framesWritten, kUnityGain, 0);
        target_.sampleRate = sampleRate;
        target_.channels = channels;
        if (audio_) std::fclose(audio_);
        if (peaks_) std::fclose(peaks_);
        releaseReference(id_);
    }

    void write(const int32_t* buffer, int frames) override {
        if (audio_) std::fwrite(buffer, sizeof(int32_t), static_cast<size_t>(frames) * channels, audio_);
        for (int done = 0; done < frames;) {
            const int run = std::min(frames - done, kPeakBlockFrames - blockFrames_);
            accumulatePeaks(buffer + static_cast<ptrdiff_t>(done) * channels, run);
            done += run;
            blockFrames_ += run;
            if (blockFrames_ == kPeakBlockFrames) writePeakRecord();
        }
        framesWritten += frames;
    }

    void truncate(int frames) override {
        frames = std::max(frames, 0);
        if (frames > framesWritten) return;
        if (audio_) std::fseek(audio_, static_cast<long>(frames) * channels * 4, SEEK_SET);
        if (peaks_) std::fseek(peaks_, static_cast<long>(frames / kPeakBlockFrames) * channels * 2, SEEK_SET);
        std::fill(high_.begin(), high_.end(), 0);
        std::fill(low_.begin(), low_.end(), 0);
        blockFrames_ = frames % kPeakBlockFrames;
        framesWritten = frames;
    }

private:
    // Feeds the running maximum and minimum of each channel with frames frames of one peak block.
    void accumulatePeaks(const int32_t* samples, int frames) {
        if (channels <= 2) return accumulateInterleaved(samples, frames * channels, channels, high_.data(), low_.data());
        for (int c = 0; c < channels; ++c)
            for (int f = 0; f < frames; ++f) {
                high_[c] = std::max(high_[c], samples[f * channels + c]);
                low_[c] = std::min(low_[c], samples[f * channels + c]);
            }
    }

    // One or two interleaved channels in lanes of kLanes contiguous samples, so the loop vectorises;
    // lane k belongs to channel k % channels.
    [[gnu::target_clones("avx2", "default")]] static void accumulateInterleaved(const int32_t* samples, int count,
                                                                               int channels, int32_t* high,
                                                                               int32_t* low) {
        constexpr int kLanes = 8;
        int32_t laneHigh[kLanes] = {}, laneLow[kLanes] = {};
        int i = 0;
        for (; i + kLanes <= count; i += kLanes)
            for (int k = 0; k < kLanes; ++k) {
                laneHigh[k] = std::max(laneHigh[k], samples[i + k]);
                laneLow[k] = std::min(laneLow[k], samples[i + k]);
            }
        for (int k = 0; i < count; ++i, ++k) {
            laneHigh[k] = std::max(laneHigh[k], samples[i]);
            laneLow[k] = std::min(laneLow[k], samples[i]);
        }
        for (int k = 0; k < kLanes; ++k) {
            high[k % channels] = std::max(high[k % channels], laneHigh[k]);
            low[k % channels] = std::min(low[k % channels], laneLow[k]);
        }
    }

    void writePeakRecord() {
        for (int c = 0; c < channels; ++c) {
            record_[2 * c] = saturatedPeak(high_[c]);
            record_[2 * c + 1] = saturatedPeak(-static_cast<int64_t>(low_[c]));
            high_[c] = low_[c] = 0;
        }
        if (peaks_) std::fwrite(record_.data(), 1, record_.size(), peaks_);
        blockFrames_ = 0;
    }

    static uint8_t saturatedPeak(int64_t magnitude) { return static_cast<uint8_t>(std::min<int64_t>(magnitude >> 11, 255)); }

    ClipAudio& target_;
    int32_t id_;
    std::FILE* audio_ = nullptr;
    std::FILE* peaks_ = nullptr;
    std::vector<int32_t> high_, low_;
    std::vector<uint8_t> record_;
    int blockFrames_ = 0;
};

}  // namespace

AudioSinkPtr createClipAudioWriter(ClipAudio& target, int32_t sampleRate, int channels) {
    return makeSink<ClipAudioWriter>(target, sampleRate, channels);
}

}  // namespace sondel
