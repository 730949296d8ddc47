// Copies a source into a sink block by block inside a progress host, converted and limited to 16-bit range.
#pragma once

#include <string>

#include "audio/audio_sink.h"
#include "audio/audio_source.h"
#include "shell/progress.h"

namespace sondel {

inline constexpr const char* kPleaseWait = "Please wait...";

// 0 done, 1 cancelled, 2 source or sink not usable (also when a write into the sink fails).
JobResult renderJob(const std::string& caption, AudioSourcePtr source, AudioSinkPtr sink, Progress& progress);

}  // namespace sondel
