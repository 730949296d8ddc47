// The choice of readers and writers by extension and the sondelctl commands built on it: info, convert
// and wavformat set.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "audio/convert_stream.h"
#include "formats/format_choice.h"
#include "formats/format_factories.h"
#include "formats/raw_audio_settings.h"
#include "sound_file_fixture.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;

// The extension comes back in lower case with its dot, and only the last part of the path counts:
// the dot in "C:\a.b\take" or "/a.b/take" belongs to a directory, whichever separator is used.
TEST(FormatChoice, ExtensionsCompareWithoutCase) {
    EXPECT_EQ(fileExtension("/music/SONG.WAV"), ".wav");
    EXPECT_EQ(fileExtension("C:\\a.b\\take"), "");
    EXPECT_EQ(fileExtension("/a.b/take"), "");
    EXPECT_EQ(fileExtension("take.Aiff"), ".aiff");
    EXPECT_EQ(fileExtension("noext"), "");
    const fs::path dir = test::freshDir("choice");
    const fs::path song = dir / "SONG.WAV";
    // The file has to exist, because the choice below also opens it and its source must report
    // status 0.
    test::writeWhole(*createPcmWavWriter(song.string(), 8000, 1, 16), test::testSignal(100, 1));
    const ReaderChoice choice = openBuiltInReader(song.string());
    EXPECT_EQ(choice.reader, "openWavFile");
    EXPECT_EQ(choice.source->status, 0);
    EXPECT_EQ(openBuiltInReader((dir / "x.ogg").string()).reader, "");
    // An extension without a writer still yields a sink that can be dereferenced; the refusal
    // shows only in its status.
    EXPECT_EQ(createWriterByExtension((dir / "x.snd").string())->status, 1);
    EXPECT_EQ(createWriterByExtension((dir / "x.ogg").string())->status, 1);
}

TEST(FormatChoice, WritersTakeTheirFixedFormatsAndStoredSettings) {
    const fs::path dir = test::freshDir("choice-writers");
    // With no stored WAV format, a.wav gets 44100 Hz stereo. The stored rates 22050 and 6000 occur
    // in no other row, so a writer that ignored its own section would show up.
    fs::remove(wavCodecFilePath());
    saveRawAudioSettings(kRawAudioSection, {22050, 2, kRawPcm16Be});
    saveRawAudioSettings(kVoxAudioSection, {6000, 1, kRawDialogicAdpcm});
    struct Row {
        const char* name;
        int32_t rate;
        int channels;
    };
    for (const Row& r : {Row{"a.wav", 44100, 2}, Row{"a.au", 44100, 2}, Row{"a.aif", 44100, 2}, Row{"a.AIFF", 44100, 2},
                         Row{"a.gsm", 8000, 1}, Row{"a.raw", 22050, 2}, Row{"a.vox", 6000, 1}}) {
        AudioSinkPtr writer = createWriterByExtension((dir / r.name).string());
        EXPECT_EQ(writer->status, 0) << r.name;
        EXPECT_EQ(writer->sampleRate, r.rate) << r.name;
        EXPECT_EQ(writer->channels, r.channels) << r.name;
    }
}

// A wrong exit code is recorded without stopping, so the output is still parsed; output that is
// not JSON makes parse throw, which fails the test.
nlohmann::json infoOf(const fs::path& file, int expectedExit) {
    const test::CommandResult r = test::sondelctl({"info", file.string()});
    EXPECT_EQ(r.exitCode, expectedExit) << r.err;
    return nlohmann::json::parse(r.out);
}

TEST(InfoCommand, OneLineOfJson) {
    const fs::path dir = test::freshDir("info");
    const fs::path wav = dir / "tone.wav";
    test::writeWhole(*createPcmWavWriter(wav.string(), 11025, 2, 16), test::testSignal(777, 2));
    const nlohmann::json info = infoOf(wav, 0);
    // Whole objects are compared, so a missing or additional key fails too, while key order does
    // not matter. The length counts frames, not samples, and the peak bound is 32767 * 16 =
    // 524272, the 16-bit maximum on the internal scale.
    EXPECT_EQ(info, nlohmann::json::parse(R"({"reader":"openWavFile","status":0,"sampleRate":11025,"channels":2,)"
                                          R"("length":777,"peakBound":524272})"));
    // A file nothing can read: the import dispatch ends with 2 and a placeholder.
    const nlohmann::json missing = infoOf(dir / "missing.au", 2);
    // The status inside the JSON and the exit code are separate numbers: 1 here, 2 for the
    // process.
    EXPECT_EQ(missing["status"], 1);
    EXPECT_EQ(missing["length"], 0);
    EXPECT_NE(test::sondelctl({"info"}).exitCode, 0);
}

