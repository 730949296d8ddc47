/*
 * Drives the import path from file name to decoded samples with small audio files made on the spot
 * by external encoders, by hand-built bytes or by stub decoder scripts. A table of files checks
 * which reader each name reaches; separate tests cover missing decoders, fall-backs, down-mixing,
 * noise, concurrency and cancelling. An open gives 0, 1 when cancelled or 2 when refused, and a 0
 * can still come with a source whose status reports a failure. The later fixture goes one step
 * further and imports into the clip store. Registered components and stored raw settings outlive a
 * single test, so tests that depend on them set them first.
 */
#include "import/import_dispatch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "component_paths.h"
#include "dictation_builder.h"
#include "encoded_files.h"
#include "formats/raw_audio_settings.h"
#include "media_files.h"
#include "project/clip_store.h"
#include "recording_host.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;

// Not each name has a row in the route table: actdec is met only by the noise test and, as a stub
// script, by the concurrency and cancel tests.
constexpr const char* kAllComponents[] = {"oggdec", "flacdec", "aacdec", "actdec", "shndec", "mpcdec", "amrdec"};

// Other tests unregister components or put scripts in their place, so a test that needs the real
// decoders calls this first instead of relying on test order.
void registerAllRealComponents() {
    for (const char* name : kAllComponents) test::registerRealComponent(name);
}

// Every sample of a source, read in blocks, converted back to 16 bits. A decoded stream's length may be
// an estimate until its end is met, so each block is cut at the length known after it.
std::vector<int16_t> samplesOf(AudioSource& source) {
    std::vector<int16_t> out;
    // Samples are interleaved, so a block holds kBlockFrames times the channel count, while
    // positions and lengths count frames.
    std::vector<int32_t> block(static_cast<size_t>(kBlockFrames) * source.channels);
    // The position is asked again on each turn, so the loop ends only because read() moves it
    // forward. The length is asked again too, since it may change while decoding.
    for (int at = source.position(); at < source.length(); at = source.position()) {
        const int n = std::min(kBlockFrames, source.length() - at);
        source.read(block.data(), n);
        // Example: at frame 5000 with a length of 6000, n is at most 1000. If the read shows that
        // the stream ends at 5400, only 400 frames are kept. Should the length fall below 5000,
        // the clamp gives 0 instead of a negative count.
        const int kept = std::clamp(source.length() - at, 0, n);
        for (int i = 0; i < kept * source.channels; ++i) out.push_back(toS16(block[static_cast<size_t>(i)]));
    }
    return out;
}

// The outcome of one open, together with the progress and prompt recorders that were passed to it,
// so a test can check afterwards what the user would have been shown.
struct Opened {
    int result;
    AudioSourcePtr source;
    OpenedAudio details;
    test::RecordingProgress progress;
    test::DecliningPrompts prompts;
};

// The result lives on the heap because openAudioFile gets references to its members; their
// addresses stay the same when the pointer is handed to the test.
std::unique_ptr<Opened> open(const fs::path& path) {
    auto o = std::make_unique<Opened>();
    o->result = openAudioFile(path.string(), o->progress, o->prompts, o->source, &o->details);
    return o;
}

// A file for each extension of the stage tables, made by the tool that makes such files.
struct RouteCase {
    std::string file;    // the name to import
    std::string reader;  // the reader or conversion expected to deliver it
    // What the opened source must report, not the format of the WAV handed to make: the mono and
    // 8000 Hz rows convert it first.
    int channels, rate;
    std::function<void(const fs::path& wav, const fs::path& out)> make;  // from a 1 s stereo 44.1 kHz WAV
};

