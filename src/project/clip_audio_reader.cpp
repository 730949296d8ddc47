// Reads a clip's audio segment by segment straight from the store files into the caller's buffer.
#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "audio/sample_math.h"
#include "project/clip_store.h"

namespace sondel {

static_assert(std::endian::native == std::endian::little, "store files hold little-endian samples");

namespace {

class ClipAudioReader final : public AudioSource {
public:
    explicit ClipAudioReader(const ClipAudio& audio)
        : AudioSource(audio.sampleRate, audio.channels, kMixPeakBound),
          segments_(audio.segments),
          length_(audio.totalFrames()) {}
    ~ClipAudioReader() override { closeFile(); }

    void read(int32_t* buffer, int frames) override {
        int done = 0;
        if (position_ < 0) {
            const int lead = static_cast<int>(std::min<int64_t>(frames, -static_cast<int64_t>(position_)));
            zero(buffer, lead);
            done = lead;
            position_ += lead;
        }
        while (done < frames && segment_ < segments_.size())
            done += readFromSegment(buffer + done * channels, frames - done);
        zero(buffer + done * channels, frames - done);
        position_ = saturate32(int64_t{position_} + (frames - done));  // reads past the last frame a stream counts
    }

    int position() override { return position_; }
    int length() override { return length_; }

    // A seek within the store file already open moves in it; any other closes it and opens the one needed.
    void seek(int frame) override {
        const int32_t openId = file_ ? segments_[segment_].storeId() : kSilenceSegment;
        position_ = frame;
        segment_ = 0;
        offset_ = 0;
        int32_t before = 0;
        while (frame > 0 && segment_ < segments_.size() && frame - before >= segments_[segment_].frames) {
            before += segments_[segment_].frames;
            ++segment_;
        }
        if (frame <= 0 || segment_ == segments_.size()) return closeFile();
        offset_ = frame - before;
        if (openId != kSilenceSegment && segments_[segment_].storeId() == openId) return moveInFile();
        closeFile();
        openSegmentFile();
    }

private:
    void zero(int32_t* buffer, int frames) const {
        if (frames > 0) std::memset(buffer, 0, sizeof(int32_t) * static_cast<size_t>(frames) * channels);
    }

    void closeFile() {
        if (file_) std::fclose(file_);
        file_ = nullptr;
    }

    void openSegmentFile() {
        const AudioSegment& s = segments_[segment_];
        if (s.isSilence()) return;
        file_ = std::fopen(audioFilePath(s.storeId()).c_str(), "rb");
        // Callers read blocks of many kilobytes: each goes straight into their buffer as one read.
        if (file_) std::setvbuf(file_, nullptr, _IONBF, 0);
        moveInFile();
    }

    void moveInFile() {
        const long byte = static_cast<long>(segments_[segment_].startFrame + offset_) * channels * 4;
        if (file_ && std::fseek(file_, byte, SEEK_SET) != 0) closeFile();
    }

    // Serves up to frames frames from the current segment; returns how many it delivered.
    int readFromSegment(int32_t* out, int frames) {
        const AudioSegment& s = segments_[segment_];
        if (offset_ == 0 && !file_) openSegmentFile();
        const int take = static_cast<int>(std::clamp<int64_t>(s.frames - offset_, 0, frames));
        const size_t samples = static_cast<size_t>(take) * channels;
        size_t got = file_ ? std::fread(out, sizeof(int32_t), samples, file_) : 0;
        std::memset(out + got, 0, (samples - got) * sizeof(int32_t));
        if (s.gain != kUnityGain) applyGain(out, samples, s.gain);
        offset_ += take;
        position_ += take;
        if (offset_ >= s.frames) {
            closeFile();
            ++segment_;
            offset_ = 0;
        }
        return take;
    }

    static void applyGain(int32_t* samples, size_t count, int32_t gain) {
        const int64_t g = gain >> 15;
        for (size_t i = 0; i < count; ++i) samples[i] = static_cast<int32_t>((samples[i] * g) >> 9);
    }

    std::vector<AudioSegment> segments_;
    int32_t length_;
    int32_t position_ = 0;
    size_t segment_ = 0;
    int32_t offset_ = 0;  // frames into the current segment
    std::FILE* file_ = nullptr;
};

}  // namespace

AudioSourcePtr openClipAudioReader(const ClipAudio& audio) { return makeSource<ClipAudioReader>(audio); }

}  // namespace sondel
