// Writing what the media framework decodes into the temporary WAV file under the progress dialog.
#pragma once

#include <cstdint>
#include <string>

#include "import/media_decoder.h"
#include "shell/progress.h"

namespace sondel {

// Creates target with the decoder's PCM header (the two sizes provisional until the end) and decodes the
// whole stream into it, pumping messages between pieces and moving the bar with the decoded time against
// the duration (at least one second). 0 done, 1 cancelled, 2 when target cannot be written.
JobResult decodeIntoWavFile(MediaDecoder& decoder, const std::string& target, uint32_t provisionalRiffSize,
                            uint32_t provisionalDataSize, Progress& progress);

}  // namespace sondel