// A failed ASSERT leaves only this function, not its caller, so a test goes on after a failed tool
// and then fails on the absent output as well. Functions that use ASSERT must return void, which
// is also why the makers below return nothing.
void tool(std::vector<std::string> argv) {
    const test::CommandResult result = test::run(argv);
    ASSERT_EQ(result.exitCode, 0) << argv[0] << ": " << result.err;
}
// The returned maker holds its own copy of the options, since the table outlives the call. The
// options come after the first input and before the output name, so a row can add a second input
// there, as the AVI row does with its test picture.
auto ffmpegTo(std::vector<std::string> codec) {
    return [codec](const fs::path& wav, const fs::path& out) {
        std::vector<std::string> args{"-i", wav.string()};
        args.insert(args.end(), codec.begin(), codec.end());
        args.push_back(out.string());
        ASSERT_TRUE(test::ffmpeg(args));
    };
}
// sox with output options and effects ("remix 1" keeps the 440 Hz channel of a mono file).
auto soxTo(std::vector<std::string> options, std::vector<std::string> effects = {}) {
    return [options, effects](const fs::path& wav, const fs::path& out) {
        // The order matters to sox: options standing before the output name describe the output
        // file, and effects come after it.
        std::vector<std::string> argv{"sox", wav.string()};
        argv.insert(argv.end(), options.begin(), options.end());
        argv.push_back(out.string());
        argv.insert(argv.end(), effects.begin(), effects.end());
        tool(argv);
    };
}

std::vector<RouteCase> routeCases() {
    // The name alone does not settle the route: mpeg.wav holds MP3 data and must go to the media
    // framework. The upper-case SONG.WAV checks that case is ignored. The Shorten row uses 44032
    // frames, which is 172 blocks of 256 as its writer demands, or 0.998 s. The mono rows made
    // from the WAV keep its first channel, so 440 Hz is the tone to find in them too.
    return {
        {"SONG.WAV", "openWavFile", 2, 44100, [](const fs::path& w, const fs::path& o) { fs::copy_file(w, o); }},
        {"song.aif", "openAiffFile", 2, 44100, soxTo({})},
        {"song.aiff", "openAiffFile", 2, 44100, soxTo({})},
        {"song.au", "openAuFile", 2, 44100, soxTo({})},
        {"speech.gsm", "openGsmFile", 1, 8000, soxTo({"-r", "8000", "-t", "gsm"}, {"remix", "1"})},
        {"stored.raw", "openRawFile", 1, 44100, soxTo({"-t", "raw", "-e", "signed", "-b", "16"}, {"remix", "1"})},
        {"stored.snd", "openRawFile", 1, 44100, soxTo({"-t", "raw", "-e", "signed", "-b", "16"}, {"remix", "1"})},
        {"phone.vox", "openRawFile", 1, 8000, soxTo({"-r", "8000", "-t", "vox"}, {"remix", "1"})},
        {"mpeg.wav", "convertWithMediaFramework", 2, 44100, ffmpegTo({"-c:a", "libmp3lame", "-f", "mp3"})},
        {"song.mp3", "openMpegFile", 2, 44100,
         [](const fs::path& w, const fs::path& o) {
             tool({"lame", "--quiet", w.string(), o.string()});
         }},
        {"song.ogg", "oggdec", 2, 44100,
         [](const fs::path& w, const fs::path& o) {
             tool({"oggenc", "-Q", "-o", o.string(), w.string()});
         }},
        {"song.flac", "flacdec", 2, 44100,
         [](const fs::path& w, const fs::path& o) {
             tool({"flac", "-s", "-o", o.string(), w.string()});
         }},
        {"song.aac", "aacdec", 2, 44100, ffmpegTo({"-c:a", "aac"})},
        {"song.m4a", "aacdec", 2, 44100, ffmpegTo({"-c:a", "aac"})},
        {"song.mpc", "mpcdec", 2, 44100,
         [](const fs::path& w, const fs::path& o) {
             tool({"mpcenc", "--silent", w.string(), o.string()});
         }},
        {"song.shn", "shndec", 2, 44100,
         [](const fs::path&, const fs::path& o) { test::writeShorten(o, test::twoTones(44032, 2, 44100), 2, 44100); }},
        {"memo.amr", "amrdec", 1, 8000,
         [](const fs::path&, const fs::path& o) { ASSERT_TRUE(test::writeAmr(o, test::twoTones(8000, 1, 8000))); }},
        {"song.wma", "convertWithMediaFramework", 2, 44100, ffmpegTo({"-c:a", "wmav2"})},
        {"song.mp2", "convertWithMediaFramework", 2, 44100, ffmpegTo({"-c:a", "mp2"})},
        {"song.mpga", "convertWithMediaFramework", 2, 44100, ffmpegTo({"-c:a", "mp2", "-f", "mp2"})},
        {"clip.avi", "convertWithMediaFramework", 2, 44100,
         ffmpegTo({"-f", "lavfi", "-i", "testsrc=size=32x32:rate=5:duration=1", "-c:v", "mpeg4", "-c:a", "mp2",
                   "-shortest"})},
        {"voice.ra", "loadRealAudioFile", 1, 8000,
         ffmpegTo({"-af", "pan=mono|c0=c0", "-ar", "8000", "-c:a", "real_144", "-f", "rm"})},
        {"voice.rm", "loadRealAudioFile", 1, 8000,
         ffmpegTo({"-af", "pan=mono|c0=c0", "-ar", "8000", "-c:a", "real_144"})},
    };
}

