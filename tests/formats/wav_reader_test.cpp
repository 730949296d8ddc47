// The WAV reader: sox's files in every coding it writes, the chunk walk over damaged and unusual
// headers, and the reading contract at the edges.
#include <gtest/gtest.h>

#include <cstring>

#include "formats/format_factories.h"
#include "formats/g711.h"
#include "formats/reader_status.h"
#include "sound_file_fixture.h"
#include "wav_file_builder.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;

// The data chunk of a well-formed WAV file, found by a plain walk.
std::vector<uint8_t> dataChunkOf(const std::vector<uint8_t>& file) {
    for (size_t at = 12; at + 8 <= file.size();) {
        const uint32_t size =
            file[at + 4] | (file[at + 5] << 8) | (file[at + 6] << 16) | (uint32_t(file[at + 7]) << 24);
        if (std::memcmp(&file[at], "data", 4) == 0) return {file.begin() + at + 8, file.begin() + at + 8 + size};
        at += 8 + size + (size & 1);
    }
    return {};
}

int32_t floatTo16Internal(double f) {
    return static_cast<int32_t>(std::clamp(std::nearbyint(f * 32768.0), -32768.0, 32767.0)) * 16;
}

// The internal samples that the conversion rules give for the data bytes of one coding.
using PlainDecoding = std::vector<int32_t> (*)(const std::vector<uint8_t>&);

template <int Width, int Shift>
std::vector<int32_t> integers(const std::vector<uint8_t>& data) {
    std::vector<int32_t> out;
    for (size_t i = 0; i + Width <= data.size(); i += Width) {
        const int64_t v = test::signedLe(&data[i], Width);
        out.push_back(Width == 1 ? (data[i] - 128) * 4096 : static_cast<int32_t>(v >> Shift) * 16);
    }
    return out;
}

template <class Float>
std::vector<int32_t> floats(const std::vector<uint8_t>& data) {
    std::vector<int32_t> out;
    for (size_t i = 0; i + sizeof(Float) <= data.size(); i += sizeof(Float)) {
        Float f;
        std::memcpy(&f, &data[i], sizeof f);
        out.push_back(floatTo16Internal(f));
    }
    return out;
}

std::vector<int32_t> muLaw(const std::vector<uint8_t>& data) {
    std::vector<int32_t> out;
    for (uint8_t b : data) out.push_back(test::modelMuLawDecode(b));
    return out;
}

std::vector<int32_t> aLaw(const std::vector<uint8_t>& data) {
    std::vector<int32_t> out;
    for (uint8_t b : data) out.push_back(test::modelALawDecode(b));
    return out;
}

struct SoxCoding {
    std::vector<std::string> options;
    PlainDecoding plain;                         // null: compare with ffmpeg's decoding (and sox's within a few steps)
    std::vector<int> channelCounts = {1, 2, 3};  // 3 channels make sox write an extensible format
};

class SoxWavCodings : public ::testing::TestWithParam<SoxCoding> {};

