#include "export/export_dispatch.h"

#include <gtest/gtest.h>

#include <deque>

#include "export/aac_dialog.h"
#include "export/amr_dialog.h"
#include "export/codec_settings_dialog.h"
#include "export/flac_dialog.h"
#include "export/mp3_dialog.h"
#include "export/mpc_dialog.h"
#include "export/ogg_dialog.h"
#include "export/playlist_dialog.h"
#include "export/playlist_writers.h"
#include "export/stored_settings_host.h"
#include "export/wav_format_choice.h"
#include "export/wma_dialog.h"
#include "export/wma_writer.h"
#include "export_test_support.h"
#include "formats/format_choice.h"
#include "mix/render_job.h"
#include "shell/settings_store.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;

// Names the dialog shown and answers with OK (storing the values as they are) or Cancel.
struct RecordingHost : ExportDialogHost {
    explicit RecordingHost(Prompts& prompts) : stored(prompts), prompts(prompts) {}
    template <class Dialog>
    bool answer(const std::string& name, Dialog& dialog) {
        shown.push_back(name);
        return ok && stored.run(dialog);
    }
    bool run(Mp3Dialog& d) override { return answer(Mp3Dialog::kCaption, d); }
    bool run(OggDialog& d) override { return answer(OggDialog::kCaption, d); }
    bool run(FlacDialog& d) override { return answer(FlacDialog::kCaption, d); }
    bool run(AacDialog& d) override { return answer(AacDialog::kCaption, d); }
    bool run(CodecSettingsDialog& d) override { return answer(d.section, d); }
    bool run(AmrDialog& d) override { return answer(AmrDialog::kCaption, d); }
    bool run(MpcDialog& d) override { return answer(MpcDialog::kTemplate, d); }
    bool run(PlaylistDialog& d) override { return answer(d.caption(), d); }
    bool run(WmaDialog& d) override { return answer(WmaDialog::kTemplate, d); }
    // The chooser opens again after each refused choice, until OK is accepted or the choices run out.
    bool run(WavFormatChoice& choice) override {
        shown.push_back(WavFormatChoice::kTitle);
        offered.push_back(choice.format);
        for (; ok && !choices.empty(); choices.pop_front()) {
            choice.format = choices.front();
            if (choice.accept(prompts)) return true;
        }
        return false;
    }
    StoredSettingsHost stored;
    Prompts& prompts;
    bool ok = true;
    std::vector<std::string> shown;
    std::vector<WaveFormat> offered;
    std::deque<WaveFormat> choices;
};

WaveFormat pcm(uint32_t rate, uint16_t channels, uint16_t bits) { return {AudioFormat::pcm(rate, channels, bits), {}}; }

using ExportDispatch = test::ExportTest;

TEST_F(ExportDispatch, EachExtensionShowsItsSettingsStep) {
    struct Row {
        std::string extension;
        std::string shown;  // empty: no step
    };
    const Row rows[] = {
        {".mp3", "MP3 Encoder Settings"},
        {".MP3", "MP3 Encoder Settings"},
        {".wma", "LWMAEncodeDlg"},
        {".au", ""},
        {".aiff", ""},
        {".aif", ""},
        {".gsm", ""},
        {".vox", "VoxAudio"},
        {".raw", "RawAudio"},
        {".ogg", "OGG Encoder"},
        {".flac", "Flac Encoder Settings"},
        {".aac", "AAC / M4A Encoder Settings"},
        {".m4a", "AAC / M4A Encoder Settings"},
        {".mpc", "LMPCEncodeDlg"},
        {".rss", "RSS Podcast File Settings"},
        {".m3u", "Playlist File Settings"},
        {".pls", "Playlist File Settings"},
        {".wpl", "Playlist File Settings"},
        {".amr", "AMR Encoder Settings"},
    };
    for (const Row& row : rows) {
        for (bool ok : {true, false}) {
            test::RecordingPrompts prompts;
            RecordingHost host(prompts);
            host.ok = ok;
            const bool goOn = chooseExportSettings(row.extension, host);
            EXPECT_EQ(goOn, ok || row.shown.empty()) << row.extension << (ok ? " OK" : " Cancel");
            EXPECT_EQ(host.shown, row.shown.empty() ? std::vector<std::string>{} : std::vector{row.shown})
                << row.extension;
        }
    }
}

