// RealAudio files (.ra, .ram, .rm, .rmj), decoded by the media framework into 16-bit PCM.
#pragma once

#include <string>

#include "shell/progress.h"
#include "shell/prompts.h"

namespace sondel {

// 0 when target holds the audio, 1 when the user cancelled, 2 when the file cannot be decoded (with
// the loader's messages).
JobResult loadRealAudioFile(Progress& progress, Prompts& prompts, const std::string& source, const std::string& target);

}  // namespace sondel
