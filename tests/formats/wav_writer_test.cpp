// The WAV writers: the PCM writer's 46-byte header, keepFrames and truncate; the codec-manager writer's
// header around the chosen record; what sox and ffmpeg read back; the format acceptance.
#include "formats/wav_writer.h"

#include <gtest/gtest.h>

#include "audio/sample_math.h"
#include "formats/codec_manager.h"
#include "formats/format_factories.h"
#include "formats/g711.h"
#include "formats/wav_format_acceptance.h"
#include "sound_file_fixture.h"
#include "wav_file_builder.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;

uint32_t le32At(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}

// The 46-byte header as the layout table gives it.
std::vector<uint8_t> expectedPcmHeader(uint32_t rate, uint16_t channels, uint16_t bytes, uint32_t dataBytes) {
    using test::appendLe;
    std::vector<uint8_t> h{'R', 'I', 'F', 'F'};
    appendLe(h, dataBytes == 0xFFFFFFFF ? dataBytes : dataBytes + 38, 4);
    h.insert(h.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    appendLe(h, 18, 4);
    appendLe(h, 1, 2);
    appendLe(h, channels, 2);
    appendLe(h, rate, 4);
    appendLe(h, rate * channels * bytes, 4);
    appendLe(h, channels * bytes, 2);
    appendLe(h, 8 * bytes, 2);
    appendLe(h, 0, 2);
    h.insert(h.end(), {'d', 'a', 't', 'a'});
    appendLe(h, dataBytes, 4);
    return h;
}

std::vector<uint8_t> head(const std::vector<uint8_t>& bytes, size_t n) { return {bytes.begin(), bytes.begin() + n}; }

TEST(PcmWavWriter, HeaderWhileWritingAndWhenDone) {
    const fs::path file = test::freshDir("pcm-wav") / "out.wav";
    const std::vector<int32_t> signal = test::testSignal(3000, 2);
    {
        AudioSinkPtr writer = createPcmWavWriter(file.string(), 22050, 2, 16);
        ASSERT_EQ(writer->status, 0);
        test::writeWhole(*writer, signal);
        EXPECT_EQ(writer->framesWritten, 3000);
        std::fflush(nullptr);
        EXPECT_EQ(head(test::readBytes(file), 46), expectedPcmHeader(22050, 2, 2, 0xFFFFFFFF));
    }
    const std::vector<uint8_t> bytes = test::readBytes(file);
    ASSERT_EQ(bytes.size(), 46u + 12000);
    EXPECT_EQ(head(bytes, 46), expectedPcmHeader(22050, 2, 2, 12000));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 46, bytes.end()), test::pcm16Bytes(signal));
}

TEST(PcmWavWriter, SoxAndFfmpegReadTheExactSamples) {
    if (!test::haveSoxAndFfmpeg()) GTEST_SKIP() << "sox or ffmpeg missing";
    for (int bits : {8, 16}) {
        for (int channels : {1, 2}) {
            const fs::path file = test::freshDir("pcm-wav-peers") / "out.wav";
            std::vector<int32_t> signal = test::testSignal(5000, channels);
            signal[7] = 0x7FFF7;  // still +32767 after rounding
            test::writeWhole(*createPcmWavWriter(file.string(), 11025, channels, bits), signal);
            std::vector<int32_t> expected = signal;
            for (int32_t& v : expected) v = bits == 8 ? fromU8(toU8(v)) : fromS16(toS16(v));
            EXPECT_EQ(test::soxi("-b", file), std::to_string(bits));
            test::expectPeersRead(file, 11025, channels, expected);
            EXPECT_EQ(test::readWhole(*openWavFile(file.string())), expected);
        }
    }
}

TEST(PcmWavWriter, KeepFramesContinuesAnExistingFile) {
    const fs::path file = test::freshDir("pcm-wav-keep") / "take.wav";
    const std::vector<int32_t> first = test::testSignal(1000, 1);
    test::writeWhole(*createPcmWavWriter(file.string(), 8000, 1, 16), first);
    const std::vector<int32_t> more(100, 4096);
    struct Row {
        int keep;
        size_t kept;  // frames of the first take that remain
    };
    for (const Row row : {Row{600, 600}, Row{5000, 1000}, Row{0, 0}, Row{-3, 0}}) {
        {
            test::writeWhole(*createPcmWavWriter(file.string(), 8000, 1, 16), first);
            AudioSinkPtr writer = createPcmWavWriter(file.string(), 8000, 1, 16, row.keep);
            EXPECT_EQ(writer->framesWritten, static_cast<int>(row.kept)) << row.keep;
            test::writeWhole(*writer, more);
        }
        std::vector<int32_t> expected(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(row.kept));
        expected.insert(expected.end(), more.begin(), more.end());
        const std::vector<uint8_t> bytes = test::readBytes(file);
        EXPECT_EQ(le32At(bytes, 42), expected.size() * 2) << row.keep;
        EXPECT_EQ(test::readWhole(*openWavFile(file.string())), expected) << row.keep;
    }
}

