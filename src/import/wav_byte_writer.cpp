#include "import/wav_byte_writer.h"

#include <algorithm>

#include "audio/byte_order.h"

namespace sondel {

namespace {

// Both sizes stay below 0xFFFFFFFF, which readers take as a file whose writer did not finish.
constexpr uint64_t kMaxSizeField = 0xFFFFFFFEu;

}  // namespace

WavByteWriter::WavByteWriter(const std::string& path, const AudioFormat& format, const std::vector<uint8_t>& extra,
                             uint32_t provisionalRiffSize, uint32_t provisionalDataSize)
    : file_(path, false) {
    if (!file_.isOpen()) return;
    AudioFormat record = format;
    record.extraSize = static_cast<uint16_t>(extra.size());
    std::vector<uint8_t> header(20);
    std::copy_n("RIFF", 4, header.begin());
    putLe32(&header[4], provisionalRiffSize);
    std::copy_n("WAVEfmt ", 8, header.begin() + 8);
    putLe32(&header[16], static_cast<uint32_t>(kAudioFormatBytes + extra.size()));
    const auto bytes = record.toBytes();
    header.insert(header.end(), bytes.begin(), bytes.end());
    header.insert(header.end(), extra.begin(), extra.end());
    header.insert(header.end(), {'d', 'a', 't', 'a', 0, 0, 0, 0});
    putLe32(&header[header.size() - 4], provisionalDataSize);
    headerBytes_ = static_cast<uint32_t>(header.size());
    file_.write(header.data(), header.size());
}

void WavByteWriter::append(const uint8_t* bytes, size_t count) {
    dataBytes_ += count;
    if (dataBytes_ + headerBytes_ - 8 > kMaxSizeField) file_.abandon();
    file_.write(bytes, count);
}

bool WavByteWriter::finish() {
    uint8_t size[4];
    putLe32(size, static_cast<uint32_t>(dataBytes_ + headerBytes_ - 8));
    const bool patched = file_.seek(4) && file_.write(size, 4) && file_.seek(headerBytes_ - 4);
    putLe32(size, static_cast<uint32_t>(dataBytes_));
    if (!patched || !file_.write(size, 4)) file_.abandon();
    return file_.close();
}

}  // namespace sondel
