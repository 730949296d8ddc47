#include "import/voiceit_loader.h"

#include "import/file_names.h"
#include "import/message_titles.h"
#include "import/vendor_addresses.h"

namespace sondel {

JobResult loadVoiceItFile(Progress& progress, Prompts& prompts, const std::string& source, const std::string&) {
    progress.setLine(0, "Decoding VoiceIt File");
    progress.setLine(1, fileNameOf(source));
    progress.setFraction(0.0);
    prompts.message(std::string("Unable to load the VoiceIt file SrPump.dll.\r\n\r\nPlease download and install the "
                                "VoiceIt add-on from ") +
                        kVendorWebSite + "voiceit/ and try again.",
                    kImportMessageTitle, PromptIcon::Error);
    return kJobFailed;
}

}  // namespace sondel
