// A timeline of six tracks with clips over real store audio, for the clip window's tests: 1204 × 900
// pixels, rows of 148 (a wave area of 128 rows from y 17), 8 ms per pixel over 8192 ms.
#pragma once

#include <functional>

#include "project/clip_store.h"
#include "project/project.h"
#include "test_support.h"
#include "ui/timeline/clip_window.h"
#include "ui/timeline/mix_window.h"

namespace sondel::ui::test {

inline constexpr int kFixtureRate = 44100;

// Writes frames of one channel through the clip store's writer; value(f) gives frame f.
inline ClipAudio storeAudio(int32_t frames, const std::function<int32_t(int32_t)>& value, int channels = 1) {
    ClipAudio audio;
    {
        AudioSinkPtr sink = createClipAudioWriter(audio, kFixtureRate, channels);
        std::vector<int32_t> block;
        for (int32_t done = 0; done < frames;) {
            const int32_t n = std::min<int32_t>(8192, frames - done);
            block.assign(static_cast<size_t>(n) * channels, 0);
            for (int32_t f = 0; f < n; ++f) block[static_cast<size_t>(f * channels + channels - 1)] = value(done + f);
            sink->write(block.data(), n);
            done += n;
        }
    }
    return audio;
}

class ClipTimeline {
public:
    ClipTimeline() {
        initClipStore(sondel::test::freshDir("clip-store").string());
        for (int i = 0; i < 6; ++i) project.addTrack();
    }
    ~ClipTimeline() { project.listener = nullptr; }

    // A clip of ms milliseconds at start on track, over the samples value gives.
    Clip& addClip(const std::string& name, int32_t start, int32_t ms, int track,
                  const std::function<int32_t(int32_t)>& value) {
        return project.addClipFromAudio(storeAudio(ms * kFixtureRate / 1000, value), name, start, track);
    }
    void show() {
        mix.rebuildWindows(project);
        mix.resize(1204, 900);
        mix.show();
        mix.setMixLength(8192);
    }
    ClipWindow& windowOf(const Clip& clip) { return *mix.findClipWindow(clip); }

    Project project;
    MixWindow mix;
};

}  // namespace sondel::ui::test