TEST_F(ExportDispatch, ExtensionsWithoutAWriterAreRefusedSilently) {
    const std::filesystem::path dir = test::freshDir("no-writer");
    for (const char* extension : {".snd", ".sdpr", ".xyz", "", "mp3"}) {
        test::RecordingPrompts prompts;
        RecordingHost host(prompts);
        EXPECT_FALSE(chooseExportSettings(extension, host)) << extension;
        EXPECT_TRUE(host.shown.empty());
        EXPECT_TRUE(prompts.shown.empty());
        EXPECT_EQ(createExportWriter((dir / (std::string("x") + extension)).string())->status & 1, 1) << extension;
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST_F(ExportDispatch, WavChoiceStartsEmptyRefusesTag66AndKeepsTheChosenFormat) {
    fs::remove(wavCodecFilePath());
    test::RecordingPrompts prompts;
    RecordingHost host(prompts);
    WaveFormat tag66 = pcm(22050, 1, 16);
    tag66.format.formatTag = 66;
    host.choices = {tag66, pcm(22050, 1, 8)};
    ASSERT_TRUE(chooseExportSettings(".WAV", host));
    ASSERT_EQ(host.offered.size(), 1u);
    EXPECT_EQ(host.offered[0].format.formatTag, 1);
    EXPECT_EQ(host.offered[0].format.samplesPerSec, 0u);
    EXPECT_EQ(host.offered[0].format.channels, 0);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text,
              "The requested format is not available because the required CODEC is not installed on this computer.");
    EXPECT_EQ(prompts.shown[0].title, "Format Not Available");
    EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Error);

    ASSERT_EQ(fs::file_size(wavCodecFilePath()), 1024u);
    const std::vector<uint8_t> stored = test::readBytes(wavCodecFilePath());
    const std::vector<uint8_t> record = {1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x22, 0x56, 0, 0, 1, 0, 8, 0, 0, 0};
    EXPECT_TRUE(std::equal(record.begin(), record.end(), stored.begin()));
    AudioSinkPtr writer = createExportWriter("/nonexistent-dir/mix.wav");
    EXPECT_EQ(writer->sampleRate, 22050);
    EXPECT_EQ(writer->channels, 1);

    RecordingHost next(prompts);  // the next export's chooser opens on the stored coding; Cancel abandons
    next.ok = false;
    EXPECT_FALSE(chooseExportSettings(".wav", next));
    EXPECT_EQ(next.offered.at(0), pcm(22050, 1, 8));
}

// A choice that cannot be kept (here a folder stands where the file goes) is reported, not taken as
// done: the export does not go on with a coding that the writer would not find.
TEST_F(ExportDispatch, AWavChoiceThatCannotBeStoredIsReportedAndRefused) {
    fs::remove(wavCodecFilePath());
    fs::create_directories(fs::path(wavCodecFilePath()) / "in-the-way");
    test::RecordingPrompts prompts;
    WavFormatChoice choice;
    choice.format = pcm(22050, 1, 8);
    EXPECT_FALSE(choice.accept(prompts));
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, cannotSaveText(wavCodecFilePath()));
    EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Error);
    fs::remove_all(wavCodecFilePath());
}