// GoogleTest finds this overload through the namespace of RouteCase and prints the file name in
// failure messages; otherwise it would dump the bytes of the struct.
void PrintTo(const RouteCase& row, std::ostream* out) { *out << row.file; }

class Routes : public ::testing::TestWithParam<RouteCase> {};

// Takes one row from making the file to checking its sound, so a wrong reader, format, length or
// channel order each shows up in its own check.
TEST_P(Routes, EveryExtensionReachesItsReaderWithTheRightFormat) {
    const RouteCase& row = GetParam();
    registerAllRealComponents();
    // The .raw, .snd and .vox files carry no header. Their rate, channels and encoding come from
    // these stored settings, so they must be saved before the open and must match what the rows
    // told sox to write.
    saveRawAudioSettings(kRawAudioSection, {kRawAudioDefaultRate, 1, kRawPcm16Le});
    saveRawAudioSettings(kVoxAudioSection, {kVoxAudioDefaultRate, 1, kRawDialogicAdpcm});
    const fs::path dir = test::freshDir("route");
    const fs::path wav = dir / "source.wav";
    test::writePcmWav(wav, test::twoTones(44100, 2, 44100), 2, 44100);
    const fs::path file = dir / row.file;
    row.make(wav, file);
    auto o = open(file);
    EXPECT_EQ(o->result, 0);
    EXPECT_EQ(o->details.reader, row.reader);
    // Checked apart from the result, because an open can return 0 and still deliver a source that
    // failed.
    EXPECT_EQ(o->source->status, 0);
    EXPECT_EQ(o->source->channels, row.channels);
    EXPECT_EQ(o->source->sampleRate, row.rate);
    const double seconds = static_cast<double>(o->source->length()) / row.rate;
    // Lossy encoders pad the start and end, so the length may be off by 0.06 s: 2646 frames at
    // 44100 Hz or 480 at 8000 Hz.
    EXPECT_NEAR(seconds, 1.0, 0.06) << o->source->length() << " frames";
    EXPECT_TRUE(o->prompts.shown.empty());
    const std::vector<int16_t> samples = samplesOf(*o->source);
    // The measured half lasts about half a second and each crossing counts as half a period, so
    // one crossing more or less shifts the result by about 1 Hz. A margin of 8 absorbs coding
    // noise yet rejects the 660 Hz of the other channel, so swapped channels fail.
    EXPECT_NEAR(test::toneFrequency(samples, row.channels, 0, row.rate), 440, 8);
}

INSTANTIATE_TEST_SUITE_P(StageTables, Routes, ::testing::ValuesIn(routeCases()), [](const auto& info) {
    std::string name = info.param.file;
    // GoogleTest accepts only letters, digits and underscores in these names, so "song.mp3"
    // becomes "song_mp3". The results must also differ from row to row, so a new row needs a file
    // name of its own.
    for (char& c : name)
        if (c == '.') c = '_';
    return name;
});

