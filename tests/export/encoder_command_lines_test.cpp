#include "export/encoder_command_lines.h"

#include <gtest/gtest.h>

#include <functional>

namespace sondel {
namespace {

struct Row {
    const char* what;
    std::function<EncoderCommand(const std::string&, const std::string&)> build;
    std::string arguments;  // everything after the quoted program path
    int32_t rate;
    int channels;
};

Mp3Settings mp3(std::function<void(Mp3Settings&)> change) {
    Mp3Settings s;
    change(s);
    return s;
}

template <class Settings>
std::function<EncoderCommand(const std::string&, const std::string&)> with(
    EncoderCommand (*builder)(const std::string&, const Settings&, const std::string&), Settings settings) {
    return [=](const std::string& program, const std::string& output) { return builder(program, settings, output); };
}

TEST(EncoderCommandLines, EachEncoderGetsItsOptionsToTheCharacter) {
    const Row rows[] = {
        {"mp3 defaults", with(&mp3Command, Mp3Settings{}), R"( -m j -b 128 -h -r -x -s 44.100 -S - "/o/f.mp3")", 44100,
         2},
        {"mp3 cbr 16: half rate mono, no down-mix", with(&mp3Command, mp3([](auto& s) { s.cbrBitRate = 16; })),
         R"( -m m -b 16 -h -r -x -s 22.050 -S - "/o/f.mp3")", 22050, 1},
        {"mp3 cbr 128 mono mode: down-mix", with(&mp3Command, mp3([](auto& s) { s.channelMode = 3; })),
         R"( -a -m m -b 128 -h -r -x -s 44.100 -S - "/o/f.mp3")", 44100, 2},
        {"mp3 vbr 32..16: stereo input mixed to mono",
         with(&mp3Command, mp3([](auto& s) { s.constantBitRate = false, s.vbrMaxBitRate = 16; })),
         R"( -a -m m -v -b 32 -B 16 -V 4 -r -x -s 44.100 -S - "/o/f.mp3")", 44100, 2},
        {"mp3 vbr from 8: half rate mono",
         with(&mp3Command, mp3([](auto& s) { s.constantBitRate = false, s.vbrMinBitRate = 8, s.vbrQuality = 0; })),
         R"( -m m -v -b 8 -B 128 -V 0 -r -x -s 22.050 -S - "/o/f.mp3")", 22050, 1},
        {"mp3 cbr 24 stereo, crc, plain quality", with(&mp3Command, mp3([](auto& s) {
             s.cbrBitRate = 24, s.channelMode = 0, s.errorProtection = true, s.highQuality = false;
         })),
         R"( -m s -p -b 24 -r -x -s 22.050 -S - "/o/f.mp3")", 22050, 2},
        {"mp3 channel mode above 3 counts as joint", with(&mp3Command, mp3([](auto& s) { s.channelMode = 7; })),
         R"( -m j -b 128 -h -r -x -s 44.100 -S - "/o/f.mp3")", 44100, 2},
        {"mp3 forced joint", with(&mp3Command, mp3([](auto& s) { s.channelMode = 2; })),
         R"( -m f -b 128 -h -r -x -s 44.100 -S - "/o/f.mp3")", 44100, 2},
        {"ogg defaults (mono)", with(&oggCommand, OggSettings{}), R"( -C 2 -R 44100 --downmix -q 4 -Q - -o "/o/f.mp3")",
         44100, 2},
        {"ogg range, mono, 256..320", with(&oggCommand, OggSettings{false, 4, 256, 320, 1, false}),
         R"( -C 2 -R 44100 --downmix -m 198 -M 198 -Q - -o "/o/f.mp3")", 44100, 2},
        {"ogg range, stereo, 96..500", with(&oggCommand, OggSettings{false, 4, 96, 500, 2, false}),
         R"( -C 2 -R 44100 -m 96 -M 396 -Q - -o "/o/f.mp3")", 44100, 2},
        {"ogg quality, stereo, comments discarded", with(&oggCommand, OggSettings{true, 10, 96, 128, 2, true}),
         R"( -C 2 -R 44100 -q 10 --discard-comments -Q - -o "/o/f.mp3")", 44100, 2},
        {"ogg channels 0 count as mono", with(&oggCommand, OggSettings{true, 4, 96, 128, 0, false}),
         R"( -C 2 -R 44100 --downmix -q 4 -Q - -o "/o/f.mp3")", 44100, 2},
        {"flac channels 0", with(&flacCommand, FlacSettings{4, 0, 44100}),
         R"( --channels=1 --sample-rate=44100 --compression-level-4 --endian=little --bps=16 --sign=signed -f - -o "/o/f.mp3")",
         44100, 1},
        {"flac channels 5 at 22050", with(&flacCommand, FlacSettings{8, 5, 22050}),
         R"( --channels=2 --sample-rate=22050 --compression-level-8 --endian=little --bps=16 --sign=signed -f - -o "/o/f.mp3")",
         22050, 2},
        {"aac average 500 sent as 396", with(&aacCommand, AacSettings{true, 500, 100, false, false}),
         R"( -C 2 -R 44100 -b 396 -X - -o "/o/f.mp3")", 44100, 2},
        {"aac quality, mpeg-2, no tns", with(&aacCommand, AacSettings{false, 128, 150, true, true}),
         R"( -C 2 -R 44100 -q 150 --mpeg-vers 2 --no-tns -X - -o "/o/f.mp3")", 44100, 2},
        {"mpc 3", with(&mpcCommand, MpcSettings{3}), R"( --standard --silent --overwrite - "/o/f.mp3")", 44100, 2},
        {"mpc 4", with(&mpcCommand, MpcSettings{4}), R"( --xtreme --silent --overwrite - "/o/f.mp3")", 44100, 2},
        {"mpc 0", with(&mpcCommand, MpcSettings{0}), R"( --telephone --silent --overwrite - "/o/f.mp3")", 44100, 2},
        {"mpc 6", with(&mpcCommand, MpcSettings{6}), R"( --braindead --silent --overwrite - "/o/f.mp3")", 44100, 2},
        {"mpc 7 out of range", with(&mpcCommand, MpcSettings{7}), R"( --standard --silent --overwrite - "/o/f.mp3")",
         44100, 2},
        {"amr 4", with(&amrCommand, AmrSettings{4}), R"( MR74 - "/o/f.mp3")", 8000, 1},
        {"amr 0", with(&amrCommand, AmrSettings{0}), R"( MR475 - "/o/f.mp3")", 8000, 1},
        {"amr 7", with(&amrCommand, AmrSettings{7}), R"( MR122 - "/o/f.mp3")", 8000, 1},
        {"amr -1 out of range", with(&amrCommand, AmrSettings{-1}), R"( MR74 - "/o/f.mp3")", 8000, 1},
    };
    for (const Row& row : rows) {
        const EncoderCommand command = row.build("/opt/Sondel Components/enc", "/o/f.mp3");
        EXPECT_EQ(command.commandLine, "\"/opt/Sondel Components/enc\"" + row.arguments) << row.what;
        EXPECT_EQ(command.sampleRate, row.rate) << row.what;
        EXPECT_EQ(command.channels, row.channels) << row.what;
    }
}

}  // namespace
}  // namespace sondel
