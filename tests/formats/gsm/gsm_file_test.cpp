// The ".gsm" and GSM WAV readers and writers: lengths, padding, headers, the reading contract with its
// kept frame, the seek rules and the placeholders.
#include "formats/gsm/gsm_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "audio/byte_order.h"
#include "formats/gsm/speech_fixture.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;

// One of the two containers, as the tests drive it.
struct Container {
    const char* name;
    int headerBytes;
    int blockBytes;
    int blockSamples;
    std::function<AudioSinkPtr(const std::string&)> create;
    // A reader over the whole file (WAV: the data after the header, to the end of the file).
    std::function<AudioSourcePtr(const std::string&)> open;
};

const Container kFrameFile{"gsm",
                           0,
                           33,
                           160,
                           [](const std::string& p) { return createGsmWriter(p); },
                           [](const std::string& p) { return openGsmFile(p); }};
const Container kWav{"wav",
                     kGsmWavHeaderBytes,
                     65,
                     320,
                     [](const std::string& p) { return createGsmWavWriter(p, 8000); },
                     [](const std::string& p) { return openGsmWavReader(p, 8000, kGsmWavHeaderBytes, -1); }};

// A speech-like test signal without outside programs: two gliding tones with an envelope.
std::vector<int32_t> testSignal(int frames) {
    std::vector<int32_t> out(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const double t = i / 8000.0;
        const double envelope = 0.5 + 0.5 * std::sin(2 * M_PI * 3 * t);
        out[i] = static_cast<int32_t>(
            envelope * (90000 * std::sin(2 * M_PI * (200 + 300 * t) * t) + 40000 * std::sin(2 * M_PI * 1300 * t)));
    }
    return out;
}

fs::path writeFile(const Container& c, const fs::path& dir, const std::vector<int32_t>& samples) {
    const fs::path path = dir / (std::string("coded.") + c.name);
    test::writeAll(*c.create(path.string()), samples);
    return path;
}

TEST(GsmFile, LengthsCountWholeFramesAndBlocks) {
    struct Row {
        const Container* container;
        size_t dataBytes;
        int frames;
    };
    const Row rows[] = {{&kFrameFile, 330, 1600}, {&kFrameFile, 329, 1440}, {&kFrameFile, 32, 0}, {&kFrameFile, 0, 0},
                        {&kWav, 130, 640},        {&kWav, 129, 320},        {&kWav, 64, 0}};
    const fs::path dir = test::freshDir("gsm-lengths");
    for (const Row& row : rows) {
        const fs::path path = dir / "file";
        test::writeBytes(path, std::vector<uint8_t>(row.container->headerBytes + row.dataBytes, 0));
        EXPECT_EQ(row.container->open(path.string())->length(), row.frames)
            << row.container->name << " " << row.dataBytes;
    }
}

TEST(GsmFile, WavDataSizeGovernsTheLengthUpToTheBlocksTheFileHolds) {
    const fs::path dir = test::freshDir("gsm-wav-size");
    const fs::path path = writeFile(kWav, dir, testSignal(640));  // two blocks on disk
    const std::vector<int32_t> whole = test::readAll(*kWav.open(path.string()));
    ASSERT_EQ(whole.size(), 640u);
    AudioSourcePtr shorter = openGsmWavReader(path.string(), 8000, kGsmWavHeaderBytes, 65);
    EXPECT_EQ(test::readAll(*shorter), std::vector<int32_t>(whole.begin(), whole.begin() + 320));
    for (int64_t claimed : {int64_t{195}, int64_t{0xFFFFFFFE}})
        EXPECT_EQ(openGsmWavReader(path.string(), 8000, kGsmWavHeaderBytes, claimed)->length(), 640) << claimed;
}

