// A test's sound session: the virtual devices (their clock, the file they play into and the WAV they
// record from), "Virtual Sound Out" as the playback device, a clip store in the test's folder, and the
// sox and mixdown helpers that make signals and the expected bytes independently of the player.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "commands/load_clip_from_file.h"
#include "formats/wav_writer.h"
#include "mix/project_mix.h"
#include "mix/render_job.h"
#include "project/clip_store.h"
#include "recording_hosts.h"
#include "shell/settings_store.h"
#include "test_support.h"

namespace sondel::test {

class VirtualSession {
public:
    VirtualSession(const std::string& name, bool fastClock) : dir_(freshDir(name)) {
        setenv("SONDEL_VIRTUAL_CLOCK", fastClock ? "fast" : "real", 1);
        setenv("SONDEL_VIRTUAL_OUT_FILE", path("played.raw").c_str(), 1);
        for (const char* name : kInputSettings) unsetenv(name);
        previousStore_ = storeFolder();
        initClipStore(freshDir(name + "-store").string());
        previousOut_ = SettingsStore::getString(settings::kSection, settings::kSoundOutDevice, "");
        EXPECT_TRUE(SettingsStore::setString(settings::kSection, settings::kSoundOutDevice, "Virtual Sound Out"));
    }
    VirtualSession(const VirtualSession&) = delete;
    VirtualSession& operator=(const VirtualSession&) = delete;
    ~VirtualSession() {
        SettingsStore::setString(settings::kSection, settings::kSoundOutDevice, previousOut_);
        initClipStore(previousStore_);
        for (const char* name : {"SONDEL_VIRTUAL_CLOCK", "SONDEL_VIRTUAL_OUT_FILE"}) unsetenv(name);
        for (const char* name : kInputSettings) unsetenv(name);
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    void recordFrom(const std::string& wav) const { setenv("SONDEL_VIRTUAL_IN_FILE", wav.c_str(), 1); }
    // The virtual input fails, as an unplugged device, once it has delivered this many frames.
    void inputFailsAfter(int64_t frames) const {
        setenv("SONDEL_VIRTUAL_IN_FAIL_AFTER", std::to_string(frames).c_str(), 1);
    }
    // Each open of the virtual input takes this long.
    void inputOpensIn(int ms) const { setenv("SONDEL_VIRTUAL_IN_OPEN_MS", std::to_string(ms).c_str(), 1); }
    void playInto(const std::string& file) const { setenv("SONDEL_VIRTUAL_OUT_FILE", file.c_str(), 1); }
    std::vector<uint8_t> played() const { return readBytes(path("played.raw")); }

    // sox -n ... name synth effect...: a 16-bit WAV made by sox in the test's folder.
    std::string synth(const std::string& name, const std::string& rate, const std::string& channels,
                      const std::vector<std::string>& effect) const {
        EXPECT_TRUE(synthWav(path(name), std::stoi(rate), std::stoi(channels), effect)) << name;
        return path(name);
    }
    // The 16-bit samples of a WAV as raw bytes, from frame `from` on (sox trim).
    std::vector<uint8_t> raw16(const std::string& wav, int64_t from = 0) const {
        std::vector<std::string> argv{"sox", wav, "-t", "raw", "-e", "signed", "-b", "16", path("sox.raw")};
        if (from > 0) argv.insert(argv.end(), {"trim", std::to_string(from) + "s"});
        EXPECT_EQ(run(argv).exitCode, 0) << wav;
        return readBytes(path("sox.raw"));
    }
    // A clip of a sound file on a track of the project, adding tracks up to it.
    void addClip(Project& project, const std::string& wav, int32_t startMs, int track) const {
        while (project.trackCount() <= track) project.addTrack();
        RecordingProgress progress;
        RecordingPrompts prompts;
        ASSERT_EQ(loadClipFromFile(project, wav, startMs, track, progress, prompts), 0) << wav;
    }
    // The project mixed down by the render job from a frame on into a 16-bit WAV of the mix's format.
    std::string mixdown(Project& project, const std::string& name, int32_t fromFrame = 0) const {
        AudioSourcePtr mix = makeProjectMix(project);
        EXPECT_EQ(mix->status, kStatusOk);
        if (fromFrame > 0) mix->seek(fromFrame);
        AudioSinkPtr writer = createPcmWavWriter(path(name), mix->sampleRate, mix->channels, 16);
        RecordingProgress progress;
        EXPECT_EQ(renderJob("", mix, writer, progress), 0);
        EXPECT_EQ(writer->status & 1, 0);
        return path(name);
    }

private:
    static constexpr const char* kInputSettings[] = {"SONDEL_VIRTUAL_IN_FILE", "SONDEL_VIRTUAL_IN_FAIL_AFTER",
                                                     "SONDEL_VIRTUAL_IN_OPEN_MS"};

    std::filesystem::path dir_;
    std::string previousStore_, previousOut_;
};

}  // namespace sondel::test
