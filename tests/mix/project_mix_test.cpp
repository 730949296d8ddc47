/*
 * Renders small projects through makeProjectMix and compares the samples with those of the
 * reference in mix/mix_model.h, exactly, for many read sizes and seek positions. The fixture
 * stores generated audio in the clip store, puts it into clips and reads the mix block by block;
 * the busy project built from these helpers is the input of several tests. Other tests work out
 * expected values by hand, run the mix through renderJob into a collecting sink, or read it with
 * several threads and while the project is being edited. Generated audio depends on its seed
 * alone, so model and mix can be rendered at different times and still be compared.
 */
#include "mix/project_mix.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

#include "mix/clip_stream.h"
#include "mix/effect_chain.h"
#include "mix/mix_model.h"
#include "mix/render_job.h"
#include "project/clip_store.h"
#include "recording_hosts.h"
#include "shell/progress.h"
#include "test_support.h"

namespace sondel {
namespace {

class ProjectMixTest : public ::testing::Test {
public:
    // Runs once before the first test of the suite; noise() needs the store to exist before it
    // creates clip audio.
    static void SetUpTestSuite() { initClipStore(test::freshDir("mix-store").string()); }

    // Store audio of random samples (or a constant) at the given rate and channel count.
    static ClipAudio noise(int frames, int rate, int channels, uint32_t seed, int32_t amplitude = 0x60000) {
        ClipAudio audio;
        AudioSinkPtr sink = createClipAudioWriter(audio, rate, channels);
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int32_t> dist(-amplitude, amplitude);
        std::vector<int32_t> block(static_cast<size_t>(kBlockFrames) * channels);
        for (int done = 0; done < frames; done += kBlockFrames) {
            // The last block may be short: write() takes a count of frames, while the loop below
            // fills n * channels interleaved samples.
            const int n = std::min(kBlockFrames, frames - done);
            // Seed 0 selects the constant signal, so a test that wants random samples must pass
            // another seed.
            for (int i = 0; i < n * channels; ++i) block[static_cast<size_t>(i)] = seed == 0 ? amplitude : dist(rng);
            sink->write(block.data(), n);
        }
        return audio;
    }

    // The project owns the clip after insertClip; the returned reference is good only while the
    // clip stays in p. The track number is not checked here, which lets buildBusyProject place a
    // clip on a track that does not exist.
    static Clip& addClip(Project& p, ClipAudio audio, int track, int32_t startMs, int32_t offsetMs = 0,
                         std::vector<FadePoint> points = {}) {
        auto clip = std::make_unique<Clip>();
        clip->audio = std::move(audio);
        clip->start = startMs;
        clip->offset = offsetMs;
        clip->fadePoints = std::move(points);
        return p.insertClip(std::move(clip), track);
    }

    // Builds a new mix for each call, so no effect or envelope state carries over from an earlier
    // render. from and frames count frames; block is the most frames asked for in one read.
    static std::vector<int32_t> renderMix(Project& p, int from, int frames, int block) {
        AudioSourcePtr mix = makeProjectMix(p);
        mix->seek(from);
        std::vector<int32_t> out(static_cast<size_t>(frames) * mix->channels);
        for (int done = 0; done < frames; done += block)
            mix->read(out.data() + static_cast<size_t>(done) * mix->channels, std::min(block, frames - done));
        return out;
    }

