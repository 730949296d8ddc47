#include "formats/codec_manager_writer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "audio/byte_order.h"
#include "audio/sample_math.h"
#include "formats/codec_manager.h"
#include "formats/file_sink.h"
#include "formats/frame_file_writer.h"
#include "formats/output_file.h"
#include "formats/wav_reader.h"

namespace sondel {

namespace {

constexpr int kPcm16Bytes = 2;

int channelsOf(const WaveFormat& f) { return std::max<int>(f.format.channels, 1); }

class CodecManagerWavWriter final : public FileSink {
public:
    CodecManagerWavWriter(const std::string& path, const WaveFormat& format)
        : FileSink(channelsOf(format), static_cast<int32_t>(format.format.samplesPerSec)),
          record_(format.toBytes()),
          frameBytes_(static_cast<size_t>(channels) * kPcm16Bytes),
          stream_(encoderFor(format, channels)) {
        if (!stream_ || !file_.open(path, false)) {
            fail();
            return;
        }
        input_.resize(kBlockFrames * frameBytes_);
        output_.resize(stream_->outputBytesFor(input_.size()));
        writeHeader(false);
        if (!file_.good()) fail();
    }

    ~CodecManagerWavWriter() override { finish(); }

    void write(const int32_t* buffer, int frames) override {
        if (!admitFrames(frames)) return;
        for (int done = 0; done < frames && !failed();) {
            const int room = static_cast<int>((input_.size() - inputFill_) / frameBytes_);
            const int take = std::min(room, frames - done);
            uint8_t* pcm = input_.data() + inputFill_;
            const int32_t* from = buffer + static_cast<std::ptrdiff_t>(done) * channels;
            for (int i = 0; i < take * channels; ++i)
                putLe16(pcm + i * kPcm16Bytes, static_cast<uint16_t>(toS16(from[i])));
            inputFill_ += static_cast<size_t>(take) * frameBytes_;
            done += take;
            if (convertAndWrite(false) == 0 && inputFill_ == input_.size()) break;  // the codec is stuck
        }
        framesWritten += frames;
    }

private:
    static std::unique_ptr<CodecStream> encoderFor(const WaveFormat& format, int channelCount) {
        WaveFormat pcmSide = format;
        pcmSide.format.channels = static_cast<uint16_t>(channelCount);
        return openCodecEncoder(pcmSide);
    }

    bool completeFile() override {
        convertAndWrite(true);
        if (!failed() && file_.seek(0)) writeHeader(true);
        return !failed() && file_.close();
    }

    void abandonFile() override { file_.discard(); }

    // Converts what the input block holds, writing every encoded byte; returns the input bytes consumed.
    size_t convertAndWrite(bool end) {
        size_t consumed = 0;
        CodecConversion r;
        do {
            r = stream_->convert(input_.data(), inputFill_, output_.data(), output_.size(), end);
            r.consumed = std::min(r.consumed, inputFill_);
            encodedBytes_ += static_cast<int64_t>(r.produced);
            if (encodedBytes_ > maxDataBytes() || !file_.write(output_.data(), r.produced)) fail();
            std::memmove(input_.data(), input_.data() + r.consumed, inputFill_ - r.consumed);
            inputFill_ -= r.consumed;
            consumed += r.consumed;
        } while (r.produced == output_.size() && !failed());
        return consumed;
    }

    // RIFF, the "fmt " chunk holding the chosen record, and the "data" chunk header.
    void writeHeader(bool final) {
        const size_t recordBytes = record_.size();
        std::vector<uint8_t> h(recordBytes + 28);
        std::memcpy(h.data(), "RIFF", 4);
        putLe32(h.data() + 4,
                final ? sizeField(encodedBytes_ + static_cast<int64_t>(recordBytes) + 20) : kWavSizeUnknown);
        std::memcpy(h.data() + 8, "WAVEfmt ", 8);
        putLe32(h.data() + 16, static_cast<uint32_t>(recordBytes));
        std::copy(record_.begin(), record_.end(), h.begin() + 20);
        std::memcpy(h.data() + 20 + recordBytes, "data", 4);
        putLe32(h.data() + 24 + recordBytes, final ? sizeField(encodedBytes_) : kWavSizeUnknown);
        file_.write(h.data(), h.size());
    }

    // The data size and the RIFF size (data + record + 20) stay below 0xFFFFFFFF.
    int64_t maxDataBytes() const { return int64_t{kWavSizeUnknown} - 1 - static_cast<int64_t>(record_.size()) - 20; }

    std::vector<uint8_t> record_;  // the chosen format with its extra bytes
    size_t frameBytes_;
    std::unique_ptr<CodecStream> stream_;
    OutputFile file_;
    std::vector<uint8_t> input_;
    std::vector<uint8_t> output_;
    size_t inputFill_ = 0;
    int64_t encodedBytes_ = 0;
};

}  // namespace

AudioSinkPtr createCodecManagerWavWriter(const std::string& path, const WaveFormat& format) {
    return makeSink<CodecManagerWavWriter>(path, format);
}

}  // namespace sondel
