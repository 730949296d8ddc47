#include "export/wma_writer.h"

#include <gtest/gtest.h>

#include "export/wma_dialog.h"
#include "export_test_support.h"
#include "shell/settings_store.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;

const std::vector<WmaCodec> kCodecs = {
    {"Windows Media Audio 9.2",
     "wma9",
     {{128000, 44100, 2, "128 kbps"}, {64000, 44100, 2, "64 kbps"}, {32000, 22050, 1, "32 kbps mono"}}},
    {"ACELP.net", "acelp", {{16000, 16000, 1, "16 kbps"}}},
    {"Windows Media Audio Voice 9", "voice", {}},
    {"Windows Media Audio 10 Professional", "wma10", {{192000, 48000, 2, "192 kbps"}}},
};

WmaSettings settings(int codec, int32_t bitRate, int32_t rate, int channels) {
    return {codec, 0, bitRate, rate, channels};
}

TEST(WmaCodecs, TheFilteredListKeepsWindowsMediaAudioCodecsInOrder) {
    std::vector<std::string> names;
    for (const WmaCodec* c : filteredWmaCodecs(kCodecs)) names.push_back(c->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Windows Media Audio 9.2", "Windows Media Audio Voice 9",
                                               "Windows Media Audio 10 Professional"}));
    EXPECT_EQ(wmaCodecIndexByName(kCodecs, "Windows Media Audio 10 Professional"), 3);
    EXPECT_EQ(wmaCodecIndexByName(kCodecs, "nothing"), 0);
}

TEST(WmaCodecs, StreamFormatIsFoundByBitRateRateAndChannels) {
    struct Row {
        WmaSettings settings;
        bool found;
        std::string subtype, description;
    };
    const Row rows[] = {
        {settings(0, 64000, 44100, 2), true, "wma9", "64 kbps"},
        {settings(0, 32000, 22050, 1), true, "wma9", "32 kbps mono"},
        {settings(2, 192000, 48000, 2), true, "wma10", "192 kbps"},
        {settings(7, 128000, 44100, 2), true, "wma9", "128 kbps"},  // beyond the list: the first codec
        {settings(0, 128, 44100, 2), false, "", ""},                // the stored default is not in bit/s
        {settings(0, 64000, 48000, 2), false, "", ""},
        {settings(0, 32000, 22050, 2), false, "", ""},
        {settings(1, 16000, 16000, 1), false, "", ""},  // the voice codec has no formats
    };
    for (const Row& row : rows) {
        std::string subtype;
        WmaFormat format{};
        EXPECT_EQ(findWmaStreamFormat(kCodecs, row.settings, subtype, format), row.found) << row.settings.bitRate;
        if (!row.found) continue;
        EXPECT_EQ(subtype, row.subtype);
        EXPECT_EQ(format.description, row.description);
    }
    std::string subtype;
    WmaFormat format{};
    EXPECT_FALSE(findWmaStreamFormat({kCodecs[1]}, settings(0, 16000, 16000, 1), subtype, format));
}

using WmaDialogTest = test::ExportTest;

TEST_F(WmaDialogTest, OpensOnTheStoredPositionsAndRefillsFormatsForANewCodec) {
    WmaDialog dialog({0, 1, 128, 44100, 2}, kCodecs);
    EXPECT_EQ(dialog.codecEntries().size(), 3u);
    EXPECT_EQ(dialog.codecSelection(), 0);
    EXPECT_EQ(dialog.formatEntries(), (std::vector<std::string>{"128 kbps", "64 kbps", "32 kbps mono"}));
    EXPECT_EQ(dialog.formatSelection(), 1);
    dialog.selectCodec(1);
    EXPECT_EQ(dialog.formatEntries(), std::vector<std::string>{WmaDialog::kNoOptions});
    EXPECT_EQ(dialog.formatSelection(), 0);
    dialog.selectCodec(2);
    EXPECT_EQ(dialog.formatEntries(), std::vector<std::string>{"192 kbps"});

    test::RecordingPrompts prompts;
    ASSERT_TRUE(dialog.accept(prompts));
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(loadWmaSettings(), (WmaSettings{2, 0, 192000, 48000, 2}));
}

TEST_F(WmaDialogTest, WithoutCodecsOnlyThePositionsAreStored) {
    WmaDialog dialog({0, 0, 128, 44100, 2}, {kCodecs[1]});
    EXPECT_TRUE(dialog.codecEntries().empty());
    EXPECT_EQ(dialog.formatEntries(), std::vector<std::string>{"No Options Available"});
    test::RecordingPrompts prompts;
    ASSERT_TRUE(dialog.accept(prompts));
    std::string value;
    EXPECT_TRUE(registryRead(Hive::CurrentUser, SettingsStore::keyOf("WMAEncoder"), "WMACodecIndex", value));
    EXPECT_EQ(value, "-1");
    EXPECT_FALSE(registryRead(Hive::CurrentUser, SettingsStore::keyOf("WMAEncoder"), "BitRate", value));
}

TEST_F(WmaDialogTest, AFormatThatCannotBeHadKeepsTheDialogOpen) {
    WmaDialog dialog({0, 5, 128, 44100, 2}, kCodecs);
    EXPECT_EQ(dialog.formatSelection(), -1);
    test::RecordingPrompts prompts;
    EXPECT_FALSE(dialog.accept(prompts));
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "GetCodecFormat FAILED");
    EXPECT_EQ(prompts.shown[0].title, "Sondel");
    EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Error);
    dialog.selectFormat(2);
    EXPECT_TRUE(dialog.accept(prompts));
    EXPECT_EQ(loadWmaSettings(), (WmaSettings{0, 2, 32000, 22050, 1}));
}

