// Resamples a canonical 16-bit PCM WAV file to another rate through the limiter, as a mixdown to 16 bits
// would, and writes a 16-bit WAV file: the Sondel side of `bench/compare resample`.
//
//   resample IN.wav OUT.wav RATE

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "audio/audio_source.h"
#include "audio/byte_order.h"
#include "audio/convert_stream.h"
#include "audio/peak_limiter.h"
#include "audio/sample_math.h"

namespace {

using namespace sondel;

constexpr int kHeaderBytes = 44;

struct WavHeader {
    int channels = 0;
    int32_t rate = 0;
    int frames = 0;
};

// Only the canonical layout: RIFF, WAVE, a 16-byte "fmt " chunk of 16-bit PCM, then "data".
bool parseHeader(const uint8_t* h, WavHeader& out) {
    if (std::memcmp(h, "RIFF", 4) || std::memcmp(h + 8, "WAVEfmt ", 8) || le32(h + 16) != 16 || le16(h + 20) != 1 ||
        le16(h + 34) != 16 || std::memcmp(h + 36, "data", 4))
        return false;
    out.channels = le16(h + 22);
    out.rate = static_cast<int32_t>(le32(h + 24));
    out.frames = static_cast<int>(le32(h + 40) / (2u * out.channels));
    return out.channels > 0 && out.rate > 0;
}

void putHeader(uint8_t* h, int channels, int32_t rate, int frames) {
    const uint32_t data = static_cast<uint32_t>(frames) * channels * 2;
    std::memcpy(h, "RIFF", 4);
    putLe32(h + 4, 36 + data);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    putLe32(h + 16, 16);
    putLe16(h + 20, 1);
    putLe16(h + 22, static_cast<uint16_t>(channels));
    putLe32(h + 24, static_cast<uint32_t>(rate));
    putLe32(h + 28, static_cast<uint32_t>(rate) * channels * 2);
    putLe16(h + 32, static_cast<uint16_t>(channels * 2));
    putLe16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    putLe32(h + 40, data);
}

// The 16-bit frames of an open WAV file, read sequentially (the chain never seeks here).
class WavSource final : public AudioSource {
public:
    WavSource(std::FILE* file, const WavHeader& h)
        : AudioSource(h.rate, h.channels, kFullScale16),
          file_(file),
          frames_(h.frames),
          raw_(2u * kBlockFrames * h.channels) {}
    void read(int32_t* buffer, int frames) override {
        const ReadSplit split = splitRead(position_, frames, frames_);
        const size_t lead = static_cast<size_t>(split.leadingZeros) * channels;
        const size_t material = static_cast<size_t>(split.materialFrames) * channels;
        const size_t got = std::fread(raw_.data(), 2, material, file_);
        std::fill_n(buffer, lead, 0);
        for (size_t i = 0; i < got; ++i) buffer[lead + i] = fromS16(static_cast<int16_t>(le16(&raw_[2 * i])));
        std::fill(buffer + lead + got, buffer + static_cast<size_t>(frames) * channels, 0);
        position_ += frames;
    }
    int position() override { return position_; }
    int length() override { return frames_; }

private:
    std::FILE* file_;
    int frames_;
    int position_ = 0;
    std::vector<uint8_t> raw_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: resample IN.wav OUT.wav RATE\n");
        return 2;
    }
    std::FILE* in = std::fopen(argv[1], "rb");
    uint8_t header[kHeaderBytes];
    WavHeader h;
    if (!in || std::fread(header, 1, kHeaderBytes, in) != kHeaderBytes || !parseHeader(header, h)) {
        std::fprintf(stderr, "resample: %s is not a canonical 16-bit PCM WAV file\n", argv[1]);
        return 2;
    }
    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out) {
        std::fprintf(stderr, "resample: cannot create %s\n", argv[2]);
        return 2;
    }
    AudioSourcePtr chain = makeSource<WavSource>(in, h);
    convertStream(chain, std::atoi(argv[3]), h.channels);
    chain = PeakLimiter(kFullScale16).apply(chain);
    const int frames = chain->length();
    putHeader(header, chain->channels, chain->sampleRate, frames);
    std::fwrite(header, 1, kHeaderBytes, out);

    std::vector<int32_t> block(static_cast<size_t>(kBlockFrames) * chain->channels);
    std::vector<uint8_t> bytes(block.size() * 2);
    for (int done = 0; done < frames; done += kBlockFrames) {
        const int n = std::min(kBlockFrames, frames - done);
        const size_t samples = static_cast<size_t>(n) * chain->channels;
        chain->read(block.data(), n);
        for (size_t i = 0; i < samples; ++i) putLe16(&bytes[2 * i], static_cast<uint16_t>(toS16(block[i])));
        std::fwrite(bytes.data(), 2, samples, out);
    }
    std::fclose(out);
    std::fclose(in);
    return 0;
}
