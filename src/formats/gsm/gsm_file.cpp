#include "formats/gsm/gsm_file.h"

#include <algorithm>
#include <cstdio>

#include "audio/byte_order.h"
#include "formats/file_io.h"
#include "formats/gsm/gsm_reader.h"
#include "formats/gsm/gsm_writer.h"

namespace sondel {
namespace {

constexpr int32_t kFrameFileRate = 8000;
constexpr uint32_t kUnfinishedSize = 0xFFFFFFFF;

// The 48-byte header: RIFF, a "fmt " chunk of 20 bytes for format 49 and the "data" chunk header.
void writeGsmWavHeader(OutputFile& file, int32_t sampleRate, uint32_t dataBytes, bool final) {
    uint8_t h[kGsmWavHeaderBytes] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    putLe32(h + 4, final ? dataBytes + 40 : kUnfinishedSize);
    putLe32(h + 16, 20);
    putLe16(h + 20, kFormatGsm610);
    putLe16(h + 22, 1);
    putLe32(h + 24, static_cast<uint32_t>(sampleRate));
    putLe32(h + 28, static_cast<uint32_t>(int64_t{sampleRate} * kGsmWavBlockBytes / kGsmWavBlockSamples));
    putLe16(h + 32, kGsmWavBlockBytes);
    putLe16(h + 34, 0);
    putLe16(h + 36, 2);
    putLe16(h + 38, kGsmWavBlockSamples);
    std::copy_n("data", 4, h + 40);
    putLe32(h + 44, final ? dataBytes : kUnfinishedSize);
    file.write(h, sizeof h);
}

}  // namespace

AudioSourcePtr openGsmFile(const std::string& path) {
    FilePtr file = openForReading(path);
    if (!file) return failedSource(kStatusCannotOpen);
    const int64_t blocks = openFileSize(file.get()) / gsm::kFrameBytes;
    return makeSource<gsm::Reader>(std::move(file), gsm::kFrameFileLayout, kFrameFileRate, 0, blocks);
}

AudioSinkPtr createGsmWriter(const std::string& path) {
    return makeSink<gsm::Writer>(path, gsm::kFrameFileLayout, kFrameFileRate, nullptr);
}

AudioSourcePtr openGsmWavReader(const std::string& path, int32_t sampleRate, int64_t dataStart, int64_t dataBytes) {
    FilePtr file = openForReading(path);
    if (!file) return failedSource(kStatusCannotOpen);
    dataStart = std::max<int64_t>(dataStart, 0);
    dataBytes = bytesHeldFrom(file.get(), dataStart, dataBytes);
    return makeSource<gsm::Reader>(std::move(file), gsm::kWavLayout, sampleRate, dataStart,
                                   dataBytes / kGsmWavBlockBytes);
}

AudioSinkPtr createGsmWavWriter(const std::string& path, int32_t sampleRate) {
    return makeSink<gsm::Writer>(path, gsm::kWavLayout, sampleRate, writeGsmWavHeader);
}

}  // namespace sondel
