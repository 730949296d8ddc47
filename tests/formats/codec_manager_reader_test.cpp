// The codec-manager WAV reader: the length estimate through the byte rate, the exact length once the end
// is met, the seek rule (restart a little before the estimated offset, decode forward) and MPEG audio.
#include "formats/codec_manager_reader.h"

#include <gtest/gtest.h>

#include "formats/format_factories.h"
#include "sound_file_fixture.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;

struct CodedFile {
    fs::path path;
    std::vector<int32_t> decoded;  // ffmpeg's decoding, × 16
};

CodedFile soxFile(const std::string& name, const std::vector<std::string>& coding, const std::string& seconds) {
    CodedFile f{test::freshDir("codec-reader") / name, {}};
    std::vector<std::string> argv{"sox", "-D", "-n", "-r", "8000", "-c", "1"};
    argv.insert(argv.end(), coding.begin(), coding.end());
    argv.insert(argv.end(), {f.path.string(), "synth", seconds, "sine", "200-3000", "vol", "0.9"});
    test::mustRun(argv);
    f.decoded = test::ffmpegInternal(f.path);
    return f;
}

std::vector<int32_t> readAt(AudioSource& source, int frame, int count) {
    std::vector<int32_t> out(static_cast<size_t>(count));
    source.seek(frame);
    source.read(out.data(), count);
    return out;
}

std::vector<int32_t> expectedFrom(const std::vector<int32_t>& decoded, int64_t first, int count) {
    std::vector<int32_t> out(static_cast<size_t>(count), 0);
    for (int i = 0; i < count; ++i)
        if (first + i >= 0 && first + i < static_cast<int64_t>(decoded.size())) out[i] = decoded[first + i];
    return out;
}

TEST(CodecManagerReader, LengthIsEstimatedUntilTheEndIsMet) {
    if (!test::haveSoxAndFfmpeg()) GTEST_SKIP() << "sox or ffmpeg missing";
    const CodedFile ima = soxFile("ima.wav", {"-e", "ima-adpcm"}, "3");
    AudioSourcePtr reader = openWavFile(ima.path.string());
    ASSERT_EQ(reader->status, 0);
    // sox's IMA blocks: 256 bytes of 505 frames, 4055 bytes per second; 48 blocks of data.
    const int64_t dataBytes = 256 * 48;
    EXPECT_EQ(reader->length(), dataBytes / 4055 * 8000 + (dataBytes % 4055) * 8000 / 4055);
    std::vector<int32_t> block(1000);
    reader->read(block.data(), 1000);
    EXPECT_EQ(block, expectedFrom(ima.decoded, 0, 1000));
    EXPECT_GT(reader->length(), 1000);
    const std::vector<int32_t> all = test::readWhole(*reader);
    EXPECT_EQ(all, ima.decoded);
    EXPECT_EQ(reader->length(), static_cast<int>(ima.decoded.size()));
}

// An IMA file whose data chunk is empty, as a recording stopped at once leaves it: no frame at all, also
// after a seek.
TEST(CodecManagerReader, AnEmptyDataChunkHasNoFrames) {
    if (!test::haveSoxAndFfmpeg()) GTEST_SKIP() << "sox or ffmpeg missing";
    const CodedFile ima = soxFile("empty-ima.wav", {"-e", "ima-adpcm"}, "1");
    std::vector<uint8_t> bytes = test::readBytes(ima.path);
    const auto data = std::search(bytes.begin(), bytes.end(), std::begin("data"), std::end("data") - 1);
    ASSERT_NE(data, bytes.end());
    bytes.erase(data + 4, bytes.end());
    bytes.insert(bytes.end(), {0, 0, 0, 0});
    test::writeBytes(ima.path, bytes);
    AudioSourcePtr reader = openWavFile(ima.path.string());
    ASSERT_EQ(reader->status, 0);
    EXPECT_EQ(reader->length(), 0);
    EXPECT_TRUE(test::readWhole(*reader).empty());
    reader->seek(100);
    EXPECT_EQ(reader->length(), 0);
}

TEST(CodecManagerReader, SeekRestartsBeforeTheEstimatedOffset) {
    if (!test::haveSoxAndFfmpeg()) GTEST_SKIP() << "sox or ffmpeg missing";
    const CodedFile ima = soxFile("ima.wav", {"-e", "ima-adpcm"}, "3");
    AudioSourcePtr reader = openWavFile(ima.path.string());
    for (int target : {-50, 0, 300, 505, 5000, 17171, 23000}) {
        // The decoder restarts at a block boundary found through the byte rate: 2 blocks before the
        // byte offset of the target, whose first frame is then also estimated through the byte rate.
        int64_t offset = int64_t(target) / 8000 * 4055 + int64_t(target) % 8000 * 4055 / 8000;
        offset = std::max<int64_t>(0, offset - 512) / 256 * 256;
        const int64_t estimated = offset / 4055 * 8000 + offset % 4055 * 8000 / 4055;
        const int64_t truth = offset / 256 * 505;
        const int64_t first = target <= 0 ? target : target + (truth - estimated);
        EXPECT_EQ(readAt(*reader, target, 700), expectedFrom(ima.decoded, first, 700)) << target;
        EXPECT_EQ(reader->position(), target + 700);
    }
    reader->seek(1000000);
    EXPECT_EQ(reader->position(), 1000000);
    EXPECT_EQ(reader->length(), 256 * 48 / 4055 * 8000 + (256 * 48 % 4055) * 8000 / 4055);
    std::vector<int32_t> block(100, 9);
    reader->read(block.data(), 100);
    EXPECT_EQ(block, std::vector<int32_t>(100, 0));
}

TEST(CodecManagerReader, ConstantRateCodingsSeekExactly) {
    if (!test::haveSoxAndFfmpeg()) GTEST_SKIP() << "sox or ffmpeg missing";
    const CodedFile pcm24 = soxFile("pcm24.wav", {"-b", "24"}, "2");
    AudioSourcePtr reader = openWavFile(pcm24.path.string());
    ASSERT_EQ(reader->status, 0);
    EXPECT_EQ(reader->length(), 16000);
    for (int target : {1, 8191, 8192, 12345, 15999})
        EXPECT_EQ(readAt(*reader, target, 500), expectedFrom(pcm24.decoded, target, 500)) << target;
}

TEST(CodecManagerReader, MpegAudioInWav) {
    if (!test::haveSoxAndFfmpeg()) GTEST_SKIP() << "sox or ffmpeg missing";
    const fs::path dir = test::freshDir("mpeg-wav");
    for (const char* codec : {"libmp3lame", "mp2"}) {
        const fs::path file = dir / (std::string(codec) + ".wav");
        test::mustRun({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=1.5", "-ac",
                       "2", "-ar", "22050", "-c:a", codec, "-b:a", "96k", "-f", "wav", file.string()});
        AudioSourcePtr reader = openWavFile(file.string());
        ASSERT_EQ(reader->status, 0) << codec;
        EXPECT_EQ(reader->channels, 2);
        EXPECT_EQ(test::readWhole(*reader, 3000), test::ffmpegInternal(file)) << codec;
    }
}

}  // namespace
}  // namespace sondel