    // The model is given the block size too, so both sides cut the range into the same reads. The
    // ASSERTs leave only this helper at the first difference; the calling test goes on with its
    // next case.
    static void expectMatchesModel(Project& p, int from, int frames, int block) {
        const std::vector<int32_t> expected = model::renderProject(p, from, frames, block);
        const std::vector<int32_t> actual = renderMix(p, from, frames, block);
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i)
            ASSERT_EQ(actual[i], expected[i]) << "sample " << i << " from " << from << " block " << block;
    }
};

// A project with overlapping clips, offsets, envelopes with close points, panned tracks, mute and solo.
void buildBusyProject(Project& p, ClipAudio (*noise)(int, int, int, uint32_t, int32_t)) {
    for (int t = 0; t < 4; ++t) p.addTrack();
    p.tracks[1]->levelLeft = -3;
    p.tracks[1]->levelRight = -127;  // panned hard left
    p.tracks[2]->levelLeft = 6;
    p.tracks[2]->levelRight = 6;
    p.tracks[3]->mute = true;
    // A call through a function pointer cannot use noise's default amplitude, so it is spelled
    // out.
    auto mono = [&](uint32_t seed) { return noise(44100, 44100, 1, seed, 0x60000); };
    // The points at 210 and 211 ms are about 44 frames apart at 44100 Hz, so one large read has to
    // cross several envelope segments.
    ProjectMixTest::addClip(p, mono(1), 0, 0, 0,
                            {{0, 200, -6, -6}, {1, 210, 0, -20}, {0, 211, 3, 3}, {0, 600, -127, -127}});
    ProjectMixTest::addClip(p, noise(30000, 44100, 2, 2, 0x60000), 1, 150, 100, {{0, 400, -10, 2}});
    // 11025 frames at 22050 Hz last 500 ms; the other clips are at 44100 Hz, so the mix has to
    // bring two rates together.
    ProjectMixTest::addClip(p, noise(11025, 22050, 1, 3, 0x60000), 2, 333);
    ProjectMixTest::addClip(p, mono(4), 3, 50);
    ProjectMixTest::addClip(p, mono(5), 7, 700);  // no such track: plays at 0 dB
}

// Appends the effects of types named in names, joined by "+" ("" appends none).
void appendEffects(EffectChain& chain, const std::string& names) {
    // For "Echo+Reverb" the first pass takes "Echo" and moves at to 5; the second finds no plus,
    // takes the rest and sets at to npos, which ends the loop. The test for an empty string
    // prevents a slot with an empty type.
    for (size_t at = 0; !names.empty() && at != std::string::npos;) {
        const size_t plus = names.find('+', at);
        appendEffect(chain, makeEffectSlot(names.substr(at, plus == std::string::npos ? plus : plus - at)));
        at = plus == std::string::npos ? plus : plus + 1;
    }
}

TEST_F(ProjectMixTest, AgreesWithTheModelForAnyReadSizeAndSeek) {
    Project p;
    buildBusyProject(p, &ProjectMixTest::noise);
    struct Row {
        int from, frames, block;
    };
    // The last clip ends at 1700 ms, frame 74970 at 44100 Hz. The 80000-frame rows therefore read
    // past the end, the last row lies wholly beyond it, and the row from -500 starts before the
    // project does.
    for (Row r : {Row{0, 80000, 8192}, Row{0, 80000, 1000}, Row{0, 20000, 37}, Row{9000, 30000, 4096},
                  Row{17000, 20000, 2049}, Row{-500, 3000, 512}, Row{44100 * 2, 1000, 100}})
        expectMatchesModel(p, r.from, r.frames, r.block);
}

TEST_F(ProjectMixTest, EffectsAloneAndChainedAgreeWithTheModel) {
    for (const char* chain : {"Echo", "Distortion", "Flanger", "Chorus", "Reverb", "Echo+Reverb+Flanger", "Nonsense"}) {
        Project p;
        buildBusyProject(p, &ProjectMixTest::noise);
        for (int t = 0; t < 3; ++t) appendEffects(p.tracks[static_cast<size_t>(t)]->effects, chain);
        // With a single effect this switches off the whole chain of track 2; with
        // "Echo+Reverb+Flanger" only the Flanger. back() needs a chain that is not empty, which
        // holds for every name in the list.
        p.tracks[2]->effects.back().enabled = false;
        SCOPED_TRACE(chain);
        expectMatchesModel(p, 0, 60000, 4096);
        // Starting in the middle shows that effects begin from the same state as the model's after
        // a seek.
        expectMatchesModel(p, 12345, 20000, 1000);
    }
}

TEST_F(ProjectMixTest, SoloMutesTheOthersAndUnsoloRestoresThem) {
    Project p;
    buildBusyProject(p, &ProjectMixTest::noise);
    p.tracks[2]->solo = true;
    expectMatchesModel(p, 0, 50000, 8192);
    // Nothing here has called applySoloRule yet: rendering must have left the rule's mutes in the
    // project. mutedBySolo marks those mutes, so they can be lifted later without touching track
    // 3, which was muted beforehand.
    EXPECT_TRUE(p.tracks[0]->mute && p.tracks[0]->mutedBySolo);
    EXPECT_TRUE(p.tracks[3]->mute);
    EXPECT_FALSE(p.tracks[3]->mutedBySolo) << "the user's mute is not the solo rule's";
    p.tracks[2]->solo = false;
    // Clearing solo is only a change of the flag; the mutes are lifted when the rule is applied
    // again.
    applySoloRule(p);
    EXPECT_FALSE(p.tracks[0]->mute);
    EXPECT_TRUE(p.tracks[3]->mute);
}

TEST_F(ProjectMixTest, EnvelopeEdgeCases) {
    Project p;
    p.addTrack();
    // A constant signal makes the gain visible: one point at 2000 ms fading to silence.
    addClip(p, noise(44100 * 3, 44100, 1, 0, 0x40000), 0, 0, 0, {{0, 2000, -127, -127}});
    AudioSourcePtr mix = makeProjectMix(p);
    std::vector<int32_t> out(44100 * 3);
    for (int done = 0; done < 44100 * 3; done += 8192) mix->read(out.data() + done, std::min(8192, 44100 * 3 - done));
    EXPECT_NEAR(out[0], 0x40000, 16);  // the first pass already spreads part of the ramp's remainder
    // The ramp runs from 0 dB at the start to silence at 2000 ms, frame 88200, and is linear in
    // amplitude: halfway, at frame 44100, 0x40000 has fallen to 0x20000.
    EXPECT_NEAR(out[44100], 0x20000, 4);
    EXPECT_EQ(out[88200], 0);
    EXPECT_EQ(out[44100 * 3 - 1], 0);
    // The input is constant, so a rising sample could only come from the gain; rounding may hold a
    // value but not raise it.
    for (int i = 1; i < 88200; ++i) ASSERT_LE(out[i], out[i - 1]);

    Project plain;
    plain.addTrack();
    addClip(plain, noise(1000, 8000, 1, 9), 0, 0, 0);
    AudioSourcePtr src = openClipAudioReader(plain.clips[0]->audio);
    std::vector<int32_t> raw(1000), mixed(1000);
    src->read(raw.data(), 1000);
    makeProjectMix(plain)->read(mixed.data(), 1000);
    EXPECT_EQ(mixed, raw) << "a clip at 0 dB without points passes through";
}

TEST_F(ProjectMixTest, EmptyProjectAndLengths) {
    Project empty;
    AudioSourcePtr mix = makeProjectMix(empty);
    // With no clip to take a format from, the mix is 8000 Hz mono.
    EXPECT_EQ(mix->sampleRate, 8000);
    EXPECT_EQ(mix->channels, 1);
    EXPECT_EQ(mix->length(), 0);
    Project p;
    p.addTrack();
    addClip(p, noise(8000, 8000, 1, 1), 0, 1000, 250);
    // The clip lasts 1000 ms and its offset skips 250, leaving 750. Starting at 1000 ms it ends at
    // 1750 ms, which is 14000 frames at 8000 Hz.
    EXPECT_EQ(makeProjectMix(p)->length(), 14000);
}

// Keeps the samples in a vector of the test, because the sink itself is handed over to renderJob.
// The vector must outlive the sink.
class CollectingSink final : public AudioSink {
public:
    CollectingSink(int channelCount, int32_t rate, std::vector<int32_t>& out)
        : AudioSink(channelCount, rate), out_(out) {}
    void write(const int32_t* buffer, int frames) override {
        out_.insert(out_.end(), buffer, buffer + static_cast<size_t>(frames) * channels);
        framesWritten += frames;
    }

private:
    std::vector<int32_t>& out_;
};

TEST_F(ProjectMixTest, RenderJobLimitsTo16BitRangeAndCancels) {
    Project p;
    p.addTrack();
    // Eight constant signals at 0x7FFF0, the largest 16-bit value times 16, add up to eight times
    // the limit.
    for (int i = 0; i < 8; ++i) addClip(p, noise(20000, 44100, 1, 0, 0x7FFF0), 0, 0);
    std::vector<int32_t> out;
    test::RecordingProgress never;
    ASSERT_EQ(renderJob("Mixing down file...", makeProjectMix(p), makeSink<CollectingSink>(1, 44100, out), never), 0);
    ASSERT_EQ(out.size(), static_cast<size_t>(msToFrames(framesToMs(20000, 44100), 44100)));  // whole ms
    int32_t peak = 0;
    for (int32_t v : out) peak = std::max(peak, std::abs(v));
    EXPECT_LE(peak, 0x7FFF0);
    // The lower bound rules out a limiter that meets the upper one by making the mix far too
    // quiet.
    EXPECT_GT(peak, 0x70000);
    EXPECT_DOUBLE_EQ(never.fractions.back(), 1.0);

    std::vector<int32_t> partial;
    test::RecordingProgress soon(2);  // cancels at the second block
    EXPECT_EQ(renderJob("Mixing down file...", makeProjectMix(p), makeSink<CollectingSink>(1, 44100, partial), soon),
              1);
    // One mono block of 8192 frames was written before the cancel took effect, and renderJob
    // reports 1 for cancelled, against 0 for finished and 2 for failed.
    EXPECT_EQ(partial.size(), 8192u);
    test::RecordingProgress any;
    EXPECT_EQ(renderJob("x", failedSource(kStatusCannotOpen), makeSink<CollectingSink>(1, 44100, partial), any), 2);
    EXPECT_EQ(renderJob("x", makeProjectMix(p), AudioSinkPtr(), any), 2);
}

// Many overlapping clips on tracks with every effect, alone and chained, at several rates and channel
// counts: the mix read on 2, 4 and 16 threads gives the samples of the mix read on one, which agree with
// the model, however the reads are cut and wherever the mix is sought.
TEST_F(ProjectMixTest, ThreadCountNeverChangesTheMix) {
    Project p;
    const char* chains[] = {"Echo",
                            "Reverb",
                            "Chorus",
                            "Flanger",
                            "Distortion",
                            "Echo+Reverb",
                            "Chorus+Flanger+Distortion",
                            "Reverb+Echo+Chorus",
                            ""};
    constexpr int kTracks = 12;
    for (int t = 0; t < kTracks; ++t) {
        Track& track = p.addTrack();
        // The remainders by 4 and by 3 repeat together only after 12 tracks, so each track has its
        // own pair of levels.
        track.levelLeft = static_cast<Level>(-(t % 4));
        track.levelRight = static_cast<Level>(-(t % 3) * 2);
        appendEffects(track.effects, chains[t % std::size(chains)]);
    }
    for (int c = 0; c < 2 * kTracks; ++c) {
        const int rate = c % 3 == 0 ? 22050 : 44100;
        // Every clip lasts about 750 ms. Clips c and c + 12 share a track and start 444 ms apart,
        // so they overlap there. Adding 10 to the seed avoids 0, the constant signal.
        addClip(p, noise(rate * 3 / 4, rate, 1 + c % 2, static_cast<uint32_t>(c + 10), 0x60000), c % kTracks, c * 37,
                c % 5 == 0 ? 40 : 0,
                c % 4 == 0 ? std::vector<FadePoint>{{0, 100, -20, 0}, {0, 500, 0, -6}} : std::vector<FadePoint>{});
    }
    constexpr int kFrames = 60000;
    auto render = [&](int threads, int from, int block) {
        AudioSourcePtr mix = makeProjectMix(p, threads);
        mix->seek(from);
        std::vector<int32_t> out(static_cast<size_t>(kFrames) * mix->channels);
        for (int done = 0; done < kFrames; done += block)
            mix->read(out.data() + static_cast<size_t>(done) * mix->channels, std::min(block, kFrames - done));
        return out;
    };
    struct Cut {
        int from, block;
    };
    for (Cut cut : {Cut{0, 8192}, Cut{7777, 1000}}) {
        const std::vector<int32_t> serial = render(1, cut.from, cut.block);
        // Stops the test if the serial mix is wrong, since it is the reference for the threaded
        // ones.
        ASSERT_EQ(serial, model::renderProject(p, cut.from, kFrames, cut.block)) << "from " << cut.from;
        // 16 threads are more than the 12 tracks, which covers threads left without a track of
        // their own.
        for (int threads : {2, 4, 16})
            EXPECT_EQ(render(threads, cut.from, cut.block), serial) << threads << " threads from " << cut.from;
    }
}

// A mix made on this thread and read on another sounds as the project did when it was made, while this
// thread goes on changing levels, mutes, effects, tracks and clips.
TEST_F(ProjectMixTest, MixReadOnAnotherThreadIgnoresEditsOfTheProject) {
    Project p;
    buildBusyProject(p, &ProjectMixTest::noise);
    for (int t = 0; t < 3; ++t) appendEffect(p.tracks[static_cast<size_t>(t)]->effects, makeEffectSlot("Echo"));
    constexpr int kFrames = 60000, kBlock = 4096;
    const std::vector<int32_t> expected = model::renderProject(p, 0, kFrames, kBlock);
    // Must come before the first edit: the mix has to hold the project as the model has just
    // rendered it.
    AudioSourcePtr mix = makeProjectMix(p);
    std::atomic<bool> done{false};
    std::atomic<int> differing{0};
    std::thread reader([&] {
        std::vector<int32_t> out(expected.size());
        // Repeated passes keep the reader busy while edits go on. Each seeks back to 0 and must
        // give the same samples again, and differences are counted for the main thread to check
        // after the join.
        for (int pass = 0; pass < 12; ++pass) {
            mix->seek(0);
            for (int at = 0; at < kFrames; at += kBlock)
                mix->read(out.data() + static_cast<size_t>(at) * mix->channels, std::min(kBlock, kFrames - at));
            if (out != expected) ++differing;
        }
        done = true;
    });
    for (int i = 0; !done; ++i) {
        Track& track = *p.tracks[static_cast<size_t>(i) % p.tracks.size()];
        track.levelLeft = static_cast<Level>(-(i % 40));
        track.mute = !track.mute;
        // Keeps the chains from growing without limit while the reader runs: with the append
        // below, none exceeds four effects.
        if (track.effects.size() > 3) track.effects.clear();
        appendEffect(track.effects, makeEffectSlot(i % 2 ? "Reverb" : "Flanger"));
        if (i % 5 == 0) {
            // This may remove the very track that the reference above names, as at i = 15 with
            // four tracks, so track must not be used from here on.
            p.removeTrack(p.trackCount() - 1);
            p.addTrack();
        }
        // The mix must go on playing clips the project no longer has; the count is checked because
        // the clips run out long before the loop need end.
        if (i % 9 == 0 && p.clipCount() > 0) p.removeClip(*p.clips.front());
    }
    reader.join();
    EXPECT_EQ(differing.load(), 0);
}

}  // namespace
}  // namespace sondel
