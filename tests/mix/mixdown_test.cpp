#include "mix/mixdown.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "export/stored_settings_host.h"
#include "mix/project_mix.h"
#include "project/clip_store.h"
#include "recording_hosts.h"
#include "shell/progress.h"
#include "test_support.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;

using test::RecordingPrompts;

class Mixdown : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initClipStore(test::freshDir("mixdown-store").string()); }

    static void addTone(Project& p, int track, int32_t startMs, int frames, int rate) {
        auto clip = std::make_unique<Clip>();
        {
            AudioSinkPtr sink = createClipAudioWriter(clip->audio, rate, 1);
            std::vector<int32_t> block(static_cast<size_t>(kBlockFrames));
            for (int done = 0; done < frames; done += kBlockFrames) {
                const int n = std::min(kBlockFrames, frames - done);
                for (int i = 0; i < n; ++i) block[static_cast<size_t>(i)] = ((done + i) % 100 - 50) * 4000;
                sink->write(block.data(), n);
            }
        }
        clip->start = startMs;
        p.insertClip(std::move(clip), track);
    }

    static std::string soxi(const fs::path& file, const char* option) {
        return test::run({"soxi", option, file.string()}).out;
    }
};

TEST_F(Mixdown, WritesTheMixThroughTheExportWriterOfTheExtension) {
    Project p;
    p.addTrack();
    p.addTrack().levelRight = -127;
    addTone(p, 0, 0, 22050, 22050);
    addTone(p, 1, 500, 44100, 44100);
    p.path = "/kept/as/it/was.sdpr";
    RecordingPrompts prompts;
    StoredSettingsHost host(prompts);
    SilentProgress progress;
    const fs::path out = test::freshDir("mixdown") / "mix.wav";
    ASSERT_EQ(mixdown(p, out.string(), host, progress, prompts), 0);
    EXPECT_EQ(soxi(out, "-r"), "44100\n");
    EXPECT_EQ(soxi(out, "-c"), "2\n");
    EXPECT_EQ(soxi(out, "-s"), std::to_string(msToFrames(1500, 44100)) + "\n");
    EXPECT_EQ(p.path, "/kept/as/it/was.sdpr");
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(Mixdown, EmptyProjectGivesAnEmptyFileAndFailuresReturn2) {
    Project empty;
    RecordingPrompts prompts;
    StoredSettingsHost host(prompts);
    SilentProgress progress;
    const fs::path dir = test::freshDir("mixdown");
    ASSERT_EQ(mixdown(empty, (dir / "empty.wav").string(), host, progress, prompts), 0);
    EXPECT_EQ(soxi(dir / "empty.wav", "-s"), "0\n");
    EXPECT_EQ(mixdown(empty, (dir / "sound.snd").string(), host, progress, prompts), 2);
    EXPECT_TRUE(prompts.shown.empty()) << "an extension without a writer is refused silently";
    EXPECT_EQ(mixdown(empty, (dir / "missing" / "x.wav").string(), host, progress, prompts), 2);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_NE(prompts.shown[0].text.find("Cannot save the file"), std::string::npos);
}

// Samples of addTone's clip from its frame `from` on.
std::vector<int32_t> toneFrom(int from, int frames) {
    std::vector<int32_t> out;
    for (int i = from; i < from + frames; ++i) out.push_back((i % 100 - 50) * 4000);
    return out;
}

// A clip whose end lies beyond the last frame a stream can reach (8000 Hz: 268435455 ms) is refused with
// a message, and no file is made.
TEST_F(Mixdown, MixesEndingBeyondTheReachOfAStreamAreRefused) {
    struct Row {
        int32_t start;
        int32_t offset;
    };
    for (const Row row : {Row{268435456, 0}, Row{2000000000, 0}, Row{INT32_MAX, 0}, Row{0, INT32_MIN}}) {
        Project p;
        p.addTrack();
        addTone(p, 0, 0, 8000, 8000);
        addTone(p, 0, row.start, 800, 8000);
        p.clips.back()->offset = row.offset;
        RecordingPrompts prompts;
        StoredSettingsHost host(prompts);
        SilentProgress progress;
        const fs::path out = test::freshDir("far-mixdown") / "far.wav";
        EXPECT_EQ(mixdown(p, out.string(), host, progress, prompts), kJobFailed) << row.start;
        ASSERT_EQ(prompts.shown.size(), 1u) << row.start;
        EXPECT_EQ(prompts.shown[0].text, kMixTooLong);
        EXPECT_FALSE(fs::exists(out)) << row.start;
    }
}

// The last clip that still fits, and a clip far before the start, play where they lie.
TEST_F(Mixdown, ClipsNearTheLimitsOfTheTimesMixWhereTheyLie) {
    Project p;
    p.addTrack();
    addTone(p, 0, 268435000, 800, 8000);  // frames 2147480000 to 2147480800
    addTone(p, 0, INT32_MIN + 1, 800, 8000);
    ASSERT_TRUE(mixLengthFits(p));
    AudioSourcePtr mix = makeProjectMix(p);
    EXPECT_EQ(mix->length(), 2147480800);
    mix->seek(2147480000 - 100);
    std::vector<int32_t> block(1000);
    mix->read(block.data(), 1000);
    std::vector<int32_t> expected(100, 0);
    const std::vector<int32_t> tone = toneFrom(0, 800);
    expected.insert(expected.end(), tone.begin(), tone.end());
    expected.resize(1000, 0);
    EXPECT_EQ(block, expected);

    Project early;
    early.addTrack();
    addTone(early, 0, INT32_MIN + 1, 800, 8000);
    addTone(early, 0, 0, 800, 8000);
    RecordingPrompts prompts;
    StoredSettingsHost host(prompts);
    SilentProgress progress;
    const fs::path out = test::freshDir("early-mixdown") / "early.wav";
    ASSERT_EQ(mixdown(early, out.string(), host, progress, prompts), kJobDone);
    EXPECT_NEAR(std::stod(soxi(out, "-D")), 0.1, 0.001) << "the 100 ms from 0 to the end of the last clip";
    AudioSourcePtr earlyMix = makeProjectMix(early);
    earlyMix->seek(50);
    std::vector<int32_t> after50(750);
    earlyMix->read(after50.data(), 750);
    EXPECT_EQ(after50, toneFrom(50, 750));
}

}  // namespace
}  // namespace sondel
