// Dictation files (.dct): a container of notes and attachments around a complete RIFF WAVE file, which
// the loader copies out into the temporary WAV file.
#pragma once

#include <cstdint>
#include <istream>
#include <string>

#include "shell/progress.h"
#include "shell/prompts.h"

namespace sondel {

struct DictationAudio {
    uint64_t offset = 0;  // first byte of the embedded WAV file
    uint64_t length = 0;  // its bytes as the container states them (to the end of the file for version 0)
};

// Walks the container's fields with their checks. False with the message to show when a check fails.
bool locateDictationAudio(std::istream& in, uint64_t fileSize, DictationAudio& audio, std::string& message);

// Copies the audio of source into target: 0 done, 1 cancelled, 2 failed (after its message).
JobResult loadDictationFile(Progress& progress, Prompts& prompts, const std::string& source, const std::string& target);

}  // namespace sondel