TEST_F(ExportDispatch, StoredSettingsAnswerAsIfOkWerePressed) {
    test::RecordingPrompts prompts;
    StoredSettingsHost host(prompts);
    fs::remove(wavCodecFilePath());
    ASSERT_TRUE(chooseExportSettings(".wav", host));
    WaveFormat chosen;
    ASSERT_TRUE(loadChosenWavFormat(chosen));
    EXPECT_EQ(chosen, pcm(44100, 2, 16));

    ASSERT_TRUE(chooseExportSettings(".mp3", host));
    EXPECT_EQ(SettingsStore::getSharedString("MP3Encoder", "CBRBitRate", ""), "128");

    // The Windows Media step looks the stored positions up and keeps that format for the writer.
    ASSERT_TRUE(chooseExportSettings(".wma", host));
    const WmaFormat& first = filteredWmaCodecs(wmaAudioCodecs()).at(0)->formats.at(0);
    EXPECT_EQ(loadWmaSettings(), (WmaSettings{0, 0, first.bitRate, first.sampleRate, first.channels}));
    EXPECT_TRUE(prompts.shown.empty());

    SettingsStore::setSharedString("WMAEncoder", "CodecFormatIndex", "999");
    EXPECT_FALSE(chooseExportSettings(".wma", host));
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "GetCodecFormat FAILED");

    WaveFormat refused = pcm(8000, 1, 16);
    refused.format.formatTag = 66;
    ASSERT_TRUE(saveChosenWavFormat(refused));
    EXPECT_FALSE(chooseExportSettings(".wav", host));
    EXPECT_EQ(prompts.shown.back().title, "Format Not Available");
}

TEST_F(ExportDispatch, AMissingOrFailingEncoderIsReported) {
    const fs::path dir = test::freshDir("dispatch");
    const std::string path = (dir / "song.mp3").string();
    test::RecordingPrompts prompts;
    AudioSinkPtr missing = createExportWriter(path);
    EXPECT_EQ(missing->status & 1, 1);  // the mixdown reports it before rendering
    reportCannotSave(prompts, path);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "Cannot save the file \"" + path + "\". Please try again.");
    EXPECT_EQ(prompts.shown[0].title, "Sondel");

    for (const char* program : {"/bin/false", "/bin/true"}) {
        test::registerComponent("mp3el", program);
        AudioSinkPtr writer = createExportWriter(path);
        ASSERT_EQ(writer->status, 0);
        test::writeTone(*writer, 20000);
        SilentProgress progress;
        test::RecordingPrompts failed;
        EXPECT_EQ(completeExportWriter(writer, path, progress, failed), kJobFailed) << program;
        ASSERT_EQ(failed.shown.size(), 1u);
        EXPECT_EQ(failed.shown[0].text, cannotSaveText(path));
        EXPECT_EQ(failed.shown[0].icon, PromptIcon::Error);
    }
}

TEST_F(ExportDispatch, EveryExtensionWritesAFileOfTheStatedFormat) {
    if (!test::haveProgram("ffprobe")) GTEST_SKIP() << "ffprobe is not installed";
    test::registerBuiltComponents();
    test::RecordingPrompts prompts;
    StoredSettingsHost host(prompts);
    fs::remove(wavCodecFilePath());
    struct Row {
        std::string name;
        std::string probed;  // codec, rate, channels of the sound file; empty for headerless files
        int32_t rate;
        int channels;
        std::string soundFile;  // beside a playlist: its MP3 file
    };
    const Row rows[] = {
        {"mix.wav", "pcm_s16le,44100,2", 44100, 2, ""},
        {"mix.au", "pcm_s16be,44100,2", 44100, 2, ""},
        {"mix.aiff", "pcm_s16be,44100,2", 44100, 2, ""},
        {"mix.aif", "pcm_s16be,44100,2", 44100, 2, ""},
        {"mix.gsm", "gsm,8000,1", 8000, 1, ""},
        {"mix.vox", "", 8000, 1, ""},
        {"mix.raw", "", 44100, 1, ""},
        {"mix.mp3", "mp3,44100,2", 44100, 2, ""},
        {"mix.wma", "wmav2,44100,2", 44100, 2, ""},
        {"mix.ogg", "vorbis,44100,1", 44100, 2, ""},
        {"mix.flac", "flac,44100,1", 44100, 1, ""},
        {"mix.aac", "aac,44100,2", 44100, 2, ""},
        {"mix.m4a", "aac,44100,2", 44100, 2, ""},
        {"mix.mpc", "musepack8,44100,2", 44100, 2, ""},
        {"mix.amr", "amr_nb,8000,1", 8000, 1, ""},
        {"cast.rss", "mp3,44100,2", 44100, 2, "cast.mp3"},
        {"list.m3u", "mp3,44100,2", 44100, 2, "list.mp3"},
        {"list.pls", "mp3,44100,2", 44100, 2, "list.mp3"},
        {"list.wpl", "mp3,44100,2", 44100, 2, "list.mp3"},
    };
    const fs::path dir = test::freshDir("every");
    for (const Row& row : rows) {
        const fs::path out = dir / row.name;
        ASSERT_TRUE(chooseExportSettings(out.extension().string(), host)) << row.name;
        AudioSinkPtr writer = createExportWriter(out.string());
        ASSERT_EQ(writer->status, 0) << row.name;
        EXPECT_EQ(writer->sampleRate, row.rate) << row.name;
        EXPECT_EQ(writer->channels, row.channels) << row.name;
        test::writeTone(*writer, row.rate / 2);
        SilentProgress progress;
        ASSERT_EQ(completeExportWriter(writer, out.string(), progress, prompts), kJobDone) << row.name;
        EXPECT_GT(fs::file_size(out), 0u) << row.name;
        if (!row.probed.empty()) {
            EXPECT_EQ(test::probeStream(row.soundFile.empty() ? out : dir / row.soundFile), row.probed) << row.name;
        }
    }
    EXPECT_TRUE(prompts.shown.empty());
}

