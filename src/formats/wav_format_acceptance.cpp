#include "formats/wav_format_acceptance.h"

#include "formats/codec_manager.h"
#include "formats/gsm/gsm_file.h"
#include "formats/wav_reader.h"

namespace sondel {

namespace {
constexpr uint16_t kAlwaysRefusedTag = 66;
}

bool wavFormatAvailable(const WaveFormat& format) {
    if (format.format.formatTag == kFormatPcm) return true;
    if (format.format.formatTag == kAlwaysRefusedTag) return false;
    return openCodecEncoder(format) != nullptr;
}

}  // namespace sondel

namespace sondel {

bool wavFormatReadable(const WaveFormat& format) {
    const AudioFormat& f = format.format;
    if (!validFrameShape(f)) return false;
    if ((f.formatTag == kFormatPcm && f.bitsPerSample <= kMaxPcmBits) || f.formatTag == kFormatGsm610) return true;
    return f.avgBytesPerSec > 0 && openCodecDecoder(format) != nullptr;
}

}  // namespace sondel
