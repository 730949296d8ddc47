// Punch-in onto a clip of another format when the clip store's disk is full: the clip keeps its audio and
// the piece that could not be written leaves nothing behind.
#include "commands/punch_in.h"

#include <gtest/gtest.h>

#include <fstream>

#include "project/clip_store.h"
#include "small_disk.h"

namespace sondel {
namespace {

// Writes a ramp through a clip store writer and returns the audio it filled. Samples climb in
// steps of 100 from 0 to 99900 and start over. The last write is cut to the frames that remain, so
// the length is exact even when it is no multiple of kBlockFrames.
ClipAudio storedTone(int32_t rate, int channels, int32_t frames) {
    ClipAudio audio;
    AudioSinkPtr writer = createClipAudioWriter(audio, rate, channels);
    std::vector<int32_t> block(static_cast<size_t>(kBlockFrames) * channels);
    for (int32_t done = 0; done < frames; done += kBlockFrames) {
        for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<int32_t>((done + i) % 1000) * 100;
        writer->write(block.data(), std::min(kBlockFrames, frames - done));
    }
    EXPECT_EQ(writer->status, 0);
    return audio;
}

TEST(PunchIn, APieceThatDoesNotFitTheStoreLeavesTheClipAsItWas) {
    test::SmallDisk disk("punch-store");
    if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    const std::string previous = storeFolder();
    initClipStore(disk.dir().string());
    {
        // The inner block ends the clip and the recording before the store folder is switched back
        // and before the disk object goes.
        Clip clip;
        clip.audio = storedTone(22050, 1, 22050);
        const ClipAudio recording = storedTone(44100, 2, 44100);
        {
            // Writes chunks until the stream fails, which is when the disk is full. Both tones
            // must be stored before this.
            std::ofstream filler(disk.dir() / "filler", std::ios::binary);
            const std::vector<char> chunk(65536, 1);
            while (filler.write(chunk.data(), static_cast<std::streamsize>(chunk.size()))) {
            }
        }
        // Taken after the filler exists, so a later difference in the count can only come from
        // punchIn.
        const std::vector<std::string> before = disk.names();
        clip.punchInSet = clip.punchOutSet = true;
        clip.punchIn = 200;
        clip.punchOut = 800;
        // An unchanged id shows that the clip still uses its first segment, not a rewritten copy
        // of equal length.
        const int32_t id = clip.audio.segments[0].storeId();
        EXPECT_EQ(punchIn(clip, recording, 0), PunchResult::CannotWrite);
        ASSERT_EQ(clip.audio.segments.size(), 1u);
        EXPECT_EQ(clip.audio.segments[0].storeId(), id);
        EXPECT_EQ(clip.audio.totalFrames(), 22050);
        EXPECT_EQ(disk.names().size(), before.size());
    }
    initClipStore(previous);
}

}  // namespace
}  // namespace sondel
