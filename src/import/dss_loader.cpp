#include "import/dss_loader.h"

#include "import/decoding_pump.h"
#include "import/file_names.h"
#include "import/message_titles.h"

namespace sondel {

namespace {

const char* const kCannotOpen =
    "Unable to open DSS file.\r\nThis means the file might not be a true DSS file or the file is corrupt.";
const char* const kCannotDecode = "Unable to start decoding DSS file.";

}  // namespace

JobResult loadDssFile(Progress& progress, Prompts& prompts, const std::string& source, const std::string& target) {
    progress.setLine(0, "Decoding DSS File");
    progress.setLine(1, fileNameOf(source));
    progress.setFraction(0.0);
    if (!mediaContainerKnown("dss")) return kJobFailed;
    std::unique_ptr<MediaDecoder> decoder;
    MediaDecoderOptions options;
    options.container = "dss";
    options.mono = true;
    switch (openMediaDecoder(source, options, decoder)) {
        case MediaOpenResult::CannotOpen:
            prompts.message(kCannotOpen, kImportMessageTitle, PromptIcon::Error);
            return kJobFailed;
        case MediaOpenResult::NoDecoder:
            prompts.message(kCannotDecode, kImportMessageTitle, PromptIcon::Error);
            return kJobFailed;
        case MediaOpenResult::Opened: break;
    }
    return decodeIntoWavFile(*decoder, target, 38, 0, progress);
}

}  // namespace sondel
