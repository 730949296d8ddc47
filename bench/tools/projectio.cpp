// Drives project saving and loading for bench/compare:
//   projectio make STORE BYTES CLIPS   writes CLIPS stereo store files of BYTES in all
//   projectio save STORE OUT           saves a project with one clip over each store file of STORE
//   projectio load IN STORE            loads IN with its audio going into STORE
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "project/clip_store.h"
#include "project/project_file.h"
#include "shell/progress.h"
#include "shell/prompts.h"
#include "stderr_prompts.h"

namespace {

namespace fs = std::filesystem;
using namespace sondel;

constexpr int kChannels = 2;
constexpr int kRate = 44100;

using bench::StderrPrompts;

// Store files 0.aud .. CLIPS-1.aud of noise; they keep an extra reference so that they outlive the run.
int make(const std::string& store, long long bytes, int clips) {
    fs::create_directories(store);
    initClipStore(store);
    const long long framesPerClip = bytes / clips / (4 * kChannels);
    std::vector<int32_t> block(static_cast<size_t>(kBlockFrames) * kChannels);
    uint32_t noise = 1;
    for (int c = 0; c < clips; ++c) {
        ClipAudio audio;
        {
            AudioSinkPtr writer = createClipAudioWriter(audio, kRate, kChannels);
            for (long long done = 0; done < framesPerClip; done += kBlockFrames) {
                for (int32_t& s : block)
                    s = static_cast<int32_t>((noise = noise * 1664525u + 1013904223u) >> 12) - (1 << 19);
                writer->write(block.data(), static_cast<int>(std::min<long long>(kBlockFrames, framesPerClip - done)));
            }
        }
        addReference(audio.segments[0].storeId());
    }
    return 0;
}

// One track, one clip per store file; the clips' references leave the files in place at the end.
int save(const std::string& store, const std::string& out) {
    initClipStore(store);
    Project project;
    project.addTrack();
    for (int id = 0; fs::exists(audioFilePath(id)); ++id) {
        if (allocateStoreId() != id) return 2;
        const auto frames = static_cast<int32_t>(fs::file_size(audioFilePath(id)) / (4 * kChannels));
        ClipAudio audio;
        audio.sampleRate = kRate;
        audio.channels = kChannels;
        audio.segments.emplace_back(id, frames);
        project.addClipFromAudio(audio, "clip " + std::to_string(id), id * 1000, 0);
    }
    SilentProgress progress;
    StderrPrompts prompts;
    return saveProject(project, out, progress, prompts);
}

int load(const std::string& in, const std::string& store) {
    fs::create_directories(store);
    initClipStore(store);
    Project project;
    SilentProgress progress;
    StderrPrompts prompts;
    return loadProject(project, in, progress, prompts);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 4 && args[0] == "make")
        return make(args[1], std::atoll(args[2].c_str()), std::atoi(args[3].c_str()));
    if (args.size() == 3 && args[0] == "save") return save(args[1], args[2]);
    if (args.size() == 3 && args[0] == "load") return load(args[1], args[2]);
    std::fprintf(stderr, "usage: projectio make STORE BYTES CLIPS | save STORE OUT | load IN STORE\n");
    return 2;
}