// Reads headerless little-endian 32-bit samples, with the channels left interleaved. The division
// drops bytes after the last whole group of four.
std::vector<int32_t> rawS32(const fs::path& file) {
    const std::vector<uint8_t> bytes = test::readBytes(file);
    std::vector<int32_t> out(bytes.size() / 4);
    for (size_t i = 0; i < out.size(); ++i) out[i] = int32_t(test::signedLe(&bytes[4 * i], 4));
    return out;
}

TEST(ConvertCommand, RawS32AndWritersByExtension) {
    const fs::path dir = test::freshDir("convert");
    fs::remove(wavCodecFilePath());
    // A .raw file has no header, so out.raw is both written and read back by this stored
    // description. It has to be 44100 Hz stereo like the input for the samples to match.
    saveRawAudioSettings(kRawAudioSection, {44100, 2, kRawPcm16Be});
    const fs::path wav = dir / "in.wav";
    // Within the 16-bit full scale 0x7FFF0, so that no limiter of the export path touches it.
    std::vector<int32_t> signal = test::testSignal(20000, 2);
    // The 16-bit range reaches one step further down than up, so only the lower end is raised:
    // -32768 * 16 = -524288 becomes -524272.
    for (int32_t& v : signal) v = std::max(v, -kFullScale16);
    test::writeWhole(*createPcmWavWriter(wav.string(), 44100, 2, 16), signal);
    ASSERT_EQ(test::sondelctl({"convert", wav.string(), (dir / "out.s32").string(), "--raw-s32"}).exitCode, 0);
    EXPECT_EQ(rawS32(dir / "out.s32"), signal);
    // Each format goes out and back through two separate runs of the command, and the result must
    // equal the signal exactly, so the 16-bit path may neither scale nor dither.
    for (const char* name : {"out.au", "out.aiff", "out.wav", "out.raw"}) {
        const test::CommandResult r = test::sondelctl({"convert", wav.string(), (dir / name).string()});
        ASSERT_EQ(r.exitCode, 0) << name << r.err;
        ASSERT_EQ(
            test::sondelctl({"convert", (dir / name).string(), (dir / "back.s32").string(), "--raw-s32"}).exitCode, 0);
        EXPECT_EQ(rawS32(dir / "back.s32"), signal) << name;
    }
    // The stored raw description is 16-bit big-endian stereo: the AU file's data exactly.
    const std::vector<uint8_t> au = test::readBytes(dir / "out.au");
    // 20000 frames * 2 channels * 2 bytes = 80000 bytes follow the 24-byte header. The size is
    // asserted because the next check steps 24 bytes into the vector.
    ASSERT_EQ(au.size(), 24u + 80000);
    EXPECT_EQ(test::readBytes(dir / "out.raw"), std::vector<uint8_t>(au.begin() + 24, au.end()));
    // The stored settings outlive this test, so the raw description goes to mono little-endian
    // before it ends.
    saveRawAudioSettings(kRawAudioSection, {44100, 1, kRawPcm16Le});
    // Three different failures share exit code 2: an input that cannot be read, an output
    // extension without a writer, and an option without its value.
    EXPECT_EQ(test::sondelctl({"convert", (dir / "missing.wav").string(), (dir / "x.wav").string()}).exitCode, 2);
    EXPECT_EQ(test::sondelctl({"convert", wav.string(), (dir / "x.snd").string()}).exitCode, 2);
    EXPECT_EQ(test::sondelctl({"convert", wav.string(), (dir / "x.wav").string(), "--rate"}).exitCode, 2);
}

// The samples of a source brought to a rate and channel count in this process, its length as it stands
// at the start.
std::vector<int32_t> convertedHere(const fs::path& file, int32_t rate, int channels) {
    AudioSourcePtr source = openWavFile(file.string());
    // From here on the source delivers the requested rate and channel count, so the length taken
    // below counts converted frames.
    convertStream(source, rate, channels);
    std::vector<int32_t> samples(static_cast<size_t>(source->length()) * channels);
    // Steps by one block of interleaved samples, while read is asked for frames; the last request
    // shrinks to what is left. The count read returns is ignored, so samples it did not deliver
    // would stay zero.
    for (size_t at = 0; at < samples.size(); at += kBlockFrames * channels)
        source->read(samples.data() + at,
                     static_cast<int>(std::min<size_t>(kBlockFrames, (samples.size() - at) / channels)));
    return samples;
}