TEST(PcmWavWriter, TruncateCutsTheWrittenStream) {
    const fs::path file = test::freshDir("pcm-wav-cut") / "cut.wav";
    const std::vector<int32_t> signal = test::testSignal(1000, 2);
    {
        AudioSinkPtr writer = createPcmWavWriter(file.string(), 8000, 2, 16);
        test::writeWhole(*writer, signal);
        writer->truncate(2000);  // more than written: nothing happens
        EXPECT_EQ(writer->framesWritten, 1000);
        writer->truncate(400);
        EXPECT_EQ(writer->framesWritten, 400);
        writer->write(signal.data() + 2 * 900, 50);
    }
    std::vector<int32_t> expected(signal.begin(), signal.begin() + 800);
    expected.insert(expected.end(), signal.begin() + 1800, signal.begin() + 1900);
    EXPECT_EQ(test::readBytes(file).size(), 46u + 450 * 4);
    EXPECT_EQ(test::readWhole(*openWavFile(file.string())), expected);
    {
        AudioSinkPtr writer = createPcmWavWriter(file.string(), 8000, 2, 16);
        test::writeWhole(*writer, signal);
        writer->truncate(-5);
        EXPECT_EQ(writer->framesWritten, 0);
    }
    EXPECT_EQ(test::readBytes(file).size(), 46u);
}

TEST(PcmWavWriter, PlaceholdersAndFailures) {
    const fs::path dir = test::freshDir("pcm-wav-fail");
    AudioSinkPtr wide = createPcmWavWriter((dir / "wide.wav").string(), 8000, 1, 24);
    EXPECT_EQ(wide->status, 1);
    EXPECT_FALSE(fs::exists(dir / "wide.wav"));
    AudioSinkPtr nowhere = createPcmWavWriter((dir / "missing" / "x.wav").string(), 8000, 1, 16);
    EXPECT_EQ(nowhere->status & 1, 1);
    nowhere->write(test::testSignal(10, 1).data(), 10);
    AudioSinkPtr noChannels = createPcmWavWriter((dir / "none.wav").string(), 8000, 0, 16);
    EXPECT_EQ(noChannels->status & 1, 1);
}

// A continued recording at the RIFF limit (a sparse file of 4 GiB): the next frame would make the sizes
// wrong, so the writer fails instead, and the frames it continued stay in the file.
TEST(PcmWavWriter, AWriteBeyondTheRiffLimitFailsTheWriter) {
    const fs::path path = test::freshDir("pcm-wav-limit") / "long.wav";
    constexpr int kLimitFrames = 1073741814;  // stereo 16-bit: RIFF size = data + 38 below 0xFFFFFFFF
    test::writeBytes(path, {});
    fs::resize_file(path, 46 + uint64_t{kLimitFrames} * 4);
    {
        AudioSinkPtr writer = createPcmWavWriter(path.string(), 44100, 2, 16, kLimitFrames);
        ASSERT_EQ(writer->status, 0);
        EXPECT_EQ(writer->framesWritten, kLimitFrames);
        const std::vector<int32_t> frame(2, 0);
        writer->write(frame.data(), 1);
        EXPECT_EQ(writer->status & 1, 1);
        EXPECT_EQ(writer->framesWritten, kLimitFrames);
    }
    EXPECT_EQ(fs::file_size(path), 46 + uint64_t{kLimitFrames} * 4);
}

WaveFormat imaFormat(uint16_t blockAlign, uint16_t samplesPerBlock) {
    WaveFormat f;
    f.format = AudioFormat{17,         1, 8000, static_cast<uint32_t>(uint64_t(blockAlign) * 8000 / samplesPerBlock),
                           blockAlign, 4, 2};
    f.extra = {static_cast<uint8_t>(samplesPerBlock), static_cast<uint8_t>(samplesPerBlock >> 8)};
    return f;
}

WaveFormat plainFormat(uint16_t tag, uint16_t channels, uint16_t bits) {
    WaveFormat f;
    f.format = AudioFormat::pcm(8000, channels, bits);
    f.format.formatTag = tag;
    return f;
}