TEST_P(SoxWavCodings, DecodeToTheValuesOfTheConversionRules) {
    if (!test::haveSoxAndFfmpeg()) GTEST_SKIP() << "sox or ffmpeg missing";
    const SoxCoding& coding = GetParam();
    for (int channels : coding.channelCounts) {
        const fs::path file = test::freshDir("sox-wav") / "coded.wav";
        std::vector<std::string> argv{"sox", "-D", "-n", "-r", "11025", "-c", std::to_string(channels)};
        argv.insert(argv.end(), coding.options.begin(), coding.options.end());
        argv.insert(argv.end(),
                    {file.string(), "synth", "0.4", "sine", "440", "sine", "1700", "square", "97", "vol", "0.98"});
        test::mustRun(argv);
        AudioSourcePtr reader = openWavFile(file.string());
        ASSERT_EQ(reader->status, 0) << coding.options[1];
        EXPECT_EQ(reader->sampleRate, 11025);
        EXPECT_EQ(reader->channels, channels);
        EXPECT_EQ(reader->peakBound, 0x7FFF0);
        const std::vector<int32_t> expected =
            coding.plain ? coding.plain(dataChunkOf(test::readBytes(file))) : test::ffmpegInternal(file);
        for (int block : {kBlockFrames, 1001}) {
            const std::vector<int32_t> got = test::readWhole(*reader, block);
            ASSERT_EQ(got.size(), expected.size()) << coding.options[1] << " block " << block;
            EXPECT_EQ(got, expected) << coding.options[1] << " channels " << channels << " block " << block;
        }
        if (!coding.plain) {
            // sox's own ADPCM decoders round differently; they must still hear the same signal.
            const std::vector<int32_t> bySox = test::soxInternal({}, file);
            ASSERT_EQ(bySox.size(), expected.size());
            double signal = 0, noise = 0;
            for (size_t i = 0; i < expected.size(); ++i) {
                signal += double(bySox[i]) * bySox[i];
                noise += (double(expected[i]) - bySox[i]) * (double(expected[i]) - bySox[i]);
            }
            EXPECT_GT(signal, 40 * noise) << coding.options[1];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sox, SoxWavCodings,
                         ::testing::Values(SoxCoding{{"-e", "unsigned-integer", "-b", "8"}, integers<1, 0>},
                                           SoxCoding{{"-e", "signed-integer", "-b", "16"}, integers<2, 0>},
                                           SoxCoding{{"-e", "signed-integer", "-b", "24"}, integers<3, 8>},
                                           SoxCoding{{"-e", "signed-integer", "-b", "32"}, integers<4, 16>},
                                           SoxCoding{{"-e", "floating-point", "-b", "32"}, floats<float>},
                                           SoxCoding{{"-e", "floating-point", "-b", "64"}, floats<double>},
                                           SoxCoding{{"-e", "a-law"}, aLaw}, SoxCoding{{"-e", "u-law"}, muLaw},
                                           SoxCoding{{"-e", "ima-adpcm"}, nullptr, {1, 2}},
                                           SoxCoding{{"-e", "ms-adpcm"}, nullptr, {1, 2}}));

// 16-bit mono frame i of the header tests.
int16_t pcmValue(int i) { return static_cast<int16_t>((i * 977) % 60000 - 30000); }
int32_t pcmFrame(int i) { return pcmValue(i) * 16; }

std::vector<uint8_t> pcmData(int frames) {
    std::vector<uint8_t> out;
    for (int i = 0; i < frames; ++i) test::appendLe(out, static_cast<uint16_t>(pcmValue(i)), 2);
    return out;
}

struct LayoutRow {
    const char* name;
    std::vector<uint8_t> file;
    uint8_t status;
    int frames;  // frames expected from the reader
};

std::vector<LayoutRow> layoutRows() {
    using namespace test;
    const auto fmt = chunk("fmt ", fmtPayload({}));
    const auto data = chunk("data", pcmData(10));
    const auto list = chunk("LIST", {'I', 'N', 'F', 'O', 'I', 'S', 'F', 'T', 3, 0, 0, 0, 'a', 'b', 0});
    const auto fact = chunk("fact", {10, 0, 0, 0});
    auto fmtWith = [](FmtFields f) { return chunk("fmt ", fmtPayload(f)); };
    std::vector<uint8_t> unfinished = riffWave({fmt, chunk("data", pcmData(10), 0xFFFFFFFF)});
    unfinished.resize(unfinished.size() - 4);  // the last two frames never arrived
    std::vector<uint8_t> negativeSkip = riffWave({chunk("junk", {1, 2}, 0x80000000), fmt, data});
    std::vector<uint8_t> truncatedFmt = riffWave({fmt});
    truncatedFmt.resize(30);
    return {
        {"plain", riffWave({fmt, data}), 0, 10},
        {"LIST before fmt, fact before data", riffWave({list, fmt, fact, data}), 0, 10},
        {"odd-sized chunk with its pad byte", riffWave({fmt, chunk("odd ", {1, 2, 3, 4, 5}), data}), 0, 10},
        {"18-byte fmt with cbSize", riffWave({fmtWith({.bytes = 18}), data}), 0, 10},
        {"data before fmt is skipped", riffWave({chunk("data", pcmData(3)), fmt, data}), 0, 10},
        {"leading foreign chunk", concat({chunk("JUNK", {1, 2, 3, 4, 5, 6, 7}), riffWave({fmt, data})}), 0, 10},
        {"leading RIFF of another form", concat({chunk("RIFF", {'A', 'V', 'I', ' ', 9, 9}), riffWave({fmt, data})}), 0,
         10},
        {"unfinished data size reads to the end", unfinished, 0, 8},
        {"data size beyond the file is cut to it", riffWave({fmt, chunk("data", pcmData(10), 40)}), 0, 10},
        {"196000 Hz", riffWave({fmtWith({.rate = 196000}), data}), 0, 10},
        {"255 channels",
         riffWave({fmtWith({.channels = 255, .bits = 8}), chunk("data", std::vector<uint8_t>(510, 128))}), 0, 2},
        {"0 channels", riffWave({fmtWith({.channels = 0}), data}), 3, 0},
        {"256 channels", riffWave({fmtWith({.channels = 256}), data}), 3, 0},
        {"200000 Hz", riffWave({fmtWith({.rate = 200000}), data}), 3, 0},
        {"0 Hz", riffWave({fmtWith({.rate = 0}), data}), 3, 0},
        {"fmt of 14 bytes", riffWave({chunk("fmt ", std::vector<uint8_t>(14)), data}), 3, 0},
        {"fmt of 8194 bytes", riffWave({fmtWith({.bytes = 8194}), data}), 3, 0},
        {"fmt cut short", truncatedFmt, 3, 0},
        {"no data chunk", riffWave({fmt, list}), 3, 0},
        {"no fmt chunk", riffWave({data}), 3, 0},
        {"skipped chunk of negative size", negativeSkip, 3, 0},
        {"foreign chunk of 4 bytes", chunk("JUNK", {1, 2, 3, 4}), 3, 0},
        {"empty file", {}, 3, 0},
        {"PCM of 0 bits", riffWave({fmtWith({.bits = 0}), data}), 3, 0},
        {"unknown tag", riffWave({fmtWith({.tag = 0x7777}), data}), kStatusUnsupportedEncoding, 0},
    };
}

TEST(WavReader, ChunkWalk) {
    for (const LayoutRow& row : layoutRows()) {
        const fs::path file = test::freshDir("wav-layout") / "case.wav";
        test::writeBytes(file, row.file);
        AudioSourcePtr reader = openWavFile(file.string());
        EXPECT_EQ(reader->status, row.status) << row.name;
        if (row.status != 0) {
            EXPECT_EQ(reader->length(), 0) << row.name;
            continue;
        }
        EXPECT_EQ(reader->length(), row.frames) << row.name;
        const std::vector<int32_t> got = test::readWhole(*reader);
        ASSERT_EQ(got.size(), static_cast<size_t>(row.frames * reader->channels)) << row.name;
        if (reader->channels != 1) continue;
        for (int i = 0; i < row.frames; ++i) EXPECT_EQ(got[i], i < 10 ? pcmFrame(i) : 0) << row.name << " frame " << i;
    }
}

TEST(WavReader, MissingFileAndBitWidths) {
    EXPECT_EQ(openWavFile((test::sandbox() / "no-such.wav").string())->status, 4);
    const fs::path dir = test::freshDir("wav-bits");
    // 1 to 8 bits read as unsigned 8-bit, 9 to 16 as signed 16-bit, whatever the block alignment says.
    for (uint16_t bits : {4, 8, 12, 16}) {
        const std::vector<uint8_t> data = bits <= 8 ? std::vector<uint8_t>{0, 128, 255, 64} : pcmData(2);
        const fs::path file = dir / ("bits" + std::to_string(bits) + ".wav");
        test::writeBytes(
            file, test::riffWave({test::chunk("fmt ", test::fmtPayload({.bits = bits})), test::chunk("data", data)}));
        AudioSourcePtr reader = openWavFile(file.string());
        ASSERT_EQ(reader->status, 0) << bits;
        const std::vector<int32_t> got = test::readWhole(*reader);
        if (bits <= 8)
            EXPECT_EQ(got, (std::vector<int32_t>{-128 * 4096, 0, 127 * 4096, -64 * 4096}));
        else
            EXPECT_EQ(got, (std::vector<int32_t>{pcmFrame(0), pcmFrame(1)}));
    }
}

TEST(WavReader, ReadsHonourTheEdgesOfTheMaterial) {
    const fs::path file = test::freshDir("wav-edges") / "edges.wav";
    test::writeBytes(file,
                     test::riffWave({test::chunk("fmt ", test::fmtPayload({})), test::chunk("data", pcmData(250))}));
    AudioSourcePtr reader = openWavFile(file.string());
    ASSERT_EQ(reader->length(), 250);
    std::vector<int32_t> buf(300, 7);
    reader->seek(-100);
    reader->read(buf.data(), 300);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(buf[i], 0);
    for (int i = 100; i < 300; ++i) ASSERT_EQ(buf[i], pcmFrame(i - 100));
    EXPECT_EQ(reader->position(), 200);
    reader->read(buf.data(), 100);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(buf[i], pcmFrame(200 + i));
    for (int i = 50; i < 100; ++i) EXPECT_EQ(buf[i], 0);
    reader->seek(1000);
    reader->read(buf.data(), 10);
    EXPECT_EQ(reader->position(), 1010);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(buf[i], 0);
    reader->seek(-20);
    reader->read(buf.data(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(buf[i], 0);
    reader->seek(123);
    reader->read(buf.data(), 3);
    EXPECT_EQ(buf[0], pcmFrame(123));
    EXPECT_EQ(buf[2], pcmFrame(125));
}

TEST(WavReader, TruncatedFilesNeverFailBeyondTheirStatus) {
    if (!test::haveSoxAndFfmpeg()) GTEST_SKIP() << "sox missing";
    const fs::path dir = test::freshDir("wav-cut");
    for (const char* coding : {"signed-integer", "ima-adpcm", "u-law", "floating-point"}) {
        const fs::path whole = dir / "whole.wav";
        test::mustRun(
            {"sox", "-n", "-r", "8000", "-c", "2", "-e", coding, whole.string(), "synth", "0.05", "sine", "300"});
        const std::vector<uint8_t> bytes = test::readBytes(whole);
        for (size_t cut = 0; cut < bytes.size(); cut += 3) {
            const fs::path file = dir / "cut.wav";
            test::writeBytes(file, {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)});
            AudioSourcePtr reader = openWavFile(file.string());
            if (reader->status != 0) {
                EXPECT_EQ(reader->status, 3) << coding << " cut at " << cut;
                continue;
            }
            const std::vector<int32_t> got = test::readWhole(*reader);
            EXPECT_LE(got.size(), 2u * 400 + 2 * 1024) << coding << " cut at " << cut;
        }
    }
}

}  // namespace
}  // namespace sondel
