#include "export/encoder_command_lines.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "shell/command_line_split.h"

namespace sondel {

namespace {

std::string quotedProgram(const std::string& program) { return "\"" + program + "\""; }

std::string number(int value) { return std::to_string(value); }

// The option text of a table entry; an index outside the table takes the fallback entry.
template <size_t N>
const char* entryOr(const std::array<const char*, N>& table, int index, int fallback) {
    return table[index >= 0 && index < static_cast<int>(N) ? index : fallback];
}

// The rate in kHz as "%d.%.3d": 44.100, 22.050.
std::string kilohertz(int32_t rate) {
    char text[32];
    std::snprintf(text, sizeof text, "%d.%.3d", rate / 1000, rate % 1000);
    return text;
}

}  // namespace

EncoderCommand mp3Command(const std::string& program, const Mp3Settings& settings, const std::string& output) {
    const int lowest = settings.constantBitRate ? settings.cbrBitRate : settings.vbrMinBitRate;
    const int highest = settings.constantBitRate ? settings.cbrBitRate : settings.vbrMaxBitRate;
    EncoderCommand command{quotedProgram(program), lowest < 32 ? 22050 : 44100, lowest < 24 ? 1 : 2};

    int mode = settings.channelMode >= 0 && settings.channelMode <= 3 ? settings.channelMode : 1;
    if (highest < 24) mode = 3;
    if (command.channels == 1)
        mode = 3;
    else if (mode == 3)
        command.commandLine += " -a";  // stereo input mixed down to mono
    command.commandLine += std::string(" -m ") + "sjfm"[mode];
    if (settings.errorProtection) command.commandLine += " -p";
    if (settings.constantBitRate) {
        command.commandLine += " -b " + number(settings.cbrBitRate);
        if (settings.highQuality) command.commandLine += " -h";
    } else {
        command.commandLine += " -v -b " + number(settings.vbrMinBitRate) + " -B " + number(settings.vbrMaxBitRate) +
                               " -V " + number(settings.vbrQuality);
    }
    command.commandLine += " -r -x -s " + kilohertz(command.sampleRate) + " -S - " + quoteArgument(output);
    return command;
}

EncoderCommand oggCommand(const std::string& program, const OggSettings& settings, const std::string& output) {
    EncoderCommand command{quotedProgram(program) + " -C 2 -R 44100", 44100, 2};
    const int channels = std::clamp(settings.channels, 1, 2);
    if (channels == 1) command.commandLine += " --downmix";
    if (settings.quality) {
        command.commandLine += " -q " + number(settings.vbrQuality);
    } else {
        const int ceiling = static_cast<int>(channels * 198.45);
        const int upper = std::min(settings.vbrMaxBitRate, ceiling);
        const int lower = std::min(settings.vbrMinBitRate, upper);
        command.commandLine += " -m " + number(lower) + " -M " + number(upper);
    }
    if (settings.stripComments) command.commandLine += " --discard-comments";
    command.commandLine += " -Q - -o " + quoteArgument(output);
    return command;
}

EncoderCommand flacCommand(const std::string& program, const FlacSettings& settings, const std::string& output) {
    const int channels = std::clamp(settings.channels, 1, 2);
    return {quotedProgram(program) + " --channels=" + number(channels) + " --sample-rate=" +
                number(settings.sampleRate) + " --compression-level-" + number(settings.compression) +
                " --endian=little --bps=16 --sign=signed -f - -o " + quoteArgument(output),
            settings.sampleRate, channels};
}

EncoderCommand aacCommand(const std::string& program, const AacSettings& settings, const std::string& output) {
    EncoderCommand command{quotedProgram(program) + " -C 2 -R 44100", 44100, 2};
    if (settings.averageBitRate)
        command.commandLine += " -b " + number(std::min(settings.abrBitRate, 396));
    else
        command.commandLine += " -q " + number(settings.vbrQuality);
    if (settings.forceMpeg2) command.commandLine += " --mpeg-vers 2";
    if (settings.disableTns) command.commandLine += " --no-tns";
    command.commandLine += " -X - -o " + quoteArgument(output);
    return command;
}

EncoderCommand mpcCommand(const std::string& program, const MpcSettings& settings, const std::string& output) {
    static constexpr std::array<const char*, 7> kProfiles = {"telephone", "thumb",  "radio",    "standard",
                                                             "xtreme",    "insane", "braindead"};
    return {quotedProgram(program) + " --" + entryOr(kProfiles, settings.quality, MpcSettings{}.quality) +
                " --silent --overwrite - " + quoteArgument(output),
            44100, 2};
}

EncoderCommand amrCommand(const std::string& program, const AmrSettings& settings, const std::string& output) {
    static constexpr std::array<const char*, 8> kModes = {"MR475", "MR515", "MR59",  "MR67",
                                                          "MR74",  "MR795", "MR102", "MR122"};
    return {quotedProgram(program) + " " +
                entryOr(kModes, settings.modeRateSelection, AmrSettings{}.modeRateSelection) + " - " +
                quoteArgument(output),
            8000, 1};
}

}  // namespace sondel
