// The virtual drive over a sox-made disc image: its table of contents, bit-exact extraction of every track,
// the sector counts of the reads, and failed and cancelled extractions.
#include <gtest/gtest.h>

#include "audio/sample_math.h"
#include "commands/cd_clip.h"
#include "devices/cd/cd_rip.h"
#include "devices/cd/cd_toc.h"
#include "devices/cd/cd_tracks.h"
#include "devices/cd/disc_image.h"
#include "devices/cd/disc_info.h"
#include "platform/cd_platform.h"
#include "project/clip_store.h"
#include "recording_hosts.h"

namespace sondel {
namespace {

// Keeps every frame written.
class CaptureSink final : public AudioSink {
public:
    CaptureSink() : AudioSink(2, 44100) {}
    void write(const int32_t* buffer, int frames) override {
        // The samples are interleaved stereo, so a frame is two values and the sink grows by twice
        // the frame count.
        samples.insert(samples.end(), buffer, buffer + frames * 2);
        framesWritten += frames;
        largestWrite = std::max(largestWrite, frames);
    }
    std::vector<int32_t> samples;
    int largestWrite = 0;
};

// Passes commands on to a drive and keeps the sector count of every READ CD; fails the read numbered
// failRead (from 1) as a drive reporting an error.
class RecordingDrive final : public CdDrive {
public:
    // The inner drive is only referred to and must outlive this one. A failRead of 0 lets every
    // read through.
    RecordingDrive(CdDrive& inner, int failRead = 0) : inner_(inner), failRead_(failRead) {}
    bool sendCommand(const std::vector<uint8_t>& block, CdBuffer buffer) override {
        if (block[0] == 0xBE) {
            // Byte 8 is the lowest byte of the command's three-byte sector count, enough for the
            // reads here, which stay below 256 sectors.
            sectors.push_back(block[8]);
            // Set anew at each READ CD, so just the wait after the chosen read fails and a later
            // read would succeed again.
            failing_ = failRead_ > 0 && static_cast<int>(sectors.size()) == failRead_;
        }
        return inner_.sendCommand(block, buffer);
    }
    CdCommandState waitForCommand(int ms) override {
        // The inner drive has received the command and is still waited on, so it does not fall out
        // of step; only the reported state changes.
        const CdCommandState state = inner_.waitForCommand(ms);
        return failing_ ? CdCommandState::Failed : state;
    }
    size_t transferred() const override { return inner_.transferred(); }
    const uint8_t* sense() const override { return inner_.sense(); }
    std::vector<int> sectors;

private:
    CdDrive& inner_;
    int failRead_;
    bool failing_ = false;
};

// Builds what the extraction should deliver: little-endian 16-bit samples scaled by 16. The cast
// restores the sign before scaling, so bytes FF FF become -1 and then -16.
std::vector<int32_t> expectedSamples(const std::vector<uint8_t>& bytes) {
    std::vector<int32_t> samples;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        samples.push_back(static_cast<int16_t>(bytes[i] | (bytes[i + 1] << 8)) * 16);
    return samples;
}

class CdRip : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip or a failed ASSERT in SetUp also keeps the test body from running, so the tests
        // can use drive_ without checking it.
        if (!test::haveProgram("sox")) GTEST_SKIP() << "sox is needed to make the disc image";
        // Lengths that give a single short read, an exact 13 + 27 and an uneven tail.
        ASSERT_TRUE(test::makeDiscImage(test::freshDir("disc"), {{"0.1", 440}, {"0.533", 660}, {"4.3", 1000}}, image_));
        drive_ = openVirtualCdDrive(image_.cue.string());
        ASSERT_TRUE(drive_);
    }
    test::DiscImage image_;
    std::unique_ptr<CdDrive> drive_;
};

TEST_F(CdRip, TableOfContentsMatchesTheImage) {
    test::RecordingProgress progress;
    std::vector<uint32_t> addresses;
    ASSERT_EQ(readToc(*drive_, progress, addresses), kJobDone);
    // The table ends with the lead-out, so three tracks give four addresses.
    std::vector<uint32_t> expected = image_.starts;
    expected.push_back(image_.leadOut);
    EXPECT_EQ(addresses, expected);
}