// The comparison allows no deviation: widening to 32 bits, reading in blocks and converting back
// with toS16 must return the very values that were written, for plain WAV and for FLAC.
TEST(OpenAudioFile, LosslessRoutesDeliverTheSamplesExactly) {
    registerAllRealComponents();
    const fs::path dir = test::freshDir("exact");
    const std::vector<int16_t> tones = test::twoTones(22050, 2, 22050);
    test::writePcmWav(dir / "a.wav", tones, 2, 22050);
    tool({"flac", "-s", "-o", (dir / "a.flac").string(), (dir / "a.wav").string()});
    for (const char* name : {"a.wav", "a.flac"}) {
        auto o = open(dir / name);
        ASSERT_EQ(o->result, 0) << name;
        EXPECT_EQ(samplesOf(*o->source), tones) << name;
    }
}

TEST(OpenAudioFile, MissingComponentNamesExtensionAndComponent) {
    // Only the decoder component is taken away; the oggenc tool that makes the file below is
    // separate and still runs.
    test::unregisterComponent("oggdec");
    const fs::path dir = test::freshDir("no-oggdec");
    tool({"sox", "-n", "-r", "8000", "-b", "16", (dir / "music.wav").string(), "synth", "0.2", "sine", "300"});
    tool({"oggenc", "-Q", "-o", (dir / "music.ogg").string(), (dir / "music.wav").string()});
    auto o = open(dir / "music.ogg");
    // Without its component an Ogg file is refused after a single message, unlike AMR, which a
    // later test sees falling back to the media framework.
    EXPECT_EQ(o->result, 2);
    ASSERT_EQ(o->prompts.shown.size(), 1u);
    EXPECT_NE(o->prompts.shown[0].text.find("extension \".ogg\""), std::string::npos);
    EXPECT_NE(o->prompts.shown[0].text.find("components/oggdec.exe"), std::string::npos);
}

// The file holds AAC and aacdec is registered, the same pairing that opens song.m4a in the route
// table, yet the .mp4 extension must still be refused.
TEST(OpenAudioFile, Mp4AlwaysEndsWithNoPluginAvailable) {
    registerAllRealComponents();
    const fs::path dir = test::freshDir("mp4");
    ASSERT_TRUE(test::ffmpeg({"-f", "lavfi", "-i", "sine=440:d=0.5", "-c:a", "aac", (dir / "film.mp4").string()}));
    auto o = open(dir / "film.mp4");
    EXPECT_EQ(o->result, 2);
    ASSERT_EQ(o->prompts.shown.size(), 1u);
    EXPECT_NE(o->prompts.shown[0].text.find("No plugin appears to be available"), std::string::npos);
}

TEST(OpenAudioFile, SpecialLoadersAndTheirFallBacks) {
    const fs::path dir = test::freshDir("special");
    const fs::path wav = dir / "tone.wav";
    test::writePcmWav(wav, test::twoTones(8000, 1, 8000), 1, 8000);

    // One layout serves three files in turn and its changes add up: first a valid inner WAV, then
    // unreadable audio, then zero channels on top of that.
    test::DictationLayout layout;
    layout.audio = test::readBytes(wav);
    test::writeBytes(dir / "memo.dct", test::buildDictation(layout));
    // The inner WAV must come out sample for sample, so the dictation wrapper may neither shift
    // nor trim the audio.
    auto dct = open(dir / "memo.dct");
    EXPECT_EQ(dct->result, 0);
    EXPECT_EQ(dct->details.reader, "loadDictationFile");
    EXPECT_EQ(samplesOf(*dct->source), test::twoTones(8000, 1, 8000));

    // A dictation file whose inner file is no WAV file: the media framework tries the file itself.
    layout.audio.assign(3000, 0x5A);
    test::writeBytes(dir / "odd.dct", test::buildDictation(layout));
    auto odd = open(dir / "odd.dct");
    // The fall-back fails as well, and the reported reader is the last one tried, not the
    // dictation loader.
    EXPECT_EQ(odd->result, 2);
    EXPECT_EQ(odd->details.reader, "convertWithMediaFramework");

    // With zero channels the dictation loader refuses the file itself. The reader keeps its name,
    // so here no fall-back to the media framework follows, and the user sees one message.
    layout.channels = 0;
    test::writeBytes(dir / "bad.dct", test::buildDictation(layout));
    auto bad = open(dir / "bad.dct");
    EXPECT_EQ(bad->result, 2);
    EXPECT_EQ(bad->details.reader, "loadDictationFile");
    EXPECT_EQ(bad->prompts.shown.size(), 1u);

    // No memo.sri was written to this directory, so this covers the loader's answer to a file that
    // cannot be opened.
    auto sri = open(dir / "memo.sri");
    EXPECT_EQ(sri->result, 2);
    EXPECT_EQ(sri->details.reader, "loadVoiceItFile");
    EXPECT_EQ(sri->prompts.shown.size(), 1u);

    test::writeText(dir / "Track05.cda", "RIFF");
    EXPECT_EQ(open(dir / "Track05.cda")->result, 2);
}

