#include "formats/wav_codec_file.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "formats/file_io.h"
#include "formats/output_file.h"
#include "shell/folders.h"
#include "shell/text_limits.h"

namespace sondel {

std::string wavCodecFilePath() { return joinPath(appDataFolder(), "WavCodec.wff"); }

bool loadChosenWavFormat(WaveFormat& format) {
    FilePtr file = openForReading(wavCodecFilePath());
    std::vector<uint8_t> block(kWavCodecFileBytes);
    if (!file || !readFully(file.get(), block.data(), block.size())) return false;
    format = WaveFormat::fromBytes(block.data(), block.size());
    return true;
}

bool saveChosenWavFormat(const WaveFormat& format) {
    std::vector<uint8_t> block = format.toBytes();
    if (block.size() > kWavCodecFileBytes) return false;
    block.resize(kWavCodecFileBytes);
    const std::string path = wavCodecFilePath();
    const std::string temporary = path + ".new";
    std::error_code ec;
    std::filesystem::create_directories(appDataFolder(), ec);  // a fresh account may not have it yet
    OutputFile file(temporary, false);
    if (!file.write(block.data(), block.size()) || !file.close()) return false;
    std::filesystem::rename(temporary, path, ec);
    if (!ec) return true;
    std::filesystem::remove(temporary, ec);
    return false;
}

}  // namespace sondel
