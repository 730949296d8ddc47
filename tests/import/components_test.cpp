// The decoder programs of components/ on real files, reached through the plug-in decoder table.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "component_paths.h"
#include "encoded_files.h"
#include "import/decoder_plugins.h"
#include "media_files.h"
#include "recording_host.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 44032;  // a whole number of Shorten blocks, about one second

struct Source {
    fs::path wav;
    std::vector<int16_t> samples;
};

Source toneSource(const fs::path& dir, int channels, int rate) {
    Source s{dir / "source.wav", test::twoTones(kFrames, channels, rate)};
    test::writeBytes(dir / "source.raw", [&s] {
        std::vector<uint8_t> b;
        for (int16_t v : s.samples) b.push_back(static_cast<uint8_t>(v)), b.push_back(static_cast<uint8_t>(v >> 8));
        return b;
    }());
    test::run({"sox", "-t", "raw", "-e", "signed", "-b", "16", "-L", "-c", std::to_string(channels), "-r",
               std::to_string(rate), (dir / "source.raw").string(), s.wav.string()});
    return s;
}

struct ComponentCase {
    std::string extension, component;
    int channels, rate;
    bool lossless;
    // Makes the encoded file from the source WAV.
    std::function<void(const Source&, const fs::path&)> make;
    int lengthTolerance;  // frames the decoder may add or drop (priming and padding)
};

void PrintTo(const ComponentCase& row, std::ostream* out) { *out << row.component << " " << row.extension; }

class Components : public ::testing::TestWithParam<ComponentCase> {};

TEST_P(Components, DecodeRealFilesIntoPlainPcmWav) {
    const ComponentCase& row = GetParam();
    test::registerRealComponent(row.component);
    const fs::path dir = test::freshDir("component");
    const Source source = toneSource(dir, row.channels, row.rate);
    const fs::path encoded = dir / ("tone " + row.component + row.extension);
    row.make(source, encoded);
    ASSERT_TRUE(fs::exists(encoded));
    const fs::path target = dir / "Temp1.wav";
    test::RecordingProgress progress;
    test::DecliningPrompts prompts;
    ASSERT_EQ(decodeWithPlugin(progress, prompts, encoded.string(), target.string()), 0);
    const test::PcmWav wav = test::readPcmWav(target);
    EXPECT_EQ(wav.tag, 1);
    EXPECT_EQ(wav.bits, 16);
    EXPECT_EQ(wav.channels, row.channels);
    EXPECT_EQ(wav.rate, static_cast<uint32_t>(row.rate));
    EXPECT_EQ(wav.dataSize, wav.samples.size() * 2);
    if (row.lossless) {
        EXPECT_EQ(wav.samples, source.samples);
        return;
    }
    const int frames = static_cast<int>(wav.samples.size()) / row.channels;
    EXPECT_NEAR(frames, kFrames, row.lengthTolerance);
    for (int c = 0; c < row.channels; ++c) {
        EXPECT_NEAR(test::toneFrequency(wav.samples, row.channels, c, row.rate), c == 0 ? 440 : 660, 6) << c;
        EXPECT_NEAR(test::channelPeak(wav.samples, row.channels, c), c == 0 ? 16000 : 11000, 2500) << c;
    }
}

void runTool(std::vector<std::string> argv) { ASSERT_EQ(test::run(argv).exitCode, 0) << argv[0]; }

INSTANTIATE_TEST_SUITE_P(
    RealFiles, Components,
    ::testing::Values(
        ComponentCase{".ogg", "oggdec", 2, 44100, false,
                      [](const Source& s, const fs::path& out) {
                          runTool({"oggenc", "-Q", "-o", out.string(), s.wav.string()});
                      },
                      0},
        ComponentCase{".flac", "flacdec", 2, 48000, true,
                      [](const Source& s, const fs::path& out) {
                          runTool({"flac", "-s", "-o", out.string(), s.wav.string()});
                      },
                      0},
        ComponentCase{".aac", "aacdec", 2, 44100, false,
                      [](const Source& s, const fs::path& out) {
                          ASSERT_TRUE(test::ffmpeg({"-i", s.wav.string(), "-c:a", "aac", out.string()}));
                      },
                      2048},
        ComponentCase{".m4a", "aacdec", 1, 32000, false,
                      [](const Source& s, const fs::path& out) {
                          ASSERT_TRUE(test::ffmpeg({"-i", s.wav.string(), "-c:a", "aac", out.string()}));
                      },
                      2048},
        ComponentCase{".mpc", "mpcdec", 2, 44100, false,
                      [](const Source& s, const fs::path& out) {
                          runTool({"mpcenc", "--silent", s.wav.string(), out.string()});
                      },
                      1152},
        ComponentCase{".shn", "shndec", 2, 22050, true,
                      [](const Source& s, const fs::path& out) { test::writeShorten(out, s.samples, 2, 22050); }, 0},
        ComponentCase{".shn", "shndec", 1, 8000, true,
                      [](const Source& s, const fs::path& out) { test::writeShorten(out, s.samples, 1, 8000); }, 0}),
    [](const auto& info) { return info.param.component + std::to_string(info.param.channels); });

