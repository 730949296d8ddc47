/*
 * Exercises clip audio kept as files in a store folder: a writer sink fills a ClipAudio, whose
 * segments refer to store files by id, and readers turn the segment list back into samples. Edits
 * change the segment lists and share the files, which are counted by reference and removed with
 * the last segment. The fixture sets up the store once for all its tests, so a test has to give
 * back the ids it takes. Its helpers write known samples, read ranges back and build expected
 * values.
 */
#include "project/clip_store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <numeric>
#include <thread>

#include "audio/resampler.h"
#include "import/copy_to_store.h"
#include "shell/progress.h"
#include "test_support.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;

class ClipStore : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initClipStore(test::freshDir("store").string()); }

    // Writes frames whose samples are value(frame, channel) into new store audio.
    static ClipAudio written(int frames, int channels, int32_t (*value)(int, int)) {
        // The writer fills audio through the reference it was given, so the inner block ends it
        // before audio is returned.
        ClipAudio audio;
        {
            AudioSinkPtr sink = createClipAudioWriter(audio, 8000, channels);
            std::vector<int32_t> buf(static_cast<size_t>(frames) * channels);
            for (int f = 0; f < frames; ++f)
                for (int c = 0; c < channels; ++c) buf[static_cast<size_t>(f * channels + c)] = value(f, c);
            for (int done = 0; done < frames; done += kBlockFrames)
                sink->write(buf.data() + done * channels, std::min(kBlockFrames, frames - done));
        }
        return audio;
    }

    // Opens a new reader for each call, so no position carries over. from may be negative or past
    // the end; those frames come back as silence.
    static std::vector<int32_t> readAll(const ClipAudio& audio, int from, int frames) {
        AudioSourcePtr reader = openClipAudioReader(audio);
        reader->seek(from);
        std::vector<int32_t> out(static_cast<size_t>(frames) * audio.channels);
        reader->read(out.data(), frames);
        return out;
    }

    // What a 30-frame clip written with frameNumberPlusOne should read as: counting(-2, 4) is 0,
    // 0, 1, 2 and counting(29, 3) is 30, 0, 0.
    static std::vector<int32_t> counting(int from, int frames) {
        std::vector<int32_t> v(static_cast<size_t>(frames));
        for (int i = 0; i < frames; ++i) v[static_cast<size_t>(i)] = from + i >= 0 && from + i < 30 ? from + i + 1 : 0;
        return v;
    }
};

// Starts at 1, so that frame 0 differs from silence.
int32_t frameNumberPlusOne(int f, int) { return f + 1; }

TEST_F(ClipStore, WriterMakesAudioAndPeakFilesOfExactContent) {
    // The second block holds frames 256 to 299: left gives 4096 >> 11 = 2, right reaches 299 *
    // 2048 below zero, which is 299 steps and is held at 255. A record is the maximum, then the
    // magnitude of the minimum, channel after channel.
    ClipAudio audio = written(300, 2, [](int f, int c) { return c == 0 ? (f < 256 ? 524272 : 4096) : -(f * 2048); });
    ASSERT_EQ(audio.segments.size(), 1u);
    const int32_t id = audio.segments[0].storeId();
    EXPECT_EQ(audio.totalFrames(), 300);
    EXPECT_EQ(audio.channels, 2);
    EXPECT_EQ(audio.sampleRate, 8000);
    EXPECT_EQ(fs::file_size(audioFilePath(id)), 300u * 2 * 4);
    // Block 1: left max 524272>>11 = 255, min 0; right min -(255*2048) -> 255. Block 2 (44 frames).
    EXPECT_EQ(test::readBytes(peakFilePath(id)), (std::vector<uint8_t>{255, 0, 0, 255, 2, 0, 0, 255}));
    EXPECT_EQ(referenceCount(id), 1);

    // Mono, with each block's extremes on its last frames (the ends of the vectorised runs).
    ClipAudio mono = written(261, 1, [](int f, int) {
        // Frame 255 ends block one with 100. Block two is the five frames 256 to 260, whose last
        // two give the maximum 3 and the minimum 7.
        return f == 255 ? 100 << 11 : f == 260 ? -(7 << 11) : f == 259 ? 3 << 11 : 0;
    });
    EXPECT_EQ(test::readBytes(peakFilePath(mono.segments[0].storeId())), (std::vector<uint8_t>{100, 0, 3, 7}));
}

TEST_F(ClipStore, ReaderHonoursEdgesGainsAndSeeks) {
    ClipAudio audio = written(30, 1, frameNumberPlusOne);
    EXPECT_EQ(readAll(audio, -10, 50), counting(-10, 50));
    EXPECT_EQ(readAll(audio, 12, 5), counting(12, 5));
    EXPECT_EQ(readAll(audio, 29, 3), counting(29, 3));
    EXPECT_EQ(readAll(audio, 400, 3), counting(400, 3));
    audio.segments[0].gain = kUnityGain / 2;
    std::vector<int32_t> halved = readAll(audio, 0, 4);
    EXPECT_EQ(halved, (std::vector<int32_t>{0, 1, 1, 2}));  // (s * 256) >> 9
    // With the file gone, a newly opened reader gives silence of the asked length instead of
    // failing.
    fs::remove(audioFilePath(audio.segments[0].storeId()));
    EXPECT_EQ(readAll(audio, 0, 4), (std::vector<int32_t>{0, 0, 0, 0}));
}

