#include "import/dart_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "recording_host.h"
#include "test_support.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;

uint32_t le32At(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t le16At(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

// A Dart file: 1024 header bytes (never read) and blocks of TrueSpeech data.
std::vector<uint8_t> dartFile(size_t dataBytes) {
    std::vector<uint8_t> bytes(1024, 0xD4);
    std::mt19937 random(7);
    for (size_t i = 0; i < dataBytes; ++i) bytes.push_back(static_cast<uint8_t>(random()));
    return bytes;
}

struct DartRun {
    int result;
    fs::path target;
    std::vector<uint8_t> bytes;
};

DartRun runDart(const std::vector<uint8_t>& file, int cancelAtPump = 0) {
    const fs::path dir = test::freshDir("dart");
    test::writeBytes(dir / "call.dart", file);
    test::RecordingProgress progress(cancelAtPump);
    DartRun run{
        loadDartFile(progress, (dir / "call.dart").string(), (dir / "Temp1.wav").string()), dir / "Temp1.wav", {}};
    run.bytes = test::readBytes(run.target);
    if (cancelAtPump == 0) {
        EXPECT_EQ(progress.lines0.at(0), "Loading Dart File");
        EXPECT_EQ(progress.lines1.at(0), "call.dart");
    }
    return run;
}

TEST(DartLoader, WritesTheTrueSpeechHeaderAndTheDataBehindTheDartHeader) {
    const std::vector<uint8_t> file = dartFile(32 * 50);
    const DartRun run = runDart(file);
    ASSERT_EQ(run.result, 0);
    ASSERT_EQ(run.bytes.size(), 78u + 32 * 50);
    const uint32_t data = 32 * 50;
    EXPECT_EQ(std::string(run.bytes.begin(), run.bytes.begin() + 4), "RIFF");
    EXPECT_EQ(le32At(run.bytes, 4), data + 70);
    EXPECT_EQ(std::string(run.bytes.begin() + 8, run.bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(le32At(run.bytes, 16), 50u);
    EXPECT_EQ(le16At(run.bytes, 20), 34);
    EXPECT_EQ(le16At(run.bytes, 22), 1);
    EXPECT_EQ(le32At(run.bytes, 24), 8000u);
    EXPECT_EQ(le32At(run.bytes, 28), 1067u);
    EXPECT_EQ(le16At(run.bytes, 32), 32);
    EXPECT_EQ(le16At(run.bytes, 34), 1);
    EXPECT_EQ(le16At(run.bytes, 36), 32);
    EXPECT_EQ(le16At(run.bytes, 38), 1);
    EXPECT_EQ(le16At(run.bytes, 40), 240);
    EXPECT_EQ(std::vector<uint8_t>(run.bytes.begin() + 42, run.bytes.begin() + 70), std::vector<uint8_t>(28, 0));
    EXPECT_EQ(std::string(run.bytes.begin() + 70, run.bytes.begin() + 74), "data");
    EXPECT_EQ(le32At(run.bytes, 74), data);
    EXPECT_TRUE(std::equal(file.begin() + 1024, file.end(), run.bytes.begin() + 78));
}

TEST(DartLoader, AnIndependentDecoderReadsTheResultAsTrueSpeech) {
    const DartRun run = runDart(dartFile(32 * 100));
    ASSERT_EQ(run.result, 0);
    const auto probe = test::run({"ffprobe", "-v", "error", "-show_entries", "stream=codec_name,sample_rate,channels",
                                  "-of", "default=nw=1", run.target.string()});
    EXPECT_NE(probe.out.find("codec_name=truespeech"), std::string::npos) << probe.out;
    EXPECT_NE(probe.out.find("sample_rate=8000"), std::string::npos);
    EXPECT_NE(probe.out.find("channels=1"), std::string::npos);
    const fs::path pcm = run.target.parent_path() / "decoded.raw";
    test::run({"ffmpeg", "-v", "error", "-i", run.target.string(), "-f", "s16le", pcm.string()});
    EXPECT_EQ(fs::file_size(pcm), 100u * 240 * 2);
}

TEST(DartLoader, HeaderOnlyFileGivesAnEmptyDataChunk) {
    for (size_t size : {1024, 100, 0}) {
        std::vector<uint8_t> file(size, 0);
        const DartRun run = runDart(file);
        EXPECT_EQ(run.result, 0);
        ASSERT_EQ(run.bytes.size(), 78u) << size;
        EXPECT_EQ(le32At(run.bytes, 4), 70u);
        EXPECT_EQ(le32At(run.bytes, 74), 0u);
    }
}

TEST(DartLoader, CancelGivesOneAndAMissingFileTwo) {
    EXPECT_EQ(runDart(dartFile(100000), 2).result, 1);
    test::RecordingProgress progress;
    EXPECT_EQ(loadDartFile(progress, "/nonexistent/x.dart", (test::freshDir("dart") / "T.wav").string()), 2);
    const fs::path source = test::freshDir("dart") / "a.dart";
    test::writeBytes(source, dartFile(64));
    EXPECT_EQ(loadDartFile(progress, source.string(), "/nonexistent/dir/T.wav"), 2) << "the target cannot be made";
}

}  // namespace
}  // namespace sondel