TEST(GsmFile, WritersCompleteTheLastFrameWithSilence) {
    struct Row {
        const Container* container;
        int samples;
        size_t fileBytes;
    };
    const Row rows[] = {{&kFrameFile, 0, 0}, {&kFrameFile, 1, 33}, {&kFrameFile, 160, 33}, {&kFrameFile, 161, 66},
                        {&kWav, 0, 48},      {&kWav, 161, 113},    {&kWav, 320, 113},      {&kWav, 321, 178}};
    const fs::path dir = test::freshDir("gsm-padding");
    for (const Row& row : rows) {
        const Container& c = *row.container;
        std::vector<int32_t> samples = testSignal(row.samples);
        const std::vector<uint8_t> written = test::readBytes(writeFile(c, dir, samples));
        EXPECT_EQ(written.size(), row.fileBytes) << c.name << " " << row.samples;
        // The same samples followed by explicit zeros up to the block end give the same bytes.
        samples.resize((samples.size() + c.blockSamples - 1) / c.blockSamples * c.blockSamples, 0);
        EXPECT_EQ(test::readBytes(writeFile(c, dir, samples)), written) << c.name << " " << row.samples;
    }
}

TEST(GsmFile, WavWriterPatchesItsHeader) {
    const fs::path path = test::freshDir("gsm-header") / "h.wav";
    {
        AudioSinkPtr writer = createGsmWavWriter(path.string(), 11025);
        const std::vector<int32_t> samples = testSignal(700);  // three blocks, the last one padded
        writer->write(samples.data(), 700);
        EXPECT_EQ(writer->framesWritten, 700);
        EXPECT_EQ(writer->sampleRate, 11025);
        EXPECT_EQ(writer->channels, 1);
    }
    const std::vector<uint8_t> h = test::readBytes(path);
    ASSERT_EQ(h.size(), 48u + 195u);
    EXPECT_EQ(std::string(h.begin(), h.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(h.begin() + 8, h.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(std::string(h.begin() + 40, h.begin() + 44), "data");
    const struct {
        int offset;
        int width;
        uint32_t value;
    } fields[] = {{4, 4, 195 + 40}, {16, 4, 20}, {20, 2, 49}, {22, 2, 1},   {24, 4, 11025}, {28, 4, 11025 * 65 / 320},
                  {32, 2, 65},      {34, 2, 0},  {36, 2, 2},  {38, 2, 320}, {44, 4, 195}};
    for (const auto& f : fields)
        EXPECT_EQ(f.width == 2 ? le16(&h[f.offset]) : le32(&h[f.offset]), f.value) << "offset " << f.offset;
}

class GsmReading : public ::testing::TestWithParam<const Container*> {
protected:
    void SetUp() override {
        dir_ = test::freshDir(std::string("gsm-reading-") + GetParam()->name);
        path_ = writeFile(*GetParam(), dir_, testSignal(5000));
        reader_ = GetParam()->open(path_.string());
        reference_ = test::readAll(*reader_);
        reader_->seek(0);
    }
    // The decoding after a seek to f: a fresh decoder from the start of the block that holds f.
    std::vector<int32_t> decodedFromBlockOf(int f) {
        const Container& c = *GetParam();
        std::vector<uint8_t> bytes = test::readBytes(path_);
        bytes.erase(bytes.begin() + c.headerBytes, bytes.begin() + c.headerBytes + f / c.blockSamples * c.blockBytes);
        const fs::path tail = dir_ / (std::string("tail.") + c.name);
        test::writeBytes(tail, bytes);
        const std::vector<int32_t> all = test::readAll(*c.open(tail.string()));
        return {all.begin() + f % c.blockSamples, all.end()};
    }

    fs::path dir_, path_;
    AudioSourcePtr reader_;
    std::vector<int32_t> reference_;
};

TEST_P(GsmReading, DescribesAMonoSourceOfWholeBlocks) {
    EXPECT_EQ(reader_->status, 0);
    EXPECT_EQ(reader_->sampleRate, 8000);
    EXPECT_EQ(reader_->channels, 1);
    EXPECT_EQ(reader_->peakBound, 0xFFFE0);
    EXPECT_EQ(reader_->length(),
              (5000 + GetParam()->blockSamples - 1) / GetParam()->blockSamples * GetParam()->blockSamples);
    EXPECT_GT(test::snrDb(testSignal(5000), reference_), 3.0);
}

TEST_P(GsmReading, ReadsOfAnySizeJoinUp) {
    const int sizes[] = {1, 7, 159, 160, 161, 333, 320, 8192};
    std::vector<int32_t> joined;
    for (int i = 0; joined.size() < reference_.size() + 100; ++i) {
        std::vector<int32_t> piece(static_cast<size_t>(sizes[i % 8]), -1);
        reader_->read(piece.data(), static_cast<int>(piece.size()));
        joined.insert(joined.end(), piece.begin(), piece.end());
        EXPECT_EQ(reader_->position(), static_cast<int>(joined.size()));
    }
    EXPECT_EQ(std::vector<int32_t>(joined.begin(), joined.begin() + reference_.size()), reference_);
    EXPECT_EQ(std::vector<int32_t>(joined.begin() + reference_.size(), joined.end()),
              std::vector<int32_t>(joined.size() - reference_.size(), 0));
}

TEST_P(GsmReading, ReadsAcrossTheEdgesDeliverZerosOutside) {
    std::vector<int32_t> buffer(300, -1);
    reader_->seek(-100);
    reader_->read(buffer.data(), 300);
    EXPECT_EQ(std::vector<int32_t>(buffer.begin(), buffer.begin() + 100), std::vector<int32_t>(100, 0));
    EXPECT_EQ(std::vector<int32_t>(buffer.begin() + 100, buffer.end()),
              std::vector<int32_t>(reference_.begin(), reference_.begin() + 200));
    EXPECT_EQ(reader_->position(), 200);

    const int length = reader_->length();
    reader_->seek(length + 500);
    reader_->read(buffer.data(), 300);
    EXPECT_EQ(buffer, std::vector<int32_t>(300, 0));
    EXPECT_EQ(reader_->position(), length + 800);
}

TEST_P(GsmReading, SeekRestartsTheDecoderAtTheBlockHoldingTheFrame) {
    const int length = reader_->length();
    for (int f : {1, 159, 160, 161, 319, 320, 1000, length - 1}) {
        reader_->seek(f);
        EXPECT_EQ(reader_->position(), f);
        std::vector<int32_t> expected = decodedFromBlockOf(f);
        std::vector<int32_t> got(expected.size() + 50, -1);
        reader_->read(got.data(), static_cast<int>(got.size()));
        expected.insert(expected.end(), 50, 0);
        EXPECT_EQ(got, expected) << "seek to " << f;
    }
    reader_->seek(length);
    std::vector<int32_t> after(10, -1);
    reader_->read(after.data(), 10);
    EXPECT_EQ(after, std::vector<int32_t>(10, 0));
    reader_->seek(0);  // back to the start with a fresh decoder: the same as the first decoding
    EXPECT_EQ(test::readAll(*reader_, 1000), reference_);
}

INSTANTIATE_TEST_SUITE_P(Containers, GsmReading, ::testing::Values(&kFrameFile, &kWav),
                         [](const auto& info) { return std::string(info.param->name); });

TEST(GsmFile, FailuresGivePlaceholdersWithTheirCodes) {
    const std::string missing = (test::freshDir("gsm-missing") / "absent" / "x").string();
    for (AudioSourcePtr source : {openGsmFile(missing), openGsmWavReader(missing, 8000, 48, -1)}) {
        EXPECT_EQ(source->status, 4);
        EXPECT_EQ(source->length(), 0);
    }
    for (AudioSinkPtr sink : {createGsmWriter(missing), createGsmWavWriter(missing, 8000)}) {
        EXPECT_EQ(sink->status & 1, 1);
        std::vector<int32_t> samples(400, 1000);
        sink->write(samples.data(), 400);  // ignored
    }
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_EQ(openGsmWavReader(missing + "-not-used", 0, 48, -1)->status, 4);
}

}  // namespace
}  // namespace sondel