TEST(OpenAudioFile, DartFilesAreDecodedByTheCodecManager) {
    const fs::path dir = test::freshDir("dart-route");
    // 1024 zero bytes come first and then 100 groups of 32 bytes. The fixed seed makes the same
    // file on each run.
    std::vector<uint8_t> dart(1024, 0);
    std::mt19937 random(11);
    for (int i = 0; i < 32 * 100; ++i) dart.push_back(static_cast<uint8_t>(random()));
    test::writeBytes(dir / "call.dart", dart);
    auto o = open(dir / "call.dart");
    ASSERT_EQ(o->result, 0);
    EXPECT_EQ(o->details.reader, "loadDartFile");
    EXPECT_EQ(o->source->status, 0);
    EXPECT_EQ(o->source->sampleRate, 8000);
    EXPECT_EQ(o->source->channels, 1);
    const std::vector<int16_t> samples = samplesOf(*o->source);
    // Each 32-byte group decodes to 240 samples, or 30 ms at 8000 Hz, so 100 groups give 24000 and
    // the leading 1024 bytes add none. The payload is random, so only the count is checked, not
    // the sound.
    EXPECT_EQ(samples.size(), 100u * 240);
}

TEST(OpenAudioFile, AmrImportStoresTheRawSettingsAndFallsBackWithoutItsDecoder) {
    const fs::path dir = test::freshDir("amr");
    ASSERT_TRUE(test::writeAmr(dir / "memo.amr", test::twoTones(8000, 1, 8000)));
    // Deliberately different from what the AMR import stores in rate, channels and byte order, so
    // the check at the end can only pass if the import overwrote all three.
    saveRawAudioSettings(kRawAudioSection, {22050, 2, kRawPcm16Be});
    test::unregisterComponent("amrdec");
    auto o = open(dir / "memo.amr");
    // The missing decoder costs one message, but the import still succeeds through the media
    // framework.
    EXPECT_EQ(o->result, 0);
    EXPECT_EQ(o->details.reader, "convertWithMediaFramework");
    EXPECT_EQ(o->source->sampleRate, 8000);
    ASSERT_EQ(o->prompts.shown.size(), 1u);
    EXPECT_EQ(o->prompts.shown[0].title, "Error");
    EXPECT_EQ(o->prompts.shown[0].text,
              "Sondel cannot install the required install-on-demand component \"amrdec\". Please download it from "
              "http://www.veltmark.com/components/ and install it manually.");
    const RawAudioSettings expected{8000, 1, kRawPcm16Le};
    // The default rate passed here is 44100, so getting 8000 back shows that the value was really
    // stored and is not the default.
    EXPECT_EQ(loadRawAudioSettings(kRawAudioSection, 44100, kRawPcm16Le), expected);
}