TEST(ConvertCommand, RateAndChannelsGoThroughTheConverters) {
    const fs::path dir = test::freshDir("convert-rate");
    const fs::path wav = dir / "in.wav";
    test::writeWhole(*createPcmWavWriter(wav.string(), 44100, 2, 16), test::testSignal(30000, 2));
    const fs::path raw = dir / "out.s32";
    ASSERT_EQ(
        test::sondelctl({"convert", wav.string(), raw.string(), "--rate", "22050", "--channels", "1", "--raw-s32"})
            .exitCode,
        0);
    // The command must give the same samples as the converters run in this process, not merely
    // similar ones.
    EXPECT_EQ(rawS32(raw), convertedHere(wav, 22050, 1));
    // Writers get the input converted to their own format: .gsm is 8000 Hz mono.
    const fs::path gsm = dir / "out.gsm";
    ASSERT_EQ(test::sondelctl({"convert", wav.string(), gsm.string()}).exitCode, 0);
    AudioSourcePtr back = openGsmFile(gsm.string());
    EXPECT_EQ(back->status, 0);
    // 30000 * 8000 / 44100 is 5442 frames. GSM holds whole frames of 160 samples, so rounding up
    // gives 35 * 160 = 5600, which is 158 away and within the tolerance.
    EXPECT_NEAR(back->length(), 30000 * 8000 / 44100, 160);
}

