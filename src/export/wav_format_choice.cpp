#include "export/wav_format_choice.h"

#include "export/export_dispatch.h"
#include "formats/format_choice.h"
#include "formats/wav_codec_file.h"
#include "formats/wav_format_acceptance.h"

namespace sondel {

WavFormatChoice::WavFormatChoice() {
    format.format.channels = 0;
    format.format.samplesPerSec = 0;
    loadChosenWavFormat(format);
}

bool WavFormatChoice::accept(Prompts& prompts) const {
    if (!wavFormatAvailable(format)) {
        prompts.message(kNotAvailable, kNotAvailableTitle, PromptIcon::Error);
        return false;
    }
    if (!saveChosenWavFormat(format)) {
        reportCannotSave(prompts, wavCodecFilePath());
        return false;
    }
    return true;
}

}  // namespace sondel
