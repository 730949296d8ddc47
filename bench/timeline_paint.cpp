// Painting the timeline offscreen: a whole repaint of 1000 clips on 16 tracks next to an empty timeline,
// a zoom (the waveforms re-summarised from peaks in memory), a scroll, a cursor step, and a 2 ms view
// deep inside an hour-long clip with the memory that view adds.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <QApplication>
#include <QPixmap>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "project/clip_store.h"
#include "project/project.h"
#include "ui/timeline/mix_window.h"

namespace {

using namespace sondel;

constexpr int kTracks = 16;
constexpr int kClips = 1000;
constexpr int32_t kClipMs = 2000;
constexpr int32_t kRate = 44100;

// Two seconds of a decaying tone, written once into the store; every clip shares its segment.
ClipAudio benchAudio() {
    ClipAudio audio;
    AudioSinkPtr sink = createClipAudioWriter(audio, kRate, 1);
    std::vector<int32_t> block(8192);
    for (int32_t done = 0; done < kClipMs * kRate / 1000; done += 8192) {
        for (int32_t f = 0; f < 8192; ++f)
            block[static_cast<size_t>(f)] =
                static_cast<int32_t>(400000 * std::exp(-(done + f) / 30000.0) * std::sin((done + f) * 0.05));
        sink->write(block.data(), 8192);
    }
    return audio;
}

struct Timeline {
    explicit Timeline(int clips) {
        for (int i = 0; i < kTracks; ++i) project.addTrack();
        if (clips > 0) {
            const ClipAudio audio = benchAudio();
            for (int i = 0; i < clips; ++i)
                project.addClipFromAudio(audio, "Clip " + std::to_string(i), (i / kTracks) * (kClipMs + 100),
                                         i % kTracks);
        }
        mix.rebuildWindows(project);
        mix.resize(1920, 1080);
        mix.show();
        mix.zoom(ZoomCommand::OutFullBothAxes);
        QApplication::processEvents();
    }
    ~Timeline() { project.listener = nullptr; }

    Project project;
    ui::MixWindow mix;
};

void paintWhole(benchmark::State& state, int clips) {
    Timeline timeline(clips);
    QPixmap target(timeline.mix.size());
    timeline.mix.render(&target);  // the waveform summaries are made on the first paint
    for (auto _ : state) {
        timeline.mix.render(&target);
        benchmark::DoNotOptimize(target);
    }
}

void BM_PaintEmptyTimeline(benchmark::State& state) { paintWhole(state, 0); }
void BM_PaintTimelineOf1000Clips(benchmark::State& state) { paintWhole(state, kClips); }

// Zooming changes every clip's width: the columns come again from the peaks held in memory.
void BM_ZoomAndPaint1000Clips(benchmark::State& state) {
    Timeline timeline(kClips);
    QPixmap target(timeline.mix.size());
    timeline.mix.render(&target);
    bool in = true;
    for (auto _ : state) {
        timeline.mix.zoom(in ? ZoomCommand::InHorizontally : ZoomCommand::OutHorizontally);
        in = !in;
        timeline.mix.render(&target);
    }
}

void BM_ScrollAndPaint1000Clips(benchmark::State& state) {
    Timeline timeline(kClips);
    timeline.mix.zoom(ZoomCommand::InHorizontally);
    QPixmap target(timeline.mix.size());
    int position = 0;
    for (auto _ : state) {
        timeline.mix.horizontalScrolled(position);
        position = (position + 1) % 50;
        timeline.mix.render(&target);
    }
}

// A cursor step repaints the two thin strips it touches, through the window's own update.
void BM_CursorStep1000Clips(benchmark::State& state) {
    Timeline timeline(kClips);
    int32_t ms = 0;
    for (auto _ : state) {
        ms = (ms + 500) % timeline.mix.mixLength();
        timeline.mix.setCursor(ms);
        QApplication::processEvents();
    }
}

// The resident memory of the process in MB.
double residentMB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// An hour of a mono tone whose level changes every second, written once into the store.
ClipAudio hourAudio() {
    constexpr int32_t kHourFrames = 3600 * kRate;
    ClipAudio audio;
    AudioSinkPtr sink = createClipAudioWriter(audio, kRate, 1);
    std::vector<int32_t> block(8192);
    for (int32_t done = 0; done < kHourFrames; done += 8192) {
        const int n = std::min(8192, kHourFrames - done);
        for (int f = 0; f < n; ++f) {
            const int32_t frame = done + f;
            block[static_cast<size_t>(f)] = (frame / kRate % 7 + 1) * 30000 * ((frame / 50) % 2 ? 1 : -1);
        }
        sink->write(block.data(), n);
    }
    return audio;
}

// Zoom To Selection on 2 ms at atMs into an hour-long clip, then repaints of that view; "addedMB" is
// what the zoom and its first paint added to the resident memory.
void deepZoomOnAnHourClip(benchmark::State& state, int32_t atMs) {
    Project project;
    project.addTrack();
    project.addClipFromAudio(hourAudio(), "Hour", 0, 0);
    ui::MixWindow mix;
    mix.rebuildWindows(project);
    mix.resize(1920, 1080);
    mix.show();
    mix.zoom(ZoomCommand::OutFullBothAxes);
    QPixmap target(mix.size());
    mix.render(&target);
    QApplication::processEvents();
    const double before = residentMB();
    mix.setSelection(atMs, atMs + 2);
    mix.zoom(ZoomCommand::ToSelection);
    mix.render(&target);
    QApplication::processEvents();
    state.counters["addedMB"] = residentMB() - before;
    for (auto _ : state) {
        mix.update();
        mix.render(&target);
        benchmark::DoNotOptimize(target);
    }
    project.listener = nullptr;
}

void BM_TwoMsViewAtTheStartOfAnHourClip(benchmark::State& state) { deepZoomOnAnHourClip(state, 0); }
void BM_TwoMsViewInTheMiddleOfAnHourClip(benchmark::State& state) { deepZoomOnAnHourClip(state, 1800000); }

BENCHMARK(BM_PaintEmptyTimeline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintTimelineOf1000Clips)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomAndPaint1000Clips)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollAndPaint1000Clips)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CursorStep1000Clips)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TwoMsViewAtTheStartOfAnHourClip)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_TwoMsViewInTheMiddleOfAnHourClip)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    std::filesystem::path store =
        std::filesystem::temp_directory_path() / ("sondel-timeline-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(store);
    initClipStore(store.string());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(store, ec);
    return 0;
}
