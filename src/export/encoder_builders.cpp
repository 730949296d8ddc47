#include "export/encoder_builders.h"

#include "export/encoder_pipe.h"
#include "shell/components.h"

namespace sondel {

namespace {

namespace c = encoder_components;

template <class Settings>
using CommandBuilder = EncoderCommand (*)(const std::string&, const Settings&, const std::string&);

template <class Settings>
AudioSinkPtr createEncoder(const char* component, CommandBuilder<Settings> build, const std::string& path,
                           const Settings& settings) {
    std::string program;
    if (!findComponentPath(component, program)) return AudioSinkPtr();
    const EncoderCommand command = build(program, settings, path);
    return createEncoderPipe(command.sampleRate, command.channels, command.commandLine, path);
}

}  // namespace

AudioSinkPtr createMp3Encoder(const std::string& path, const Mp3Settings& settings) {
    return createEncoder(c::kMp3, &mp3Command, path, settings);
}
AudioSinkPtr createOggEncoder(const std::string& path, const OggSettings& settings) {
    return createEncoder(c::kOgg, &oggCommand, path, settings);
}
AudioSinkPtr createFlacEncoder(const std::string& path, const FlacSettings& settings) {
    return createEncoder(c::kFlac, &flacCommand, path, settings);
}
AudioSinkPtr createAacEncoder(const std::string& path, const AacSettings& settings) {
    return createEncoder(c::kAac, &aacCommand, path, settings);
}
AudioSinkPtr createMpcEncoder(const std::string& path, const MpcSettings& settings) {
    return createEncoder(c::kMpc, &mpcCommand, path, settings);
}
AudioSinkPtr createAmrEncoder(const std::string& path, const AmrSettings& settings) {
    return createEncoder(c::kAmr, &amrCommand, path, settings);
}

bool buildMp3CommandLine(const Mp3Settings& settings, const std::string& path, EncoderCommand& command) {
    std::string program;
    if (!findComponentPath(c::kMp3, program)) return false;
    command = mp3Command(program, settings, path);
    return true;
}

}  // namespace sondel
