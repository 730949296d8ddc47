#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "import/dss_loader.h"
#include "import/media_conversion.h"
#include "import/realaudio_loader.h"
#include "import/voiceit_loader.h"
#include "media_files.h"
#include "recording_host.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;
using test::PcmWav;

// The largest difference between two sample runs, and whether their lengths agree.
void expectSameSamples(const std::vector<int16_t>& got, const std::vector<int16_t>& want, int tolerance) {
    ASSERT_EQ(got.size(), want.size());
    int worst = 0;
    for (size_t i = 0; i < got.size(); ++i) worst = std::max(worst, std::abs(got[i] - want[i]));
    EXPECT_LE(worst, tolerance);
}

void expectFinishedHeader(const PcmWav& wav, size_t channels, uint32_t rate) {
    EXPECT_EQ(wav.riff, "RIFF");
    EXPECT_EQ(wav.wave, "WAVE");
    EXPECT_EQ(wav.fmtSize, 18u);
    EXPECT_EQ(wav.tag, 1);
    EXPECT_EQ(wav.bits, 16);
    EXPECT_EQ(wav.channels, channels);
    EXPECT_EQ(wav.rate, rate);
    EXPECT_EQ(wav.dataId, "data");
    EXPECT_EQ(wav.dataSize, wav.samples.size() * 2);
    EXPECT_EQ(wav.riffSize, wav.dataSize + 38);
}

struct FrameworkCase {
    std::string name;
    std::vector<std::string> codec;
    int rate, channels;
    int tolerance;
};

void PrintTo(const FrameworkCase& row, std::ostream* out) { *out << row.name; }

class MediaFramework : public ::testing::TestWithParam<FrameworkCase> {};

TEST_P(MediaFramework, DecodesTheAudioStreamAsFfmpegDoes) {
    const FrameworkCase& row = GetParam();
    const fs::path source = test::makeMedia(row.name, 1.5, row.rate, row.channels, row.codec);
    ASSERT_TRUE(fs::exists(source));
    const fs::path target = source.parent_path() / "Temp1.wav";
    test::RecordingProgress progress;
    ASSERT_EQ(convertWithMediaFramework(progress, source.string(), target.string()), 0);
    EXPECT_EQ(progress.lines0.at(0), "Decoding with DirectX");
    EXPECT_EQ(progress.lines1.at(0), row.name);
    const PcmWav wav = test::readPcmWav(target);
    const size_t channels = std::min(row.channels, 2);
    expectFinishedHeader(wav, channels, static_cast<uint32_t>(row.rate));
    expectSameSamples(wav.samples, test::ffmpegSamples(source, static_cast<int>(channels)), row.tolerance);
    EXPECT_GT(wav.samples.size(), channels * row.rate * 14 / 10);
    ASSERT_FALSE(progress.fractions.empty());
    EXPECT_TRUE(std::is_sorted(progress.fractions.begin(), progress.fractions.end()));
    EXPECT_NEAR(progress.fractions.back(), 1.0, 0.05);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MediaFramework,
    ::testing::Values(FrameworkCase{"song.wma", {"-c:a", "wmav2", "-b:a", "64k"}, 44100, 2, 1},
                      FrameworkCase{"speech.mp2", {"-c:a", "mp2"}, 22050, 1, 1},
                      FrameworkCase{"tone.mp3", {"-c:a", "libmp3lame"}, 48000, 2, 1},
                      FrameworkCase{"clip.avi",
                                    {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=10:duration=1.5", "-c:v", "mpeg4",
                                     "-c:a", "mp2", "-shortest"},
                                    32000,
                                    2,
                                    1},
                      FrameworkCase{"clip.mpg",
                                    {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=25:duration=1.5", "-c:v",
                                     "mpeg1video", "-c:a", "mp2"},
                                    44100,
                                    2,
                                    1}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& c : n)
            if (c == '.') c = '_';
        return n;
    });

TEST(MediaFramework, SixChannelsAreDownMixedToStereoAndSaidSo) {
    const fs::path source = test::makeMedia("surround.flac", 1.0, 48000, 6, {"-c:a", "flac"});
    const fs::path target = source.parent_path() / "Temp1.wav";
    test::RecordingProgress progress;
    ASSERT_EQ(convertWithMediaFramework(progress, source.string(), target.string()), 0);
    EXPECT_EQ(progress.lines1.back(), "surround.flac (6 channels down-mixed to stereo)");
    const PcmWav wav = test::readPcmWav(target);
    expectFinishedHeader(wav, 2, 48000);
    expectSameSamples(wav.samples, test::ffmpegSamples(source, 2), 1);
}

TEST(MediaFramework, FilesWithoutDecodableAudioGiveTwo) {
    const fs::path dir = test::freshDir("nomedia");
    std::vector<uint8_t> garbage(5000);
    std::mt19937 random(1);
    for (auto& b : garbage) b = static_cast<uint8_t>(random());
    test::writeBytes(dir / "noise.xyz", garbage);
    test::ffmpeg(
        {"-f", "lavfi", "-i", "testsrc=size=32x32:rate=5:duration=1", "-c:v", "mpeg4", (dir / "silent.avi").string()});
    test::RecordingProgress progress;
    for (const char* name : {"noise.xyz", "silent.avi", "missing.wma"})
        EXPECT_EQ(convertWithMediaFramework(progress, (dir / name).string(), (dir / "Temp1.wav").string()), 2) << name;
}

