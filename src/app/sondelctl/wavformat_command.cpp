// sondelctl wavformat set TAG RATE CHANNELS BITS: stores the coding of exported WAV files in
// "WavCodec.wff" when the WAV format choice accepts it.
#include <cstdio>
#include <cstdlib>

#include "app/sondelctl/command.h"
#include "app/sondelctl/console_host.h"
#include "formats/codec_manager.h"
#include "formats/format_choice.h"
#include "formats/wav_format_acceptance.h"

namespace sondel::ctl {

namespace {

constexpr const char* kUsage = "wavformat set TAG RATE CHANNELS BITS";
constexpr const char* kNotAvailable =
    "The requested format is not available because the required CODEC is not installed on this computer.";
constexpr const char* kNotAvailableTitle = "Format Not Available";
constexpr const char* kNotReadable = "Sondel could not read back a WAV file of the requested format.";

bool parseNumber(const std::string& text, long minimum, long maximum, long& value) {
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' && value >= minimum && value <= maximum;
}

// The whole record for the request: PCM fields follow from the numbers, other tags from their encoder.
bool buildFormat(uint16_t tag, uint32_t rate, uint16_t channels, uint16_t bits, WaveFormat& format) {
    if (tag != kFormatPcm) return suggestCodecFormat(tag, rate, channels, bits, format);
    format.format = AudioFormat::pcm(rate, channels, bits);
    format.format.blockAlign = static_cast<uint16_t>(channels * ((bits + 7) / 8));
    format.format.avgBytesPerSec = format.format.blockAlign * rate;
    return true;
}

int wavformatCommand(const Args& args) {
    long tag, rate, channels, bits;
    if (args.size() != 5 || args[0] != "set" || !parseNumber(args[1], 0, 0xFFFF, tag) ||
        !parseNumber(args[2], 1, 0xFFFFFFFF, rate) || !parseNumber(args[3], 1, 0xFFFF, channels) ||
        !parseNumber(args[4], 0, 0xFFFF, bits))
        return usageError(kUsage);
    WaveFormat format;
    const bool built = buildFormat(static_cast<uint16_t>(tag), static_cast<uint32_t>(rate),
                                   static_cast<uint16_t>(channels), static_cast<uint16_t>(bits), format);
    if (!built || !wavFormatAvailable(format)) {
        ConsolePrompts().message(kNotAvailable, kNotAvailableTitle, PromptIcon::Error);
        return 2;
    }
    if (!wavFormatReadable(format)) {
        ConsolePrompts().message(kNotReadable, kNotAvailableTitle, PromptIcon::Error);
        return 2;
    }
    if (!saveChosenWavFormat(format)) {
        std::fprintf(stderr, "sondelctl: cannot write %s\n", wavCodecFilePath().c_str());
        return 2;
    }
    return 0;
}

const CommandRegistration registration({"wavformat", kUsage, wavformatCommand});

}  // namespace

}  // namespace sondel::ctl
