#include "import/realaudio_loader.h"

#include "import/decoding_pump.h"
#include "import/file_names.h"
#include "import/message_titles.h"

namespace sondel {

namespace {

const char* const kNoEngine =
    "Unable to load Real Audio Core DLL.\r\n\r\nThis software required that the Real Audio Player be installed on "
    "your computer to load these files. Please download and install an uptodate version of Real Player.";
const char* const kNoCodec =
    "Unable to open file with Real Player.\r\n\r\nThis might mean you do not have the codec installed.\r\n\r\nTo "
    "resolve this, attempt to load the file using Real Player manually.";

}  // namespace

JobResult loadRealAudioFile(Progress& progress, Prompts& prompts, const std::string& source,
                            const std::string& target) {
    progress.setLine(0, "Decoding Real Audio");
    progress.setLine(1, fileNameOf(source));
    progress.setFraction(0.0);
    // The framework stands for the engine when it reads RealMedia at all.
    if (!mediaContainerKnown("rm")) {
        prompts.message(kNoEngine, kImportMessageTitle, PromptIcon::Error);
        return kJobFailed;
    }
    progress.setFraction(0.1);
    std::unique_ptr<MediaDecoder> decoder;
    switch (openMediaDecoder(source, {}, decoder)) {
        case MediaOpenResult::CannotOpen: return kJobFailed;
        case MediaOpenResult::NoDecoder:
            prompts.message(kNoCodec, kImportMessageTitle, PromptIcon::Error);
            return kJobFailed;
        case MediaOpenResult::Opened: break;
    }
    return decodeIntoWavFile(*decoder, target, 0xFFFFFFFF, 0xFFFFFFFF, progress);
}

}  // namespace sondel
