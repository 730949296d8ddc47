#include "import/decoder_plugins.h"

#include <array>

#include "formats/format_choice.h"
#include "import/decoder_process.h"
#include "import/file_names.h"
#include "import/message_titles.h"
#include "import/vendor_addresses.h"
#include "shell/command_line_split.h"
#include "shell/components.h"
#include "shell/text_limits.h"

namespace sondel {

namespace {

constexpr std::array<PluginDecoder, 9> kDecoders{{
    {".ogg", "oggdec", "-o", false},
    {".flac", "flacdec", "-d -o", false},
    {".aac", "aacdec", "-d -o", false},
    {".m4a", "aacdec", "-d -o", false},
    {".act", "actdec", "", true},
    {".rcd", "actdec", "", true},
    {".rec", "actdec", "", true},
    {".shn", "shndec", "-x", true},
    {".mpc", "mpcdec", "--silent --wav", true},
}};

std::string noPluginMessage(const std::string& extension) {
    return "Sondel could not locate a plugin for the file with extension \"" + extension +
           "\". No plugin appears to be available, therefore this format may be unsupported.";
}

std::string downloadPluginMessage(const std::string& extension, const std::string& component) {
    return "Sondel could not locate a plugin for the file with extension \"" + extension +
           "\".\r\n\r\nYou will need to download and install the plugin yourself from here: " +
           componentDownloadAddress(component);
}

}  // namespace

const PluginDecoder* findPluginDecoder(const std::string& extension) {
    for (const PluginDecoder& row : kDecoders)
        if (extension == row.extension) return &row;
    return nullptr;
}

std::string pluginCommandLine(const PluginDecoder& row, const std::string& program, const std::string& source,
                              const std::string& target) {
    std::string line = "\"" + program + "\"";
    if (row.options[0] != '\0') line += std::string(" ") + row.options;
    const std::string& first = row.sourceFirst ? source : target;
    const std::string& second = row.sourceFirst ? target : source;
    return line + " " + quoteArgument(first) + " " + quoteArgument(second);
}

JobResult decodeWithPlugin(Progress& progress, Prompts& prompts, const std::string& source, const std::string& target) {
    const std::string extension = fileExtension(source);
    progress.setLine(0, "Decoding " + extension + " file");
    progress.setLine(1, fileNameOf(source));
    const PluginDecoder* row = findPluginDecoder(extension);
    if (!row) {
        prompts.message(cutUtf8(noPluginMessage(extension)), kImportMessageTitle, PromptIcon::Warning);
        return kJobFailed;
    }
    std::string program;
    if (!findComponentPath(row->component, program)) {
        prompts.message(cutUtf8(downloadPluginMessage(extension, row->component)), kImportMessageTitle,
                        PromptIcon::Warning);
        return kJobFailed;
    }
    return runDecoderProcess(pluginCommandLine(*row, program, source, target), progress, kPluginDecoderLimitMs, true);
}

}  // namespace sondel