// Records what the writer hands to the platform.
struct FakeOutput : WmaOutput {
    struct Log {
        bool begun = false, ended = false;
        std::vector<int64_t> times;
        std::vector<int16_t> firstSamples;
    };
    explicit FakeOutput(Log& log, bool canBegin = true) : log(log), canBegin(canBegin) {}
    bool begin(const std::string&, const WmaFormat&) override { return log.begun = canBegin; }
    bool writeSamples(const int16_t* samples, int frames, int64_t sampleTime) override {
        if (log.times.empty()) log.firstSamples.assign(samples, samples + 2 * frames);
        log.times.push_back(sampleTime);
        return true;
    }
    bool end() override { return log.ended = true; }
    Log& log;
    bool canBegin;
};

TEST(WmaWriterSink, SampleTimeAdvancesByTruncatedHundredNanoseconds) {
    FakeOutput::Log log;
    {
        WmaWriterSink sink(std::make_unique<FakeOutput>(log), kCodecs, settings(0, 128000, 44100, 2));
        ASSERT_EQ(sink.status, 0);
        const std::vector<int32_t> block(2 * 8192, 0x7FFF7);
        for (int i = 0; i < 10; ++i) sink.write(block.data(), 4410);
        EXPECT_EQ(sink.sampleTime, 10000000);  // 44100 frames at 44100 Hz
        sink.write(block.data(), 8192);
        EXPECT_EQ(sink.sampleTime, 10000000 + 1857596);  // 8192 / 44100 s = 1857596.37 units
        EXPECT_EQ(sink.framesWritten, 44100 + 8192);
    }
    EXPECT_TRUE(log.ended);
    ASSERT_EQ(log.times.size(), 11u);
    for (size_t i = 0; i < log.times.size(); ++i) EXPECT_EQ(log.times[i], static_cast<int64_t>(i) * 1000000);
    EXPECT_EQ(log.firstSamples[0], 32767);
}

TEST(WmaWriterSink, FailuresSetStatusBit0AndWriteNothing) {
    for (bool canBegin : {true, false}) {
        FakeOutput::Log log;
        const WmaSettings s = canBegin ? settings(0, 128, 44100, 2) : settings(0, 64000, 44100, 2);
        {
            WmaWriterSink sink(std::make_unique<FakeOutput>(log, canBegin), kCodecs, s);
            EXPECT_EQ(sink.status & 1, 1);
            const std::vector<int32_t> block(200, 0);
            sink.write(block.data(), 100);
        }
        EXPECT_TRUE(log.times.empty());
        EXPECT_FALSE(log.ended);
    }
}

class WmaFiles : public test::ExportTest {
protected:
    fs::path dir = test::freshDir("wma");
};

TEST_F(WmaFiles, ThePlatformOffersWindowsMediaAudioCodecsWithFormats) {
    const std::vector<const WmaCodec*> filtered = filteredWmaCodecs(wmaAudioCodecs());
    ASSERT_FALSE(filtered.empty());
    for (const WmaCodec* codec : filtered) {
        ASSERT_FALSE(codec->formats.empty()) << codec->name;
        for (const WmaFormat& f : codec->formats) {
            EXPECT_GT(f.bitRate, 1000) << f.description;
            EXPECT_TRUE(f.channels == 1 || f.channels == 2) << f.description;
        }
    }
}

TEST_F(WmaFiles, TheWriterMakesAnAsfFileOfTheChosenFormat) {
    if (!test::haveProgram("ffprobe")) GTEST_SKIP() << "ffprobe is not installed";
    const WmaCodec& codec = *filteredWmaCodecs(wmaAudioCodecs())[0];
    for (const WmaFormat& format : {codec.formats.front(), codec.formats.back()}) {
        const fs::path out = dir / ("out" + std::to_string(format.bitRate) + ".wma");
        {
            AudioSinkPtr sink =
                createWmaWriter(out.string(), {0, 0, format.bitRate, format.sampleRate, format.channels});
            ASSERT_EQ(sink->status, 0) << format.description;
            test::writeTone(*sink, format.sampleRate);
        }
        EXPECT_EQ(test::probeStream(out),
                  codec.subtype + "," + std::to_string(format.sampleRate) + "," + std::to_string(format.channels));
        const test::CommandResult r =
            test::run({"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", out.string()});
        EXPECT_NEAR(std::stod(r.out), 1.0, 0.1) << format.description;
    }
}

TEST_F(WmaFiles, StoredDefaultsAndUnwritablePathsFail) {
    const fs::path out = dir / "default.wma";
    EXPECT_EQ(createWmaWriter(out.string(), WmaSettings{})->status & 1, 1);
    EXPECT_FALSE(fs::exists(out));  // an output that never began leaves no file
    AudioSinkPtr sink = createWmaWriter((dir / "no" / "such" / "folder.wma").string(), WmaSettings{});
    EXPECT_EQ(dynamic_cast<WmaWriterSink*>(sink.get()), nullptr);
    EXPECT_EQ(sink->status & 1, 1);
}

}  // namespace
}  // namespace sondel
