#include "import/cd_track_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "audio/sample_math.h"
#include "devices/cd/cd_drive.h"
#include "devices/cd/disc_image.h"
#include "devices/cd/disc_info.h"
#include "import/import_dispatch.h"
#include "recording_host.h"
#include "shell/settings_store.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;

TEST(CdTrackFile, TrackIndexComesFromTheNumberAtTheSixthCharacter) {
    const struct {
        const char* name;
        int index;
    } cases[] = {
        {"Track01.cda", 0}, {"Track05.cda", 4}, {"Track12.cda", 11}, {"Track00.cda", 0},  {"Track3.cda", 2},
        {"Track7b.cda", 6}, {"Disc_03.cda", 2}, {"Track.cda", -1},   {"Track 5.cda", -1}, {"TrackAB.cda", -1},
        {"Trk1.cda", -1},   {"", -1},           {"Track-1.cda", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(cdTrackIndexOf(c.name), c.index) << c.name;
    // A number too long for an int is still beyond every disc.
    EXPECT_GE(cdTrackIndexOf("Track99999999999999999999.cda"), kCdMaxTracks);
}

// A real CD track file is a 44-byte RIFF stub that only names the track.
void writeStub(const fs::path& path) {
    std::vector<uint8_t> stub(44, 0);
    const char riff[] = "RIFF\x24\0\0\0CDDAfmt ";
    std::copy(riff, riff + 16, stub.begin());
    test::writeBytes(path, stub);
}

std::vector<int16_t> samplesOf(AudioSource& source) {
    std::vector<int16_t> out;
    std::vector<int32_t> block(static_cast<size_t>(4096) * source.channels);
    while (source.position() < source.length()) {
        const int n = std::min(4096, source.length() - source.position());
        source.read(block.data(), n);
        for (int i = 0; i < n * source.channels; ++i) out.push_back(toS16(block[static_cast<size_t>(i)]));
    }
    return out;
}

std::vector<int16_t> samplesOf(const std::vector<uint8_t>& bytes) {
    std::vector<int16_t> out;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        out.push_back(static_cast<int16_t>(bytes[i] | (bytes[i + 1] << 8)));
    return out;
}

class CdTrackFileLoad : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::haveProgram("sox")) GTEST_SKIP() << "sox is needed to make the disc image";
        ASSERT_TRUE(
            test::makeDiscImage(test::freshDir("cda-disc"), {{"0.2", 440}, {"0.7", 660}, {"0.3", 880}}, image_));
        setenv("SONDEL_VIRTUAL_CD", image_.cue.c_str(), 1);
        // The virtual drive comes after the system's drives.
        SettingsStore::setSharedInt(settings::kSection, "Drive", static_cast<int>(listCdDrives().size()) - 1);
        dir_ = test::freshDir("cda-files");
    }
    void TearDown() override { unsetenv("SONDEL_VIRTUAL_CD"); }

    int open(const std::string& name) {
        writeStub(dir_ / name);
        return openAudioFile((dir_ / name).string(), progress_, prompts_, source_, &opened_);
    }

    test::DiscImage image_;
    fs::path dir_;
    test::RecordingProgress progress_;
    test::DecliningPrompts prompts_;
    AudioSourcePtr source_;
    OpenedAudio opened_;
};

TEST_F(CdTrackFileLoad, TheNamedTrackArrivesBitExact) {
    ASSERT_EQ(open("Track02.cda"), kJobDone);
    EXPECT_EQ(opened_.reader, "loadCdTrackFile");
    EXPECT_EQ(source_->sampleRate, 44100);
    EXPECT_EQ(source_->channels, 2);
    EXPECT_EQ(samplesOf(*source_), samplesOf(image_.tracks[1]));
    ASSERT_FALSE(progress_.lines0.empty());
    EXPECT_EQ(progress_.lines0.back(), "Loading CD Track 2");
    EXPECT_EQ(progress_.lines1.back(), "Getting Track Information...");
}

TEST_F(CdTrackFileLoad, TrackZeroIsTheFirstTrack) {
    ASSERT_EQ(open("Track00.cda"), kJobDone);
    EXPECT_EQ(samplesOf(*source_), samplesOf(image_.tracks[0]));
}

TEST_F(CdTrackFileLoad, AStoredDriveNoLongerListedFallsBackToTheFirst) {
    SettingsStore::setSharedInt(settings::kSection, "Drive", 7);
    EXPECT_EQ(cdTrackFileDrive(), 0);
}

TEST_F(CdTrackFileLoad, ATrackBeyondTheDiscOrANameWithoutNumberFails) {
    for (const char* name : {"Track04.cda", "Track.cda"}) {
        EXPECT_EQ(open(name), kJobFailed) << name;
        EXPECT_NE(source_->status, kStatusOk) << name;
    }
    unsetenv("SONDEL_VIRTUAL_CD");
    if (!listCdDrives().empty()) return;  // the machine has a drive of its own
    EXPECT_EQ(cdTrackFileDrive(), -1);
    EXPECT_EQ(open("Track01.cda"), kJobFailed);
}

}  // namespace
}  // namespace sondel
