// The clip store on a full disk: the writer says so, and an import that cannot be stored fails with its
// message instead of leaving silence where the audio did not fit.
#include <gtest/gtest.h>

#include "import/import_dispatch.h"
#include "project/clip_store.h"
#include "recording_hosts.h"
#include "small_disk.h"
#include "test_support.h"

namespace sondel {
namespace {

class FullStore : public ::testing::Test {
protected:
    void SetUp() override {
        if (!disk_.mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
        previous_ = storeFolder();
        initClipStore(disk_.dir().string());
    }
    void TearDown() override {
        if (!previous_.empty()) initClipStore(previous_);
    }

    test::SmallDisk disk_{"full-store"};
    std::string previous_;
};

TEST_F(FullStore, TheWriterReportsTheFullDiskAndTheFramesBeforeItReadBack) {
    ClipAudio audio;
    std::vector<int32_t> block(static_cast<size_t>(kBlockFrames) * 2);
    int written = 0;
    {
        AudioSinkPtr writer = createClipAudioWriter(audio, 44100, 2);
        ASSERT_EQ(writer->status, 0);
        // 64 blocks of stereo are 4 MiB, twice what the disk holds.
        for (; written < 64 && !(writer->status & 1); ++written) {
            for (size_t i = 0; i < block.size(); ++i)
                block[i] = static_cast<int32_t>((written * block.size() + i) % 524288);
            writer->write(block.data(), kBlockFrames);
        }
        EXPECT_TRUE(writer->status & 1);
    }
    ASSERT_GT(written, 1);
    ASSERT_LT(written, 64);
    // Every block before the one that failed is on the disk as it was written.
    AudioSourcePtr reader = openClipAudioReader(audio);
    for (int b = 0; b + 1 < written; ++b) {
        reader->read(block.data(), kBlockFrames);
        for (size_t i = 0; i < block.size(); i += 4099)
            ASSERT_EQ(block[i], static_cast<int32_t>((b * block.size() + i) % 524288)) << "block " << b;
    }
}

TEST_F(FullStore, AnImportThatDoesNotFitFailsWithItsMessage) {
    const std::string wav = (test::freshDir("full-store-input") / "ten.wav").string();
    ASSERT_TRUE(test::synthWav(wav, 44100, 2, {"10", "sine", "440"}));
    ClipAudio audio;
    ImportRequest request{wav, &audio, false, {}};
    test::RecordingProgress progress;
    test::RecordingPrompts prompts;
    EXPECT_EQ(importAudioFile(request, progress, prompts), kJobFailed);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text,
              "Cannot write the audio of the file \"" + wav + "\" into the folder \"" + disk_.dir().string() + "\".");
    EXPECT_EQ(prompts.shown[0].title, "Error");
}

}  // namespace
}  // namespace sondel