TEST(OpenAudioFile, MoreThanTwoChannelsComeDownMixedToStereo) {
    const fs::path dir = test::freshDir("surround");
    std::vector<int16_t> six;
    std::mt19937 random(3);
    // Values run from -10000 to 9999. The remainder is cast to int before the subtraction, because
    // the generator's type is unsigned and 5000 - 10000 would wrap around.
    for (int i = 0; i < 6 * 4000; ++i) six.push_back(static_cast<int16_t>(static_cast<int>(random() % 20000) - 10000));
    test::writePcmWav(dir / "plain6.wav", six, 6, 48000);
    tool({"sox", (dir / "plain6.wav").string(), (dir / "extensible6.wav").string()});
    for (const char* name : {"plain6.wav", "extensible6.wav"}) {
        auto o = open(dir / name);
        ASSERT_EQ(o->result, 0) << name;
        // The details keep the channel count of the file, while the source reports the two
        // channels left after mixing.
        EXPECT_EQ(o->details.fileChannels, 6) << name;
        ASSERT_EQ(o->source->channels, 2) << name;
        const std::vector<int16_t> mixed = samplesOf(*o->source);
        // Both files are held against ffmpeg's stereo mix of plain6.wav, so the copy rewritten by
        // sox must give the same mix.
        const std::vector<int16_t> oracle = test::ffmpegSamples(dir / "plain6.wav", 2);
        // Must stop the test on a mismatch, because the loop below indexes both vectors by the
        // size of the first.
        ASSERT_EQ(mixed.size(), oracle.size()) << name;
        int worst = 0;
        for (size_t i = 0; i < mixed.size(); ++i) worst = std::max(worst, std::abs(mixed[i] - oracle[i]));
        // Two steps of the 16-bit scale leave room for different rounding in the two mixers, but
        // not for different channel weights.
        EXPECT_LE(worst, 2) << name;
    }
}

// The same 20000 random bytes are tried under many names, including an unknown extension and none
// at all.
TEST(OpenAudioFile, GarbageOfAnyExtensionGivesTwo) {
    registerAllRealComponents();
    const fs::path dir = test::freshDir("garbage");
    std::vector<uint8_t> noise(20000);
    std::mt19937 random(9);
    for (auto& b : noise) b = static_cast<uint8_t>(random());
    for (const char* name : {"n.wav", "n.aif", "n.au", "n.mp3", "n.ogg", "n.flac", "n.aac", "n.m4a", "n.mpc", "n.shn",
                             "n.act", "n.amr", "n.wma", "n.dss", "n.ra", "n.dct", "n.dart", "n.xyz", "n"}) {
        test::writeBytes(dir / name, noise);
        auto o = open(dir / name);
        // Either a refused open or a failed source counts, and any non-zero result will do. The
        // result is tested first, so the source is looked at only after an open that returned 0.
        const bool failed = o->result != 0 || o->source->status != 0;
        // A .dart file is exempt because its loader accepts random bytes, as the Dart test above
        // relies on.
        EXPECT_TRUE(failed || std::string(name) == "n.dart") << name << " read as " << o->details.reader;
    }
}

// Opens one clip store before the first test of the suite; the tests share it, and each imports
// into ClipAudio objects of its own.
class ImportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initClipStore(test::freshDir("import-store").string()); }
};

TEST_F(ImportTest, ImportsIntoTheClipStoreWithItsProgressLines) {
    const fs::path dir = test::freshDir("import");
    const std::vector<int16_t> tones = test::twoTones(30000, 2, 32000);
    test::writePcmWav(dir / "SONG.WAV", tones, 2, 32000);
    ClipAudio audio;
    // The callback may stay empty because the flag before it is false, so no raw settings are
    // asked for.
    ImportRequest request{(dir / "SONG.WAV").string(), &audio, false, {}};
    test::RecordingProgress progress;
    test::DecliningPrompts prompts;
    ASSERT_EQ(importAudioFile(request, progress, prompts), 0);
    EXPECT_EQ(progress.lines0.at(0), "Loading SONG.WAV");
    EXPECT_EQ(progress.lines1.at(0), "Please wait...");
    EXPECT_EQ(audio.sampleRate, 32000);
    EXPECT_EQ(audio.channels, 2);
    EXPECT_EQ(audio.totalFrames(), 30000);
    // Reads the clip back from the store instead of the source file, so the comparison covers the
    // writing and the reading of stored audio.
    AudioSourcePtr stored = openClipAudioReader(audio);
    EXPECT_EQ(samplesOf(*stored), tones);
}

