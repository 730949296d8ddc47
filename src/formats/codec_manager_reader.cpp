#include "formats/codec_manager_reader.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "audio/byte_order.h"
#include "audio/sample_math.h"
#include "formats/codec_manager.h"
#include "formats/frame_file_reader.h"
#include "formats/reader_status.h"

namespace sondel {

namespace {

constexpr int kPcm16Bytes = 2;

int clampToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

class CodecManagerWavReader final : public AudioSource {
public:
    CodecManagerWavReader(FilePtr file, const WavLayout& layout, int64_t dataBytes, std::unique_ptr<CodecStream> stream)
        : AudioSource(static_cast<int32_t>(layout.format.format.samplesPerSec), layout.format.format.channels,
                      kPcmPeakBound),
          file_(std::move(file)),
          format_(layout.format.format),
          dataStart_(layout.dataStart),
          dataBytes_(dataBytes),
          frameBytes_(static_cast<size_t>(channels) * kPcm16Bytes),
          stream_(std::move(stream)),
          output_(kBlockFrames * frameBytes_),
          input_(stream_->inputBytesFor(output_.size())),
          discard_(static_cast<size_t>(kBlockFrames) * channels) {}

    void read(int32_t* buffer, int frames) override {
        for (int done = 0; done < frames; done += kBlockFrames) {
            const int n = std::min(kBlockFrames, frames - done);
            readBlock(buffer + static_cast<std::ptrdiff_t>(done) * channels, n);
        }
    }

    int position() override { return position_; }

    // Before the end is met: the frames still to come estimated through the byte rate, but at least one
    // frame beyond the position, since the codec may hold data that no byte count shows; whoever reads up
    // to the length thus reads on until the end is found.
    int length() override {
        if (ended_) return endLength_;
        if (dataBytes_ == 0) return 0;  // nothing to decode: no frame, not one silent frame
        const int64_t waiting = dataBytes_ - fileOffset_ + static_cast<int64_t>(inputFill_);
        const int64_t held = static_cast<int64_t>(outputFill_ - outputFrom_) / static_cast<int64_t>(frameBytes_);
        const int64_t from = std::max(position_, 0);
        return clampToInt(std::max(from + framesOfBytes(waiting) + held, from + 1));
    }

    // Restarts the conversion a little before the byte offset that the byte rate gives for the frame and
    // decodes forward to it.
    void seek(int frame) override {
        stream_->restart();
        inputFill_ = outputFill_ = outputFrom_ = 0;
        ended_ = false;
        if (frame <= 0) {
            moveFileTo(0);
            position_ = frame;
            return;
        }
        int64_t offset = bytesOfFrames(frame);
        if (offset > dataBytes_) {
            moveFileTo(dataBytes_);
            endAt(clampToInt(framesOfBytes(dataBytes_)));
            position_ = frame;
            return;
        }
        const int64_t align = std::max<int64_t>(format_.blockAlign, 1);
        offset = std::max<int64_t>(0, offset - (format_.blockAlign > 127 ? 2 * format_.blockAlign : 256));
        offset -= offset % align;
        moveFileTo(offset);
        position_ = clampToInt(framesOfBytes(offset));
        while (position_ < frame && !ended_) read(discard_.data(), std::min(kBlockFrames, frame - position_));
        position_ = frame;
    }

private:
    void readBlock(int32_t* buffer, int frames) {
        const int start = position_;
        position_ = clampToInt(static_cast<int64_t>(start) + frames);
        int done = start < 0 ? static_cast<int>(std::min<int64_t>(frames, -static_cast<int64_t>(start))) : 0;
        std::fill(buffer, buffer + static_cast<std::ptrdiff_t>(done) * channels, 0);
        while (done < frames && !ended_) {
            if (outputFrom_ == outputFill_ && !refill()) {
                endAt(clampToInt(static_cast<int64_t>(start) + done));
                break;
            }
            const int take =
                static_cast<int>(std::min<size_t>(frames - done, (outputFill_ - outputFrom_) / frameBytes_));
            const uint8_t* pcm = output_.data() + outputFrom_;
            int32_t* out = buffer + static_cast<std::ptrdiff_t>(done) * channels;
            for (int i = 0; i < take * channels; ++i)
                out[i] = fromS16(static_cast<int16_t>(le16(pcm + i * kPcm16Bytes)));
            outputFrom_ += static_cast<size_t>(take) * frameBytes_;
            done += take;
        }
        std::fill(buffer + static_cast<std::ptrdiff_t>(done) * channels,
                  buffer + static_cast<std::ptrdiff_t>(frames) * channels, 0);
    }

