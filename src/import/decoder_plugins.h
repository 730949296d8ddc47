// External decoder programs that turn a compressed file into the temporary WAV file: which component
// decodes which extension, with which command line.
#pragma once

#include <string>

#include "shell/progress.h"
#include "shell/prompts.h"

namespace sondel {

struct PluginDecoder {
    const char* extension;  // lower case, with the dot
    const char* component;
    const char* options;  // option words before the two files
    bool sourceFirst;     // the source file comes before the target
};

// The row for an extension in lower case (as fileExtension gives it), nullptr when there is none.
const PluginDecoder* findPluginDecoder(const std::string& extension);

// The row's command line: the program, the options and the two files, each path in double quotes, all
// separated by single blanks. The program path holds no quote (findComponentPath refuses such paths).
std::string pluginCommandLine(const PluginDecoder& row, const std::string& program, const std::string& source,
                              const std::string& target);

// Converts source into the WAV file target with the decoder of its extension: 0 when the decoder ran,
// 1 when the user cancelled, 2 with a message when no decoder is available, 2 when it could not run.
JobResult decodeWithPlugin(Progress& progress, Prompts& prompts, const std::string& source, const std::string& target);

// Decoders run at most an hour.
inline constexpr int kPluginDecoderLimitMs = 3600000;

}  // namespace sondel
