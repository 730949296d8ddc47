// Raw files in the nine RawCodec codings: sox's raw files decode to the plain values of each coding,
// and sox reads back what the raw writer wrote.
#include "formats/raw_file.h"

#include <gtest/gtest.h>

#include <bit>

#include "formats/dialogic/dialogic_file.h"
#include "formats/format_factories.h"
#include "sound_file_fixture.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;

float floatAt(const uint8_t* p, bool bigEndian) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= uint32_t(p[bigEndian ? 3 - i : i]) << (8 * i);
    return std::bit_cast<float>(bits);
}

struct RawRow {
    int32_t codec;
    std::vector<std::string> sox;  // sox's options for the coding
    int width;
    int32_t (*plain)(const uint8_t*);
    int32_t peakBound;
};

const RawRow kRows[] = {
    {1, {"-e", "u-law"}, 1, [](const uint8_t* p) { return test::modelMuLawDecode(*p); }, 0x7E000},
    {2, {"-e", "a-law"}, 1, [](const uint8_t* p) { return test::modelALawDecode(*p); }, 0x7E000},
    {3,
     {"-e", "signed", "-b", "16", "-L"},
     2,
     [](const uint8_t* p) { return int32_t(test::signedLe(p, 2)) * 16; },
     0x7FFF0},
    {4, {"-e", "unsigned", "-b", "8"}, 1, [](const uint8_t* p) { return (int32_t(*p) - 128) * 4096; }, 0x7FFF0},
    {5, {"-e", "signed", "-b", "8"}, 1, [](const uint8_t* p) { return int32_t(int8_t(*p)) * 4096; }, 0x7FFF0},
    {6,
     {"-e", "signed", "-b", "16", "-B"},
     2,
     [](const uint8_t* p) { return int32_t(test::signedBe(p, 2)) * 16; },
     0x7FFF0},
    {7,
     {"-e", "float", "-b", "32", "-L"},
     4,
     [](const uint8_t* p) { return int32_t(double(floatAt(p, false)) * 524288.0); },
     0x1000A8},
    {8,
     {"-e", "float", "-b", "32", "-B"},
     4,
     [](const uint8_t* p) { return int32_t(double(floatAt(p, true)) * 524272.0); },
     0x1000A8},
};

std::vector<std::string> soxRawOptions(const RawRow& row, int rate, int channels) {
    std::vector<std::string> o{"-t", "raw", "-r", std::to_string(rate), "-c", std::to_string(channels)};
    o.insert(o.end(), row.sox.begin(), row.sox.end());
    return o;
}

TEST(RawFile, SoxRawFilesDecodeToThePlainValues) {
    if (!test::haveSoxAndFfmpeg()) GTEST_SKIP() << "sox missing";
    for (const RawRow& row : kRows) {
        const fs::path file = test::freshDir("raw-sox") / "sox.raw";
        std::vector<std::string> argv{"sox", "-D", "-n"};
        const auto options = soxRawOptions(row, 16000, 2);
        argv.insert(argv.end(), options.begin(), options.end());
        argv.insert(argv.end(), {file.string(), "synth", "0.3", "sine", "440", "sine", "3000", "vol", "0.999"});
        test::mustRun(argv);
        const std::vector<uint8_t> bytes = test::readBytes(file);
        std::vector<int32_t> expected;
        for (size_t at = 0; at + row.width <= bytes.size(); at += row.width) expected.push_back(row.plain(&bytes[at]));
        AudioSourcePtr reader = openRawFile(file.string(), {16000, 2, row.codec});
        ASSERT_EQ(reader->status, 0) << row.codec;
        EXPECT_EQ(reader->sampleRate, 16000);
        EXPECT_EQ(reader->channels, 2);
        EXPECT_EQ(reader->peakBound, row.peakBound) << row.codec;
        EXPECT_EQ(reader->length(), static_cast<int>(bytes.size() / row.width / 2));
        EXPECT_EQ(test::readWhole(*reader, 1234), expected) << row.codec;
    }
}

TEST(RawFile, SoxReadsBackWhatTheWriterWrote) {
    if (!test::haveSoxAndFfmpeg()) GTEST_SKIP() << "sox missing";
    const std::vector<int32_t> signal = test::testSignal(3000, 2);
    for (const RawRow& row : kRows) {
        const fs::path file = test::freshDir("raw-writer") / "out.raw";
        test::writeWhole(*createRawWriter(file.string(), {8000, 2, row.codec}), signal);
        EXPECT_EQ(test::readBytes(file).size(), signal.size() * row.width) << row.codec;
        // Sondel decodes each sample to its coding's value, and so does sox, which reads floats to the
        // nearest 16-bit step; big-endian floats carry the 524272 scale, a step at most from the sample.
        const std::vector<int32_t> ours = test::readWhole(*openRawFile(file.string(), {8000, 2, row.codec}));
        const std::vector<int32_t> bySox = test::soxInternal(soxRawOptions(row, 8000, 2), file);
        ASSERT_EQ(bySox.size(), signal.size()) << row.codec;
        for (size_t i = 0; i < signal.size(); ++i)
            ASSERT_NEAR(bySox[i], ours[i], row.codec == 8 ? 32 : 0) << row.codec << " " << i;
        if (row.width > 1 && row.codec != 8) {
            EXPECT_EQ(ours, signal) << row.codec;
        }
    }
}

TEST(RawFile, CodecsOutsideTheTableAndChannelDefaults) {
    const fs::path dir = test::freshDir("raw-cases");
    const fs::path file = dir / "in.raw";
    test::writeBytes(file, {0, 1, 2, 3, 4, 5, 6, 7});
    for (int32_t codec : {-1, 9, 100}) {
        EXPECT_EQ(openRawFile(file.string(), {8000, 1, codec})->status, 1) << codec;
        EXPECT_EQ(createRawWriter((dir / "x.raw").string(), {8000, 1, codec})->status, 1) << codec;
    }
    AudioSourcePtr mono = openRawFile(file.string(), {8000, 0, 3});
    EXPECT_EQ(mono->status, 0);
    EXPECT_EQ(mono->channels, 1);
    EXPECT_EQ(mono->length(), 4);
    AudioSourcePtr vox = openRawFile(file.string(), {6000, 1, 0});
    EXPECT_EQ(vox->status, 0);
    EXPECT_EQ(vox->sampleRate, 6000);
    EXPECT_EQ(vox->length(), 16);
    EXPECT_EQ(openRawFile((dir / "missing.raw").string(), {8000, 1, 3})->status, 4);
    EXPECT_EQ(openRawFile((dir / "missing.raw").string(), {8000, 1, 0})->status, 4);
}

TEST(RawFile, LengthFollowsAGrowingFile) {
    const fs::path file = test::freshDir("raw-grow") / "grow.raw";
    test::writeBytes(file, {1, 0, 2, 0});
    AudioSourcePtr reader = openRawFile(file.string(), {8000, 1, 3});
    std::vector<int32_t> buf(4, 9);
    reader->read(buf.data(), 4);
    EXPECT_EQ(buf, (std::vector<int32_t>{16, 32, 0, 0}));
    test::writeBytes(file, {1, 0, 2, 0, 3, 0, 4, 0, 5});  // a partial frame does not count
    EXPECT_EQ(reader->length(), 4);
    reader->seek(2);
    reader->read(buf.data(), 4);
    EXPECT_EQ(buf, (std::vector<int32_t>{48, 64, 0, 0}));
}

}  // namespace
}  // namespace sondel