TEST_F(ImportTest, SayDownMixInTheCaptionAndFailUnreadableDecoderOutput) {
    const fs::path dir = test::freshDir("import-mix");
    test::writePcmWav(dir / "six.wav", std::vector<int16_t>(6 * 1000, 100), 6, 8000);
    ClipAudio audio;
    ImportRequest request{(dir / "six.wav").string(), &audio, false, {}};
    test::RecordingProgress progress;
    test::DecliningPrompts prompts;
    ASSERT_EQ(importAudioFile(request, progress, prompts), 0);
    EXPECT_EQ(audio.channels, 2);
    // The caption is looked for among all recorded lines, since its position is not part of what
    // is tested.
    EXPECT_NE(
        std::find(progress.lines0.begin(), progress.lines0.end(), "Loading six.wav (6 channels down-mixed to stereo)"),
        progress.lines0.end());

    // A decoder that writes garbage: the source fails and so does the import.
    const fs::path fake = dir / "garbage decoder";
    // The stub writes its text to the third argument, where flacdec is expected to leave its WAV
    // output. The blank in the script's name also checks that the path survives being put into a
    // command.
    test::writeText(fake, "#!/bin/sh\nprintf 'not a wave file' > \"$3\"\n");
    fs::permissions(fake, fs::perms::owner_all);
    test::registerComponent("flacdec", fake.string());
    // Four bytes are enough, as the stub never reads its input.
    test::writeText(dir / "song.flac", "fLaC");
    ClipAudio nothing;
    ImportRequest garbage{(dir / "song.flac").string(), &nothing, false, {}};
    AudioSourcePtr source;
    // The decoder ran, so the open itself returns 0 and only the source status tells of the bad
    // output. importAudioFile has to turn that status into a 2.
    EXPECT_EQ(openAudioFile(garbage.path, progress, prompts, source), 0);
    EXPECT_NE(source->status, 0);
    EXPECT_EQ(importAudioFile(garbage, progress, prompts), 2);
}

TEST_F(ImportTest, RawSettingsDialogComesFirstAndItsCancelKeepsTheStoredSettings) {
    const fs::path dir = test::freshDir("raw-dialog");
    // 4000 bytes of 16-bit stereo take 4 bytes a frame, which gives the 1000 frames expected
    // below.
    test::writeBytes(dir / "a.raw", std::vector<uint8_t>(4000, 0x10));
    saveRawAudioSettings(kRawAudioSection, {16000, 2, kRawPcm16Le});
    std::vector<std::string> asked;
    ClipAudio audio;
    ImportRequest request{(dir / "a.raw").string(), &audio, true,
                          [&asked](const std::string& section, RawAudioSettings& settings) {
                              // Noting the rate on entry shows that the dialog starts from the
                              // stored settings, here 16000.
                              asked.push_back(section + " " + std::to_string(settings.sampleRate));
                              return false;  // cancelled: nothing stored
                          }};
    test::RecordingProgress progress;
    test::DecliningPrompts prompts;
    // Cancelling the dialog does not cancel the import: it goes on with the stored settings and
    // returns 0.
    ASSERT_EQ(importAudioFile(request, progress, prompts), 0);
    EXPECT_EQ(asked, std::vector<std::string>{"RawAudio 16000"});
    // The import clears the flag in the caller's request, so using the same request again would
    // not ask a second time.
    EXPECT_FALSE(request.askRawSettings);
    EXPECT_EQ(audio.sampleRate, 16000);
    EXPECT_EQ(audio.channels, 2);
    EXPECT_EQ(audio.totalFrames(), 1000);

    // Confirmed settings are the ones read; a .vox asks for the "VoxAudio" section.
    test::writeBytes(dir / "b.vox", std::vector<uint8_t>(500, 0));
    request = {(dir / "b.vox").string(), &audio, true, [&asked](const std::string& section, RawAudioSettings& s) {
                   asked.push_back(section + " " + std::to_string(s.sampleRate));
                   s.sampleRate = 6000;
                   // The callback itself stores what the user confirmed, in the section it was
                   // given, besides changing the settings passed to it.
                   saveRawAudioSettings(section, s);
                   return true;
               }};
    ASSERT_EQ(importAudioFile(request, progress, prompts), 0);
    EXPECT_EQ(asked.back(), "VoxAudio 8000");
    EXPECT_EQ(audio.sampleRate, 6000);
    // Dialogic ADPCM packs two 4-bit samples into a byte, so 500 bytes give 1000 mono frames.
    EXPECT_EQ(audio.totalFrames(), 1000);
    // The callback stored 6000 Hz, which would outlast this test, so the usual .vox settings are
    // put back.
    saveRawAudioSettings(kVoxAudioSection, {8000, 1, kRawDialogicAdpcm});

    // With the flag off, a callback that is present must still not be called, even for a raw file.
    // Only that is checked, so the import's result is ignored.
    request = {(dir / "a.raw").string(), &audio, false, [&asked](const std::string&, RawAudioSettings&) {
                   asked.push_back("unexpected");
                   return false;
               }};
    importAudioFile(request, progress, prompts);
    EXPECT_NE(asked.back(), "unexpected");
}

