#include "export/wav_format_list.h"

#include <algorithm>

#include "formats/codec_manager.h"

namespace sondel {

namespace {

constexpr uint32_t kRates[] = {8000, 11025, 16000, 22050, 32000, 44100, 48000};
constexpr uint16_t kPcmWidths[] = {8, 16, 24, 32};
constexpr uint16_t kFloatWidth = 32;
constexpr uint16_t kCodedWidth = 16;  // coded formats are asked for from 16-bit input
constexpr uint16_t kFloatTag = 3;

std::vector<uint16_t> widthsOf(uint16_t tag) {
    if (tag == kFormatPcm) return {std::begin(kPcmWidths), std::end(kPcmWidths)};
    return {tag == kFloatTag ? kFloatWidth : kCodedWidth};
}

// "176400" as "176,400".
std::string grouped(uint32_t value) {
    std::string digits = std::to_string(value);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), ",");
    return digits;
}

}  // namespace

std::vector<WaveFormat> wavFormatsOfTag(uint16_t tag) {
    std::vector<WaveFormat> formats;
    const std::vector<uint16_t> widths = widthsOf(tag);
    for (uint32_t rate : kRates) {
        for (uint16_t channels : {uint16_t{1}, uint16_t{2}}) {
            for (uint16_t bits : widths) {
                WaveFormat format;
                if (!suggestCodecFormat(tag, rate, channels, bits, format)) continue;
                // An encoder that would change the rate or channels does not offer this entry.
                if (format.format.samplesPerSec != rate || format.format.channels != channels) continue;
                if (std::find(formats.begin(), formats.end(), format) == formats.end()) formats.push_back(format);
            }
        }
    }
    return formats;
}

std::string wavFormatAttributes(const AudioFormat& format) {
    const std::string channels = format.channels == 1   ? "Mono"
                                 : format.channels == 2 ? "Stereo"
                                                        : std::to_string(format.channels) + " Channels";
    return grouped(format.samplesPerSec) + " Hz, " + std::to_string(format.bitsPerSample) + " Bit, " + channels + ", " +
           grouped(format.avgBytesPerSec) + " Bytes/s";
}

}  // namespace sondel
