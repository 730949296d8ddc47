// Dart files (.dart): TrueSpeech data behind a 1024-byte header, given a WAV header of their own so that
// the codec manager decodes them.
#pragma once

#include <string>

#include "shell/progress.h"

namespace sondel {

// The Dart header that is not read.
inline constexpr uint64_t kDartHeaderBytes = 1024;

// Writes target as the 78-byte TrueSpeech WAV header followed by the source from byte 1024 on:
// 0 done, 1 cancelled, 2 failed.
JobResult loadDartFile(Progress& progress, const std::string& source, const std::string& target);

}  // namespace sondel