// A mix may be read at positions near the largest frame a stream counts (a clip far along the timeline):
// reading past it keeps the position there instead of wrapping, also through a resampler, as a clip
// stream reads it.
TEST_F(ClipStore, PositionsStopAtTheLastFrameAStreamCounts) {
    ClipAudio audio = written(30, 1, frameNumberPlusOne);
    std::vector<int32_t> block(kBlockFrames, -1);
    AudioSourcePtr reader = openClipAudioReader(audio);
    reader->seek(INT32_MAX - 100);
    reader->read(block.data(), kBlockFrames);
    EXPECT_EQ(reader->position(), INT32_MAX);
    EXPECT_EQ(block, std::vector<int32_t>(kBlockFrames, 0));

    Resampler halved(openClipAudioReader(audio), 4000);
    // At half the rate one frame read spans two of the clip, so start lies at clip frame
    // 2147483446, 201 before INT32_MAX, and the two blocks run past it. A wrapped position would
    // be negative and fail the check.
    const int start = INT32_MAX / 2 - 100;
    halved.seek(start);
    for (int b = 0; b < 2; ++b) halved.read(block.data(), kBlockFrames);
    EXPECT_GT(halved.position(), start - kBlockFrames);
}

TEST_F(ClipStore, EditArithmeticOnSegmentLists) {
    ClipAudio audio = written(30, 1, frameNumberPlusOne);
    const int32_t id = audio.segments[0].storeId();

    ClipAudio hole = audio;
    // The range is half open: frames 10 to 14 go, leaving 25, and the second half starts at frame
    // 15 of the file.
    deleteRange(hole, 10, 15);
    ASSERT_EQ(hole.segments.size(), 2u);
    EXPECT_EQ(hole.segments[0].frames + hole.segments[1].frames, 25);
    EXPECT_EQ(hole.segments[1].startFrame, hole.segments[0].startFrame + (15 - 0));
    EXPECT_EQ(referenceCount(id), 3);  // audio and both halves of hole

    ClipAudio all = audio;
    deleteRange(all, -5, 30);
    EXPECT_TRUE(all.segments.empty());
    EXPECT_EQ(readAll(all, 0, 3), (std::vector<int32_t>{0, 0, 0}));

    ClipAudio silent = audio;
    // The arguments are a length, then a position. Four frames from -10 end before frame 0 and
    // change nothing; 25 frames from -10 reach to 15, which adds 15 to the 30.
    insertSilence(silent, 4, -10);
    EXPECT_EQ(silent.totalFrames(), 30);
    insertSilence(silent, 25, -10);
    EXPECT_EQ(silent.totalFrames(), 45);
    EXPECT_TRUE(silent.segments.front().isSilence());
    insertSilence(silent, 5, 50);  // 5 past the end: lengthened by the gap
    EXPECT_EQ(silent.totalFrames(), 55);

    std::optional<ClipAudio> range = copyRange(audio, -100, 50);
    ASSERT_TRUE(range);
    EXPECT_EQ(range->totalFrames(), 150);
    EXPECT_EQ(readAll(*range, 0, 150), counting(-100, 150));
    EXPECT_FALSE(copyRange(audio, 5, 4));

    ClipAudio spliced = audio;
    insertAudio(spliced, 10, *copyRange(audio, 0, 3));
    std::vector<int32_t> expected = counting(0, 10);
    for (int v : {1, 2, 3}) expected.push_back(v);
    for (int v = 11; v <= 30; ++v) expected.push_back(v);
    EXPECT_EQ(readAll(spliced, 0, 33), expected);
    ClipAudio front = audio;
    // One frame put in at -2 stretches the clip to the front: the frame, two silent ones for the
    // gap, then the old first frame.
    insertAudio(front, -2, *copyRange(audio, 0, 1));
    EXPECT_EQ(readAll(front, 0, 4), (std::vector<int32_t>{1, 0, 0, 1}));
    ClipAudio gap = audio;
    insertAudio(gap, 32, *copyRange(audio, 0, 1));
    EXPECT_EQ(gap.totalFrames(), 33);
    EXPECT_EQ(readAll(gap, 30, 3), (std::vector<int32_t>{0, 0, 1}));
}

TEST_F(ClipStore, SharedFilesLiveUntilTheLastSegmentGoes) {
    int32_t id;
    {
        ClipAudio first = written(10, 1, frameNumberPlusOne);
        id = first.segments[0].storeId();
        {
            ClipAudio copy = first;
            EXPECT_EQ(referenceCount(id), 2);
        }
        EXPECT_TRUE(fs::exists(audioFilePath(id)));
    }
    EXPECT_EQ(referenceCount(id), 0);
    EXPECT_FALSE(fs::exists(audioFilePath(id)));
    EXPECT_FALSE(fs::exists(peakFilePath(id)));
    EXPECT_EQ(allocateStoreId(), id);  // the lowest free id comes back
    // allocateStoreId took a reference for the caller, and keeping it would leave the id in use
    // for later tests.
    releaseReference(id);
}

