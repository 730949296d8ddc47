#include "formats/wav_reader.h"

#include <algorithm>
#include <cstring>

#include "audio/byte_order.h"
#include "formats/frame_file_reader.h"

namespace sondel {

namespace {

constexpr uint32_t kMinFmtBytes = 16;
constexpr uint32_t kMaxFmtBytes = 8192;
constexpr uint32_t kMaxChannels = 255;
constexpr uint32_t kMaxRate = 196000;

struct ChunkHeader {
    char id[4];
    uint32_t size;
    bool is(const char* name) const { return std::memcmp(id, name, 4) == 0; }
};

bool readChunkHeader(std::FILE* file, ChunkHeader& header) {
    uint8_t bytes[8];
    if (!readFully(file, bytes, sizeof bytes)) return false;
    std::memcpy(header.id, bytes, 4);
    header.size = le32(bytes + 4);
    return true;
}

int64_t paddedSize(uint32_t size) { return static_cast<int64_t>(size) + (size & 1); }

// Passes over leading chunks until a RIFF chunk of form type WAVE has been read.
bool findWaveForm(std::FILE* file) {
    for (;;) {
        ChunkHeader header;
        char form[4];
        if (!readChunkHeader(file, header) || !readFully(file, form, 4)) return false;
        if (header.is("RIFF") && std::memcmp(form, "WAVE", 4) == 0) return true;
        const int64_t size = paddedSize(header.size);
        if (size <= 4) return false;
        if (!skipForward(file, size - 4)) return false;
    }
}

// Reads chunk headers up to the one named `name`, skipping the others; false at the end of the file or
// at a size that is negative as a signed number.
bool findChunk(std::FILE* file, const char* name, ChunkHeader& header) {
    for (;;) {
        if (!readChunkHeader(file, header)) return false;
        if (header.is(name)) return true;
        if (static_cast<int32_t>(header.size) < 0 || !skipForward(file, paddedSize(header.size))) return false;
    }
}

bool readFormatChunk(std::FILE* file, uint32_t size, WaveFormat& format) {
    if (size < kMinFmtBytes || size > kMaxFmtBytes) return false;
    uint8_t bytes[kMaxFmtBytes];
    if (!readFully(file, bytes, size)) return false;
    format = WaveFormat::fromBytes(bytes, size);
    return (size & 1) == 0 || skipForward(file, 1);
}

}  // namespace

bool validFrameShape(const AudioFormat& f) {
    return f.channels >= 1 && f.channels <= kMaxChannels && f.samplesPerSec >= 1 && f.samplesPerSec <= kMaxRate;
}

WavLayout walkWavChunks(std::FILE* file) {
    WavLayout layout;
    ChunkHeader header;
    if (!findWaveForm(file) || !findChunk(file, "fmt ", header) || !readFormatChunk(file, header.size, layout.format) ||
        !findChunk(file, "data", header) || !validFrameShape(layout.format.format)) {
        layout.status = kStatusInvalidFormat;
        return layout;
    }
    layout.dataStart = std::ftell(file);
    layout.dataBytes = header.size;
    return layout;
}

int64_t wavDataBytes(const WavLayout& layout, std::FILE* file) {
    return bytesHeldFrom(file, layout.dataStart, layout.dataBytes == kWavSizeUnknown ? -1 : layout.dataBytes);
}

AudioSourcePtr openPcmWavReader(FilePtr file, const std::string& path, const WavLayout& layout) {
    const AudioFormat& f = layout.format.format;
    if (f.bitsPerSample < 1 || f.bitsPerSample > kMaxPcmBits) return failedSource(kStatusInvalidFormat);
    const SampleCoding coding = f.bitsPerSample <= 8 ? SampleCoding::Unsigned8 : SampleCoding::Signed16Le;
    const int64_t bytesPerFrame = static_cast<int64_t>(bytesPerSample(coding)) * f.channels;
    const FrameLayout frames{path, layout.dataStart, wavDataBytes(layout, file.get()) / bytesPerFrame};
    return makeSource<FrameFileReader>(std::move(file), frames, coding, f.channels,
                                       static_cast<int32_t>(f.samplesPerSec), kPcmPeakBound);
}

}  // namespace sondel