    // Decodes the next output block; false when the data is exhausted.
    bool refill() {
        for (;;) {
            topUpInput();
            if (convert(false)) return true;
            if (lastConsumed_ > 0) continue;
            return convert(true);
        }
    }

    bool convert(bool end) {
        const CodecConversion r = stream_->convert(input_.data(), inputFill_, output_.data(), output_.size(), end);
        lastConsumed_ = std::min(r.consumed, inputFill_);
        std::memmove(input_.data(), input_.data() + lastConsumed_, inputFill_ - lastConsumed_);
        inputFill_ -= lastConsumed_;
        outputFrom_ = 0;
        outputFill_ = r.produced / frameBytes_ * frameBytes_;
        return outputFill_ > 0;
    }

    // Appends file data behind the unconsumed input, never beyond the data chunk.
    void topUpInput() {
        const int64_t left = std::max<int64_t>(0, dataBytes_ - fileOffset_);
        const size_t want =
            static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(input_.size() - inputFill_), left));
        const size_t got = want > 0 ? std::fread(input_.data() + inputFill_, 1, want, file_.get()) : 0;
        inputFill_ += got;
        fileOffset_ += static_cast<int64_t>(got);
        if (got < want) fileOffset_ = dataBytes_;  // the file ends before its data chunk does
    }

    void moveFileTo(int64_t offset) {
        fileOffset_ = offset;
        seekTo(file_.get(), dataStart_ + offset);
    }

    void endAt(int frames) {
        ended_ = true;
        endLength_ = std::max(frames, 0);
    }

    int64_t framesOfBytes(int64_t bytes) const {
        const int64_t avg = format_.avgBytesPerSec, rate = format_.samplesPerSec;
        return bytes / avg * rate + (bytes % avg) * rate / avg;
    }

    int64_t bytesOfFrames(int64_t frames) const {
        const int64_t avg = format_.avgBytesPerSec, rate = format_.samplesPerSec;
        return frames / rate * avg + (frames % rate) * avg / rate;
    }

    FilePtr file_;
    AudioFormat format_;
    int64_t dataStart_;
    int64_t dataBytes_;
    size_t frameBytes_;
    std::unique_ptr<CodecStream> stream_;
    std::vector<uint8_t> output_;
    std::vector<uint8_t> input_;
    std::vector<int32_t> discard_;
    size_t inputFill_ = 0;
    size_t outputFill_ = 0;
    size_t outputFrom_ = 0;
    size_t lastConsumed_ = 0;
    int64_t fileOffset_ = 0;  // data bytes read so far
    int position_ = 0;
    bool ended_ = false;
    int endLength_ = 0;
};

}  // namespace

AudioSourcePtr openCodecManagerWavReader(FilePtr file, const WavLayout& layout) {
    if (layout.format.format.avgBytesPerSec == 0) return failedSource(kStatusUnsupportedEncoding);
    std::unique_ptr<CodecStream> stream = openCodecDecoder(layout.format);
    if (!stream) return failedSource(kStatusUnsupportedEncoding);
    return makeSource<CodecManagerWavReader>(std::move(file), layout, wavDataBytes(layout, file.get()),
                                             std::move(stream));
}

}  // namespace sondel