TEST_F(ClipStore, TruncateRewritesFromTheCutAndSweepEmptiesTheFolder) {
    ClipAudio audio;
    {
        AudioSinkPtr sink = createClipAudioWriter(audio, 8000, 1);
        // The peaks are 16384 >> 11 = 8 and 8192 >> 11 = 4. After the cut at 300 the second block
        // holds both values, so its record stays at 8.
        std::vector<int32_t> ones(600, 1 << 14), twos(50, 2 << 12);
        sink->write(ones.data(), 600);
        sink->truncate(700);  // beyond what was written: nothing happens
        EXPECT_EQ(sink->framesWritten, 600);
        sink->truncate(300);
        sink->write(twos.data(), 50);
    }
    EXPECT_EQ(audio.totalFrames(), 350);
    std::vector<int32_t> tail = readAll(audio, 298, 4);
    EXPECT_EQ(tail, (std::vector<int32_t>{1 << 14, 1 << 14, 2 << 12, 2 << 12}));
    // The record of the cut block still counts the frames kept before the cut (the file is not shortened:
    // the third record is left from before the cut).
    const std::vector<uint8_t> records = test::readBytes(peakFilePath(audio.segments[0].storeId()));
    ASSERT_GE(records.size(), 4u);
    EXPECT_EQ(std::vector<uint8_t>(records.begin(), records.begin() + 4), (std::vector<uint8_t>{8, 0, 8, 0}));
    // audio still holds its segment here: the sweep clears files whatever refers to them.
    sweepStore();
    EXPECT_TRUE(fs::is_empty(storeFolder()));
}

TEST_F(ClipStore, CopyToStoreCopiesASourceThroughTheRenderJob) {
    ClipAudio original = written(20000, 2, [](int f, int c) { return (f * 37 + c * 1000) % 0x7FFF0 - 0x40000; });
    ClipAudio copy;
    SilentProgress progress;
    ASSERT_EQ(copyToStore(progress, "Loading Track", openClipAudioReader(original), copy), 0);
    EXPECT_EQ(copy.channels, 2);
    EXPECT_EQ(copy.sampleRate, 8000);
    EXPECT_NE(copy.segments[0].storeId(), original.segments[0].storeId());
    EXPECT_EQ(readAll(copy, 0, 20000), readAll(original, 0, 20000));
    ClipAudio failed;
    EXPECT_EQ(copyToStore(progress, "Loading Track", failedSource(kStatusCannotOpen), failed), 2);
    EXPECT_TRUE(failed.segments.empty()) << "a refused source leaves the target untouched";
}

TEST_F(ClipStore, WriterWithoutAnIdYieldsSilence) {
    std::vector<int32_t> taken;
    // Takes ids until none is left, which a negative id tells, so the writer below starts without
    // one.
    for (int32_t id; (id = allocateStoreId()) >= 0;) taken.push_back(id);
    ClipAudio audio;
    {
        AudioSinkPtr sink = createClipAudioWriter(audio, 8000, 1);
        EXPECT_EQ(sink->status & 1, 1);
        std::vector<int32_t> data(10, 99);
        sink->write(data.data(), 10);
    }
    ASSERT_EQ(audio.segments.size(), 1u);
    EXPECT_TRUE(audio.segments[0].isSilence());
    EXPECT_EQ(audio.totalFrames(), 10);
    // Otherwise the tests that follow would find no free id.
    for (int32_t id : taken) releaseReference(id);
}

// Writers and releases on several threads: every written file is still there, with its samples, until
// its own audio lets it go.
TEST_F(ClipStore, ThreadsWritingAndReleasingNeverLoseAFreshFile) {
    std::atomic<int> lost{0};
    auto writeAndRelease = [&lost](int32_t value) {
        const std::vector<int32_t> block(64, value);
        for (int round = 0; round < 400; ++round) {
            // Goes at the end of the round and frees its id, which another thread may take at
            // once. That reuse is what puts a fresh file at risk.
            ClipAudio audio;
            // The sink is a temporary that ends with this statement, so audio is finished before
            // it is checked.
            createClipAudioWriter(audio, 8000, 1)->write(block.data(), 64);
            if (audio.segments.size() != 1) {
                ++lost;
                continue;
            }
            std::vector<int32_t> back(64);
            openClipAudioReader(audio)->read(back.data(), 64);
            // Each thread writes its own value, 16 to 96 in steps of 16, so a file taken over by
            // another thread shows as wrong samples.
            if (!fs::exists(audioFilePath(audio.segments[0].storeId())) || back != block) ++lost;
        }
    };
    std::vector<std::thread> threads;
    for (int t = 1; t <= 6; ++t) threads.emplace_back(writeAndRelease, t * 16);
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(lost.load(), 0);
}

}  // namespace
}  // namespace sondel
