// Drives the player for bench/playback:
//   playback WAV TRACKS COPIES   plays a project of TRACKS tracks, each holding COPIES clips of WAV one after
//                                another, through "Virtual Sound Out", and prints the CPU time of every
//                                thread the player started, the wall time, and the peak resident set
//                                before and after.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "commands/load_clip_from_file.h"
#include "devices/player.h"
#include "devices/queued_ui_notifier.h"
#include "devices/sound_devices.h"
#include "mix/project_mix.h"
#include "project/clip_store.h"
#include "shell/progress.h"
#include "shell/prompts.h"
#include "stderr_prompts.h"

namespace {

using namespace sondel;
namespace fs = std::filesystem;

struct QuietProgress : Progress {
    void setLine(int, const std::string&) override {}
    void setFraction(double) override {}
    bool pumpMessages() override { return false; }
    bool waitPumping(int) override { return false; }
};

using bench::StderrPrompts;

std::set<int> threadIds() {
    std::set<int> ids;
    for (const auto& entry : fs::directory_iterator("/proc/self/task")) ids.insert(std::stoi(entry.path().filename()));
    return ids;
}

// User plus system time of a thread of this process, in clock ticks (fields 14 and 15 of its stat line).
long threadTicks(int tid) {
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string line;
    std::getline(in, line);
    if (line.empty()) return 0;  // the thread has ended
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int n = 3; fields >> field; ++n) {
        if (n == 14) utime = std::stol(field);
        if (n == 15) {
            stime = std::stol(field);
            break;
        }
    }
    return utime + stime;
}

long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: playback WAV TRACKS COPIES\n");
        return 2;
    }
    const int tracks = std::atoi(argv[2]), copies = std::atoi(argv[3]);
    const fs::path store = fs::temp_directory_path() / ("sondel-bench-playback-" + std::to_string(getpid()));
    fs::create_directories(store);
    initClipStore(store.string());
    Project project;
    QuietProgress progress;
    StderrPrompts prompts;
    Clip* first = nullptr;
    project.addTrack();
    if (loadClipFromFile(project, argv[1], 0, 0, progress, prompts, &first) != 0) return 1;
    const int32_t lengthMs = clipLength(*first);
    const Clip model = *first;
    for (int t = 0; t < tracks; ++t) {
        if (t > 0) project.addTrack();
        for (int c = (t == 0 ? 1 : 0); c < copies; ++c) {
            auto clip = std::make_unique<Clip>(model);
            clip->start = c * lengthMs;
            project.insertClip(std::move(clip), t);
        }
    }
    const long peakBefore = peakResidentKiB();
    QueuedUiNotifier notifier;
    Player player(notifier);
    const std::set<int> before = threadIds();
    const auto started = std::chrono::steady_clock::now();
    if (!player.open(makeProjectMix(project), findOutputDevice("Virtual Sound Out"))) return 1;
    std::map<int, long> ticks;  // the threads the player started, and their latest CPU time
    while (player.isOpen()) {
        notifier.drain(100);
        for (const int tid : threadIds())
            if (!before.count(tid)) ticks[tid] = std::max(ticks[tid], threadTicks(tid));
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    std::printf("audio %.1f s, wall %.2f s\n", copies * lengthMs / 1000.0, wall);
    std::vector<long> busiest;
    for (const auto& [tid, t] : ticks) busiest.push_back(t);
    std::sort(busiest.rbegin(), busiest.rend());
    for (const long t : busiest) std::printf("thread cpu %.2f s (%.1f%% of wall)\n", t / tick, 100.0 * t / tick / wall);
    std::printf("peak resident set: %ld KiB after loading, %ld KiB after playing\n", peakBefore, peakResidentKiB());
    fs::remove_all(store);
    return 0;
}