TEST(MediaFramework, CancelStopsTheConversionWithOne) {
    const fs::path source = test::makeMedia("long.mp2", 20, 44100, 2, {"-c:a", "mp2"});
    test::RecordingProgress progress(5);
    EXPECT_EQ(convertWithMediaFramework(progress, source.string(), (source.parent_path() / "Temp1.wav").string()), 1);
    EXPECT_EQ(progress.pumps, 5);
}

// A DSS file: a 1024-byte header naming the codec at 0x2a4, then 512-byte blocks of a 6-byte block
// header and frames (42 bytes for the standard-play codec, 24-byte G.723.1 frames for long play).
std::vector<uint8_t> dssFile(uint8_t codec, int blocks) {
    std::vector<uint8_t> out(1024, 0);
    out[0] = 2;
    out[1] = 'd', out[2] = 's', out[3] = 's';
    const std::string times = "230101120000230101120010";
    std::copy(times.begin(), times.end(), out.begin() + 0x26);
    out[0x2a4] = codec;
    std::mt19937 random(5);
    std::vector<uint8_t> frames;
    const size_t frameBytes = codec == 2 ? 24 : 42;
    while (frames.size() < static_cast<size_t>(blocks) * 506) {
        for (size_t i = 0; i < frameBytes; ++i) frames.push_back(static_cast<uint8_t>(random() % 255));
        if (codec == 2) frames[frames.size() - frameBytes] &= 0xFC;  // full-rate frame
    }
    for (int b = 0; b < blocks; ++b) {
        out.insert(out.end(), 6, 0);
        out.insert(out.end(), frames.begin() + b * 506, frames.begin() + (b + 1) * 506);
    }
    return out;
}

TEST(DssLoader, DecodesBothCodecsToMonoPcmAtTheirRates) {
    for (auto [codec, rate] : {std::pair{uint8_t{0}, 11025u}, std::pair{uint8_t{2}, 8000u}}) {
        const fs::path dir = test::freshDir("dss");
        test::writeBytes(dir / "memo.dss", dssFile(codec, 30));
        test::RecordingProgress progress;
        test::DecliningPrompts prompts;
        ASSERT_EQ(loadDssFile(progress, prompts, (dir / "memo.dss").string(), (dir / "Temp1.wav").string()), 0);
        EXPECT_EQ(progress.lines0.at(0), "Decoding DSS File");
        EXPECT_EQ(progress.lines1.at(0), "memo.dss");
        EXPECT_TRUE(prompts.shown.empty());
        const PcmWav wav = test::readPcmWav(dir / "Temp1.wav");
        expectFinishedHeader(wav, 1, rate);
        expectSameSamples(wav.samples, test::ffmpegSamples(dir / "memo.dss", 1), 0);
        EXPECT_GT(wav.samples.size(), 10000u);
    }
}

TEST(DssLoader, AFileThatIsNotDssShowsTheOpenMessage) {
    const fs::path source = test::makeMedia("fake.dss", 0.5, 8000, 1, {"-f", "wav"});
    test::RecordingProgress progress;
    test::DecliningPrompts prompts;
    EXPECT_EQ(loadDssFile(progress, prompts, source.string(), (source.parent_path() / "T.wav").string()), 2);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text,
              "Unable to open DSS file.\r\nThis means the file might not be a true DSS file or the file is corrupt.");
}

TEST(RealAudioLoader, DecodesARealAudioFile) {
    const fs::path source = test::makeMedia("voice.ra", 2.0, 8000, 1, {"-c:a", "real_144"});
    const fs::path target = source.parent_path() / "Temp1.wav";
    test::RecordingProgress progress;
    test::DecliningPrompts prompts;
    ASSERT_EQ(loadRealAudioFile(progress, prompts, source.string(), target.string()), 0);
    EXPECT_EQ(progress.lines0.at(0), "Decoding Real Audio");
    EXPECT_EQ(progress.fractions.at(1), 0.1);
    const PcmWav wav = test::readPcmWav(target);
    expectFinishedHeader(wav, 1, 8000);
    expectSameSamples(wav.samples, test::ffmpegSamples(source, 1), 0);
    EXPECT_NEAR(static_cast<double>(wav.samples.size()), 16000, 400);
}

TEST(RealAudioLoader, UnreadableFileGivesTwoAndCancelOne) {
    const fs::path dir = test::freshDir("ra");
    test::writeText(dir / "list.ram", "rtsp://example.invalid/stream.rm\n");
    test::RecordingProgress progress;
    test::DecliningPrompts prompts;
    EXPECT_EQ(loadRealAudioFile(progress, prompts, (dir / "list.ram").string(), (dir / "T.wav").string()), 2);
    const fs::path source = test::makeMedia("long.rm", 10.0, 8000, 1, {"-c:a", "real_144"});
    test::RecordingProgress cancelling(3);
    EXPECT_EQ(loadRealAudioFile(cancelling, prompts, source.string(), (dir / "T.wav").string()), 1);
}

TEST(VoiceItLoader, SaysItsLibraryIsMissing) {
    test::RecordingProgress progress;
    test::DecliningPrompts prompts;
    EXPECT_EQ(loadVoiceItFile(progress, prompts, "/m/memo.sri", "/t/T.wav"), 2);
    EXPECT_EQ(progress.lines0.at(0), "Decoding VoiceIt File");
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text.rfind("Unable to load the VoiceIt file SrPump.dll.\r\n\r\n", 0), 0u);
}

}  // namespace
}  // namespace sondel
