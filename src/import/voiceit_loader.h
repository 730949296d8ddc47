// VoiceIt files (.sri): their conversion library does not exist on this platform, so the loader says so.
#pragma once

#include <string>

#include "shell/progress.h"
#include "shell/prompts.h"

namespace sondel {

// Shows that the VoiceIt library cannot be loaded and returns 2.
JobResult loadVoiceItFile(Progress& progress, Prompts& prompts, const std::string& source, const std::string& target);

}  // namespace sondel
