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

EncoderCommand mp3Command(const std::string& program, const Mp3Settings& m, const std::string& output) {
    const int lowest = m.constantBitRate ? m.cbrBitRate : m.vbrMinBitRate;
    const int highest = m.constantBitRate ? m.cbrBitRate : m.vbrMaxBitRate;
    EncoderCommand command{quotedProgram(program), lowest < 32 ? 22050 : 44100, lowest < 24 ? 1 : 2};

    int mode = m.channelMode >= 0 && m.channelMode <= 3 ? m.channelMode : 1;
    if (highest < 24) mode = 3;
    if (command.channels == 1) mode = 3;
    else if (mode == 3) command.commandLine += " -a";  // stereo input mixed down to mono
    command.commandLine += std::string(" -m ") + "sjfm"[mode];
    if (m.errorProtection) command.commandLine += " -p";
    if (m.constantBitRate) {
        command.commandLine += " -b " + number(m.cbrBitRate);
        if (m.highQuality) command.commandLine += " -h";
    } else {
        command.commandLine += " -v -b " + number(m.vbrMinBitRate) + " -B " + number(m.vbrMaxBitRate) + " -V " +
                               number(m.vbrQuality);
    }
    command.commandLine += " -r -x -s " + kilohertz(command.sampleRate) + " -S - " + quoteArgument(output);
    return command;
}

EncoderCommand oggCommand(const std::string& program, const OggSettings& o, const std::string& output) {
    EncoderCommand command{quotedProgram(program) + " -C 2 -R 44100", 44100, 2};
    const int channels = std::clamp(o.channels, 1, 2);
    if (channels == 1) command.commandLine += " --downmix";
    if (o.quality) {
        command.commandLine += " -q " + number(o.vbrQuality);
    } else {
        const int ceiling = static_cast<int>(channels * 198.45);
        const int upper = std::min(o.vbrMaxBitRate, ceiling);
        const int lower = std::min(o.vbrMinBitRate, upper);
        command.commandLine += " -m " + number(lower) + " -M " + number(upper);
    }
    if (o.stripComments) command.commandLine += " --discard-comments";
    command.commandLine += " -Q - -o " + quoteArgument(output);
    return command;
}

EncoderCommand flacCommand(const std::string& program, const FlacSettings& f, const std::string& output) {
    const int channels = std::clamp(f.channels, 1, 2);
    return {quotedProgram(program) + " --channels=" + number(channels) + " --sample-rate=" + number(f.sampleRate) +
                " --compression-level-" + number(f.compression) +
                " --endian=little --bps=16 --sign=signed -f - -o " + quoteArgument(output),
            f.sampleRate, channels};
}

EncoderCommand aacCommand(const std::string& program, const AacSettings& a, const std::string& output) {
    EncoderCommand command{quotedProgram(program) + " -C 2 -R 44100", 44100, 2};
    if (a.averageBitRate) command.commandLine += " -b " + number(std::min(a.abrBitRate, 396));
    else command.commandLine += " -q " + number(a.vbrQuality);
    if (a.forceMpeg2) command.commandLine += " --mpeg-vers 2";
    if (a.disableTns) command.commandLine += " --no-tns";
    command.commandLine += " -X - -o " + quoteArgument(output);
    return command;
}

EncoderCommand mpcCommand(const std::string& program, const MpcSettings& m, const std::string& output) {
    static constexpr std::array<const char*, 7> kProfiles = {"telephone", "thumb",  "radio",    "standard",
                                                             "xtreme",    "insane", "braindead"};
    return {quotedProgram(program) + " --" + entryOr(kProfiles, m.quality, MpcSettings{}.quality) +
                " --silent --overwrite - " + quoteArgument(output),
            44100, 2};
}

EncoderCommand amrCommand(const std::string& program, const AmrSettings& a, const std::string& output) {
    static constexpr std::array<const char*, 8> kModes = {"MR475", "MR515", "MR59",  "MR67",
                                                          "MR74",  "MR795", "MR102", "MR122"};
    return {quotedProgram(program) + " " + entryOr(kModes, a.modeRateSelection, AmrSettings{}.modeRateSelection) +
                " - " + quoteArgument(output),
            8000, 1};
}

}  // namespace sondel