TEST_F(CdRip, TracksExtractBitExact) {
    for (size_t t = 0; t < image_.tracks.size(); ++t) {
        const uint32_t first = image_.starts[t];
        // The end is exclusive: a track stops where the next one starts, and the last stops at the
        // lead-out.
        const uint32_t end = t + 1 < image_.starts.size() ? image_.starts[t + 1] : image_.leadOut;
        CaptureSink sink;
        test::RecordingProgress progress;
        // A new recorder for each track starts the list of sector counts empty.
        RecordingDrive drive(*drive_);
        ASSERT_EQ(ripTrack(drive, first, end, sink, progress), kJobDone) << t;
        EXPECT_EQ(sink.samples, expectedSamples(image_.tracks[t])) << t;
        // Counted in frames. A read of 27 sectors holds 27 * 588 = 15876 frames, so it has to
        // reach the sink in more than one write.
        EXPECT_LE(sink.largestWrite, 8192);
        // The first read takes at most 13 sectors, every later one at most 27, together the track.
        int total = 0;
        for (size_t i = 0; i < drive.sectors.size(); ++i) {
            // Here total still leaves out this read. The 4.3 second track pads to 323 sectors, so
            // the expected counts are 13, eleven times 27, and a last 13.
            const int remaining = static_cast<int>(end - first) - total;
            EXPECT_EQ(drive.sectors[i], std::min(i == 0 ? 13 : 27, remaining)) << t << " read " << i;
            total += drive.sectors[i];
        }
        // The loop checks just the reads that were made; this catches an extraction that stopped
        // early.
        EXPECT_EQ(total, static_cast<int>(end - first));
        ASSERT_FALSE(progress.fractions.empty());
        EXPECT_EQ(progress.fractions.back(), 1.0);
    }
}

TEST_F(CdRip, FailedReadStopsAfterTheConvertedSectors) {
    CaptureSink sink;
    test::RecordingProgress progress;
    RecordingDrive drive(*drive_, 2);
    const uint32_t first = image_.starts[2];
    EXPECT_EQ(ripTrack(drive, first, image_.leadOut, sink, progress), kJobFailed);
    // Only the first read's 13 sectors were converted.
    std::vector<int32_t> expected = expectedSamples(image_.tracks[2]);
    // Two values per frame: 13 * 588 * 2 = 15288. The second read adds nothing, although the inner
    // drive carried it out.
    expected.resize(13 * kCdFramesPerSector * 2);
    EXPECT_EQ(sink.samples, expected);
}

TEST_F(CdRip, ReadBeyondTheDiscFailsWithSense) {
    CaptureSink sink;
    test::RecordingProgress progress;
    // These seven sectors fit in the first read, which runs five past the lead-out. It fails as a
    // whole, so even the two valid sectors do not reach the sink.
    EXPECT_EQ(ripTrack(*drive_, image_.leadOut - 2, image_.leadOut + 5, sink, progress), kJobFailed);
    // The low four bits of byte 2 hold the sense key.
    EXPECT_EQ(drive_->sense()[2] & 0x0F, 0x05);  // illegal request
    EXPECT_TRUE(sink.samples.empty());
}

TEST_F(CdRip, CancelStopsTheExtraction) {
    CaptureSink sink;
    test::RecordingProgress progress(1);
    EXPECT_EQ(ripTrack(*drive_, image_.starts[2], image_.leadOut, sink, progress), kJobCancelled);
    // How much arrives before the stop is left open; it must only be less than the whole track.
    EXPECT_LT(sink.samples.size(), expectedSamples(image_.tracks[2]).size());
}

TEST_F(CdRip, TrackBecomesClipAudioAndAFailedOneNone) {
    initClipStore(test::freshDir("cd-store").string());
    DiscInfo disc;
    test::RecordingProgress progress;
    test::RecordingPrompts prompts;
    ASSERT_EQ(loadDiscTracks(*drive_, disc, {}, progress, prompts), kJobDone);
    ASSERT_EQ(disc.trackCount, 3);
    ClipAudio audio;
    ASSERT_EQ(ripTrackToClip(*drive_, disc.tracks[1], audio, progress), kJobDone);
    ASSERT_EQ(audio.sampleRate, 44100);
    ASSERT_EQ(audio.channels, 2);
    const std::vector<int32_t> expected = expectedSamples(image_.tracks[1]);
    // This has to be an ASSERT: the read below fills a buffer sized from expected with the clip's
    // own frame count.
    ASSERT_EQ(audio.totalFrames(), static_cast<int32_t>(expected.size() / 2));
    std::vector<int32_t> read(expected.size());
    openClipAudioReader(audio)->read(read.data(), audio.totalFrames());
    EXPECT_EQ(read, expected);

    // Only the third track is long enough for a third read. By then 13 + 27 sectors have been
    // read, so the empty segment list below shows that partial audio is not kept.
    RecordingDrive failing(*drive_, 3);
    ClipAudio failed;
    EXPECT_EQ(ripTrackToClip(failing, disc.tracks[2], failed, progress), kJobFailed);
    EXPECT_TRUE(failed.segments.empty());
    EXPECT_TRUE(prompts.shown.empty());
}

TEST(CdVirtualDrive, UnreadableSheetOpensNothing) {
    const auto folder = test::freshDir("bad-disc");
    EXPECT_FALSE(openVirtualCdDrive((folder / "missing.cue").string()));
    test::writeText(folder / "empty.cue", "FILE \"empty.bin\" BINARY\n  TRACK 01 AUDIO\n");
    // The BIN exists and holds one whole sector, so the refusal comes from the sheet, whose only
    // track has no INDEX line.
    test::writeBytes(folder / "empty.bin", std::vector<uint8_t>(2352));
    EXPECT_FALSE(openVirtualCdDrive((folder / "empty.cue").string()));
}

}  // namespace
}  // namespace sondel