// A ".wav" written with --rate and --channels: PCM at what was asked, in the stored bit depth.
TEST(ConvertCommand, WavOutputTakesTheRateAndChannelsAsked) {
    const fs::path dir = test::freshDir("convert-wav-rate");
    const fs::path wav = dir / "in.wav";
    test::writeWhole(*createPcmWavWriter(wav.string(), 44100, 2, 16), test::testSignal(30000, 2));
    struct Row {
        std::vector<std::string> stored;  // TAG RATE CHANNELS BITS of the stored WAV format, or none
        std::vector<std::string> options;
        int32_t rate;
        int channels, bits;
    };
    // An option replaces only the value it names. In the third row the rate becomes 11025, while
    // the single channel and the 8 bits still come from the stored format.
    const Row rows[] = {{{}, {"--rate", "22050", "--channels", "1"}, 22050, 1, 16},
                        {{}, {"--rate", "8000"}, 8000, 2, 16},
                        {{"1", "22050", "1", "8"}, {"--rate", "11025"}, 11025, 1, 8},
                        {{"1", "22050", "1", "8"}, {"--channels", "2"}, 22050, 2, 8}};
    for (const Row& r : rows) {
        // Removed before each row, so that a row with nothing stored does not inherit the format
        // of the row before.
        fs::remove(wavCodecFilePath());
        if (!r.stored.empty()) {
            std::vector<std::string> set{"wavformat", "set"};
            set.insert(set.end(), r.stored.begin(), r.stored.end());
            ASSERT_EQ(test::sondelctl(set).exitCode, 0);
        }
        const fs::path out = dir / "out.wav";
        std::vector<std::string> args{"convert", wav.string(), out.string()};
        args.insert(args.end(), r.options.begin(), r.options.end());
        const test::CommandResult done = test::sondelctl(args);
        ASSERT_EQ(done.exitCode, 0) << done.err;
        AudioSourcePtr back = openWavFile(out.string());
        EXPECT_EQ(back->sampleRate, r.rate) << r.options[1];
        EXPECT_EQ(back->channels, r.channels) << r.options[1];
        // Byte 34 is the low byte of the bits-per-sample field when the fmt chunk comes first in
        // the file.
        EXPECT_EQ(test::readBytes(out)[34], r.bits) << r.options[1];
        EXPECT_EQ(back->length(), static_cast<int32_t>(convertedHere(wav, r.rate, r.channels).size() / r.channels));
    }
    // A coding other than PCM cannot take a rate and channel count of the user's: refused, nothing written.
    fs::remove(wavCodecFilePath());
    ASSERT_EQ(test::sondelctl({"wavformat", "set", "17", "22050", "1", "4"}).exitCode, 0);
    const fs::path refused = dir / "ima.wav";
    // The rate asked equals the stored one, yet the export is refused: giving the option is
    // enough, whatever its value.
    const test::CommandResult r = test::sondelctl({"convert", wav.string(), refused.string(), "--rate", "22050"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--rate and --channels need a PCM coding for WAV files"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(refused));
    fs::remove(wavCodecFilePath());
}

TEST(WavformatCommand, StoresAcceptedFormatsForTheWavWriter) {
    const fs::path dir = test::freshDir("wavformat");
    ASSERT_EQ(test::sondelctl({"wavformat", "set", "1", "22050", "1", "8"}).exitCode, 0);
    // The stored file is a fixed block of 1024 bytes that starts with an 18-byte little-endian
    // WAVEFORMATEX. The bytes 0x22 0x56 are 0x5622 = 22050, once as the sample rate and once as
    // the byte rate, which is equal because a mono 8-bit frame takes one byte.
    const std::vector<uint8_t> block = test::readBytes(wavCodecFilePath());
    ASSERT_EQ(block.size(), 1024u);
    EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + 18),
              (std::vector<uint8_t>{1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x22, 0x56, 0, 0, 1, 0, 8, 0, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(block.begin() + 18, block.end()), std::vector<uint8_t>(1006, 0));
    const fs::path in = dir / "in.wav";
    const std::vector<int32_t> signal = test::testSignal(3000, 1);
    test::writeWhole(*createPcmWavWriter(in.string(), 22050, 1, 16), signal);
    ASSERT_EQ(test::sondelctl({"convert", in.string(), (dir / "out.wav").string()}).exitCode, 0);
    AudioSourcePtr out = openWavFile((dir / "out.wav").string());
    EXPECT_EQ(out->sampleRate, 22050);
    // The input has 16 bits, so the 8 found here can only come from the stored format.
    EXPECT_EQ(test::readBytes(dir / "out.wav")[34], 8);
    EXPECT_EQ(out->length(), 3000);

    const test::CommandResult refused = test::sondelctl({"wavformat", "set", "66", "8000", "1", "16"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("Format Not Available"), std::string::npos);
    EXPECT_NE(
        refused.err.find("The requested format is not available because the required CODEC is not installed on this "
                         "computer."),
        std::string::npos);
    EXPECT_EQ(test::readBytes(wavCodecFilePath()), block);  // unchanged
    EXPECT_EQ(test::sondelctl({"wavformat", "set", "0x7777", "8000", "1", "16"}).exitCode, 2);

    ASSERT_EQ(test::sondelctl({"wavformat", "set", "17", "22050", "1", "4"}).exitCode, 0);
    ASSERT_EQ(test::sondelctl({"convert", in.string(), (dir / "ima.wav").string()}).exitCode, 0);
    // Byte 20 is the low byte of the format tag, which shows that the IMA ADPCM setting reached
    // the file.
    EXPECT_EQ(test::readBytes(dir / "ima.wav")[20], 17);
    AudioSourcePtr ima = openWavFile((dir / "ima.wav").string());
    EXPECT_EQ(ima->status, 0);
    // ADPCM is written in whole blocks, so padding may make the decoded sound longer than the 3000
    // frames put in, but never shorter.
    EXPECT_GE(static_cast<int>(test::readWhole(*ima).size()), 3000);
    fs::remove(wavCodecFilePath());
}

// Formats that the WAV writer would write but openWavFile would refuse are not stored.
TEST(WavformatCommand, RefusesFormatsThatCouldNotBeReadBack) {
    // A valid format is stored first, so that the comparison at the end can show that no refusal
    // overwrote it.
    ASSERT_EQ(test::sondelctl({"wavformat", "set", "1", "44100", "2", "16"}).exitCode, 0);
    const std::vector<uint8_t> stored = test::readBytes(wavCodecFilePath());
    // All three are PCM, so the refusal turns on the numbers and not on the coding: the rate in
    // the first two, the 256 channels in the third.
    for (const std::vector<std::string>& numbers :
         {std::vector<std::string>{"1", "200000", "2", "16"}, {"1", "196001", "1", "8"}, {"1", "8000", "256", "16"}}) {
        std::vector<std::string> args{"wavformat", "set"};
        args.insert(args.end(), numbers.begin(), numbers.end());
        const test::CommandResult r = test::sondelctl(args);
        EXPECT_EQ(r.exitCode, 2) << numbers[1] << " " << numbers[2];
        EXPECT_NE(r.err.find("Sondel could not read back a WAV file of the requested format."), std::string::npos)
            << r.err;
    }
    EXPECT_EQ(test::readBytes(wavCodecFilePath()), stored);
    fs::remove(wavCodecFilePath());
}

}  // namespace
}  // namespace sondel
