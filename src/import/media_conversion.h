// The last resort of the import: any file that the platform's media framework can decode becomes the
// temporary WAV file, its first audio stream as 16-bit PCM.
#pragma once

#include <string>

#include "shell/progress.h"

namespace sondel {

// 0 when target holds the audio, 1 when the user cancelled, 2 when the framework cannot decode the file.
JobResult convertWithMediaFramework(Progress& progress, const std::string& source, const std::string& target);

}  // namespace sondel