// A second of 440 Hz at 48000 Hz mono: a mix whose rate and channels no writer takes as they are.
class ToneSource : public AudioSource {
public:
    ToneSource() : AudioSource(48000, 1, kFullScale16) {}
    void read(int32_t* buffer, int frames) override {
        const ReadSplit split = splitRead(position_, frames, length());
        for (int i = 0; i < frames; ++i) {
            const bool material = i >= split.leadingZeros && i < split.leadingZeros + split.materialFrames;
            buffer[i] =
                material ? static_cast<int32_t>(0x3FFF0 * std::sin(2 * M_PI * 440 * (position_ + i) / 48000.0)) : 0;
        }
        position_ += frames;
    }
    int position() override { return position_; }
    int length() override { return 48000; }
    void seek(int frame) override { position_ = frame; }

private:
    int position_ = 0;
};

TEST_F(ExportDispatch, AMixRenderedIntoTheWriterKeepsItsLength) {
    if (!test::haveProgram("ffprobe")) GTEST_SKIP() << "ffprobe is not installed";
    test::registerBuiltComponents();
    SettingsStore::setSharedString("MP3Encoder", "CBRBitRate", "16");
    saveFlacSettings({5, 2, 96000});
    test::RecordingPrompts prompts;
    StoredSettingsHost host(prompts);
    const fs::path dir = test::freshDir("render");
    for (const auto& [name, probed] : {std::pair{"mix.mp3", "mp3,22050,1"}, std::pair{"mix.amr", "amr_nb,8000,1"},
                                       std::pair{"mix.flac", "flac,96000,2"}, std::pair{"mix.wma", "wmav2,44100,2"}}) {
        const fs::path out = dir / name;
        ASSERT_TRUE(chooseExportSettings(out.extension().string(), host)) << name;
        AudioSinkPtr writer = createExportWriter(out.string());
        SilentProgress progress;
        ASSERT_EQ(renderJob("Mixing down file...", makeSource<ToneSource>(), writer, progress), kJobDone) << name;
        ASSERT_EQ(completeExportWriter(writer, out.string(), progress, prompts), kJobDone) << name;
        EXPECT_EQ(test::probeStream(out), probed);
        const test::CommandResult r =
            test::run({"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", out.string()});
        EXPECT_NEAR(std::stod(r.out), 1.0, 0.08) << name;
    }
    EXPECT_TRUE(prompts.shown.empty());
}

}  // namespace
}  // namespace sondel