// A stand-in for "actdec" that records its target and takes a while.
fs::path slowRecordingDecoder(const fs::path& dir, const std::string& seconds) {
    const fs::path script = dir / "slow decoder";
    // The target name is noted before the sleep and the file is written only after it, so in
    // between the importer itself has to keep the name reserved. Copying is decoding enough here,
    // because the tests store WAV data under the .act and .rec names.
    test::writeText(script, "#!/bin/sh\nprintf '%s\\n' \"$2\" >> \"$(dirname \"$0\")/targets\"\nsleep " + seconds +
                                "\ncp \"$1\" \"$2\"\n");
    fs::permissions(script, fs::perms::owner_all);
    return script;
}

TEST(OpenAudioFile, ConcurrentImportsNeverShareATemporaryFile) {
    const fs::path dir = test::freshDir("concurrent");
    // A pause of 0.3 s makes the four decoder runs overlap, so the imports compete for names.
    test::registerComponent("actdec", slowRecordingDecoder(dir, "0.3").string());
    test::writePcmWav(dir / "a.act", test::twoTones(800, 1, 8000), 1, 8000);
    // One temporary file is held open by another program: nobody takes it.
    const fs::path runtime = std::getenv("XDG_RUNTIME_DIR");
    fs::create_directories(runtime / "sondel");
    test::writeText(runtime / "sondel" / "Temp1.wav", "busy");
    // The stream stays open until the end of the test, so Temp1.wav is in use during all four
    // imports.
    std::ifstream holder(runtime / "sondel" / "Temp1.wav");
    std::vector<std::thread> imports;
    // Each thread writes only its own element and the results are read after the joins, so no lock
    // is needed. The -1 marks an import that never stored its result.
    std::vector<int> results(4, -1);
    for (int i = 0; i < 4; ++i)
        imports.emplace_back([&, i] {
            test::RecordingProgress progress;
            test::DecliningPrompts prompts;
            AudioSourcePtr source;
            results[static_cast<size_t>(i)] = openAudioFile((dir / "a.act").string(), progress, prompts, source);
        });
    for (auto& t : imports) t.join();
    EXPECT_EQ(results, std::vector<int>(4, 0));
    std::vector<std::string> targets;
    std::istringstream lines(test::readText(dir / "targets"));
    for (std::string line; std::getline(lines, line);) targets.push_back(fs::path(line).filename().string());
    // The threads finish in no fixed order, so the names are sorted first. Four different names
    // from Temp2 to Temp5 show that none was shared and that the held Temp1 was passed over.
    std::sort(targets.begin(), targets.end());
    EXPECT_EQ(targets, (std::vector<std::string>{"Temp2.wav", "Temp3.wav", "Temp4.wav", "Temp5.wav"}));
}

TEST(OpenAudioFile, CancelDuringTheDecoderReturnsOne) {
    const fs::path dir = test::freshDir("cancel-import");
    // The decoder runs for a second, which leaves time for the cancel to arrive while it is still
    // working.
    test::registerComponent("actdec", slowRecordingDecoder(dir, "1").string());
    test::writePcmWav(dir / "a.rec", test::twoTones(800, 1, 8000), 1, 8000);
    test::RecordingProgress progress(3);
    test::DecliningPrompts prompts;
    AudioSourcePtr source;
    // A cancel has its own result, 1, so callers can tell it from the 2 of a failure. A source is
    // delivered all the same, and its non-zero status marks it as unusable.
    EXPECT_EQ(openAudioFile((dir / "a.rec").string(), progress, prompts, source), 1);
    EXPECT_NE(source->status, 0);
}

}  // namespace
}  // namespace sondel
