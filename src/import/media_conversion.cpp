#include "import/media_conversion.h"

#include "import/decoding_pump.h"
#include "import/file_names.h"
#include "import/stereo_downmix.h"

namespace sondel {

JobResult convertWithMediaFramework(Progress& progress, const std::string& source, const std::string& target) {
    progress.setLine(0, "Decoding with DirectX");
    progress.setLine(1, fileNameOf(source));
    progress.setFraction(0.0);
    std::unique_ptr<MediaDecoder> decoder;
    if (openMediaDecoder(source, {}, decoder) != MediaOpenResult::Opened) return kJobFailed;
    if (decoder->streamChannels() > 2) progress.setLine(1, fileNameOf(source) + downmixNote(decoder->streamChannels()));
    return decodeIntoWavFile(*decoder, target, 0xFFFFFFFF, 0xFFFFFFFF, progress);
}

}  // namespace sondel