TEST(Components, MultichannelOutputIsPlainPcmToo) {
    test::registerRealComponent("flacdec");
    const fs::path dir = test::freshDir("component-6ch");
    ASSERT_TRUE(test::ffmpeg({"-f", "lavfi", "-i", "sine=440:d=0.5:sample_rate=44100", "-ac", "6", "-c:a", "flac",
                              (dir / "six.flac").string()}));
    test::RecordingProgress progress;
    test::DecliningPrompts prompts;
    ASSERT_EQ(decodeWithPlugin(progress, prompts, (dir / "six.flac").string(), (dir / "Temp1.wav").string()), 0);
    const test::PcmWav wav = test::readPcmWav(dir / "Temp1.wav");
    EXPECT_EQ(wav.tag, 1) << "not WAVE_FORMAT_EXTENSIBLE";
    EXPECT_EQ(wav.channels, 6);
    EXPECT_EQ(wav.samples, test::ffmpegSamples(dir / "six.flac", 6));
}

TEST(Components, AmrDecoderWritesRawMono8000) {
    const fs::path dir = test::freshDir("amrdec");
    const std::vector<int16_t> speech = test::twoTones(8000, 1, 8000);
    ASSERT_TRUE(test::writeAmr(dir / "memo.amr", speech));
    const fs::path program = test::sourceDir() / "components" / "amrdec";
    ASSERT_EQ(test::run({program.string(), (dir / "memo.amr").string(), (dir / "Temp1.raw").string()}).exitCode, 0);
    const std::vector<uint8_t> raw = test::readBytes(dir / "Temp1.raw");
    std::vector<int16_t> samples(raw.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(raw[2 * i] | (raw[2 * i + 1] << 8));
    EXPECT_EQ(samples.size(), 8000u);
    EXPECT_NEAR(test::toneFrequency(samples, 1, 0, 8000), 440, 6);
}

TEST(Components, WrongArgumentsAreRefused) {
    const fs::path dir = test::sourceDir() / "components";
    for (const std::vector<std::string>& argv :
         std::vector<std::vector<std::string>>{{"oggdec", "a.ogg", "b.wav"},
                                               {"flacdec", "-o", "b.wav", "a.flac"},
                                               {"mpcdec", "a.mpc", "b.wav"},
                                               {"shndec", "a.shn", "b.wav"},
                                               {"amrdec", "a.amr"},
                                               {"actdec", "-x", "a", "b"}}) {
        std::vector<std::string> call = argv;
        call[0] = (dir / argv[0]).string();
        EXPECT_EQ(test::run(call).exitCode, 2) << argv[0];
    }
}

TEST(Components, NamesThatLookLikeOptionsOrUrlsStayFiles) {
    test::registerRealComponent("shndec");
    const fs::path dir = test::freshDir("component-names");
    const std::vector<int16_t> samples = test::twoTones(2048, 1, 8000);
    test::writeShorten(dir / "-x.shn", samples, 1, 8000);
    fs::current_path(dir);
    test::RecordingProgress progress;
    test::DecliningPrompts prompts;
    ASSERT_EQ(decodeWithPlugin(progress, prompts, "-x.shn", "http:Temp1.wav"), 0);
    EXPECT_EQ(test::readPcmWav(dir / "http:Temp1.wav").samples, samples);
    fs::current_path(test::sandbox());
}

}  // namespace
}  // namespace sondel