TEST(CodecManagerWriter, HeaderCarriesTheChosenRecordAndPeersDecodeTheData) {
    if (!test::haveSoxAndFfmpeg()) GTEST_SKIP() << "sox or ffmpeg missing";
    const fs::path dir = test::freshDir("codec-writer");
    std::vector<int32_t> signal(4000);
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = static_cast<int32_t>(std::lround(20000 * std::sin(i * 0.07))) * 16;
    struct Row {
        const char* name;
        WaveFormat format;
        bool exact;  // the peers decode exactly our own reading of the file
    };
    const Row rows[] = {
        {"A-law", plainFormat(6, 1, 8), true},
        {"µ-law", plainFormat(7, 1, 8), true},
        {"PCM 24-bit", plainFormat(1, 1, 24), true},
        {"float", plainFormat(3, 1, 32), true},
        {"IMA ADPCM, 256-byte blocks", imaFormat(256, 505), false},
    };
    for (const Row& row : rows) {
        const fs::path file = dir / "coded.wav";
        {
            AudioSinkPtr writer = createWavWriter(file.string(), row.format);
            ASSERT_EQ(writer->status, 0) << row.name;
            test::writeWhole(*writer, signal);
        }
        const std::vector<uint8_t> bytes = test::readBytes(file);
        const std::vector<uint8_t> record = row.format.toBytes();
        ASSERT_GT(bytes.size(), record.size() + 28);
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 20, bytes.begin() + 20 + record.size()), record) << row.name;
        const uint32_t dataBytes = le32At(bytes, 24 + record.size());
        EXPECT_EQ(dataBytes, bytes.size() - record.size() - 28) << row.name;
        EXPECT_EQ(le32At(bytes, 4), dataBytes + record.size() + 20) << row.name;
        EXPECT_EQ(le32At(bytes, 16), record.size());
        const std::vector<int32_t> ours = test::readWhole(*openWavFile(file.string()));
        const std::vector<int32_t> byFfmpeg = test::ffmpegInternal(file);
        EXPECT_EQ(ours, byFfmpeg) << row.name;
        if (row.exact) {
            EXPECT_EQ(test::soxInternal({}, file), ours) << row.name;
        }
        ASSERT_GE(ours.size(), signal.size()) << row.name;
        double signalEnergy = 0, noise = 0;
        for (size_t i = 0; i < signal.size(); ++i) {
            signalEnergy += double(signal[i]) * signal[i];
            noise += (double(ours[i]) - signal[i]) * (double(ours[i]) - signal[i]);
        }
        EXPECT_GT(signalEnergy, 50 * noise) << row.name;
    }
}

TEST(CodecManagerWriter, WiderPcmKeepsTheLow16BitsOfTheFormat) {
    if (!test::haveSoxAndFfmpeg()) GTEST_SKIP() << "ffmpeg missing";
    const fs::path file = test::freshDir("pcm24-writer") / "pcm24.wav";
    const std::vector<int32_t> signal = test::testSignal(2000, 2);
    test::writeWhole(*createWavWriter(file.string(), plainFormat(1, 2, 24)), signal);
    EXPECT_EQ(test::soxi("-b", file), "24");
    EXPECT_EQ(test::ffmpegInternal(file), signal);
}

TEST(CodecManagerWriter, FormatsWithoutAnEncoderGiveAFailedSink) {
    const fs::path dir = test::freshDir("codec-writer-fail");
    for (const WaveFormat& f : {plainFormat(0x7777, 1, 16), imaFormat(256, 300), plainFormat(6, 1, 16)})
        EXPECT_EQ(createWavWriter((dir / "x.wav").string(), f)->status & 1, 1) << f.format.formatTag;
}

TEST(WavFormatAcceptance, PcmAlwaysTag66NeverOthersWhenEncodable) {
    EXPECT_TRUE(wavFormatAvailable(plainFormat(1, 2, 16)));
    EXPECT_TRUE(wavFormatAvailable(plainFormat(1, 0, 0)));
    EXPECT_FALSE(wavFormatAvailable(plainFormat(66, 1, 16)));
    EXPECT_TRUE(wavFormatAvailable(plainFormat(6, 1, 8)));
    EXPECT_TRUE(wavFormatAvailable(imaFormat(256, 505)));
    EXPECT_FALSE(wavFormatAvailable(imaFormat(256, 504)));
    EXPECT_FALSE(wavFormatAvailable(plainFormat(0x7777, 1, 16)));
    WaveFormat suggested;
    ASSERT_TRUE(suggestCodecFormat(17, 22050, 2, 4, suggested));
    EXPECT_EQ(suggested.format.formatTag, 17);
    EXPECT_EQ(suggested.format.channels, 2);
    EXPECT_EQ(suggested.format.samplesPerSec, 22050u);
    EXPECT_TRUE(wavFormatAvailable(suggested));
    EXPECT_FALSE(suggestCodecFormat(0x7777, 8000, 1, 16, suggested));
}

}  // namespace
}  // namespace sondel
