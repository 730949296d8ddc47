// Fuzz target of sondelctl's JSON project description: any text either builds a project that mixes and
// describes itself, or fails leaving the project empty; nothing stays in the clip store. Every clip's
// "file" is replaced by one small sound file of the target's own, so clips hold audio to trim and mix
// and no input reaches other files.
#include <nlohmann/json.hpp>

#include "app/sondelctl/project_description.h"
#include "project_fuzz_support.h"
#include "shell/progress.h"

namespace {

namespace fs = std::filesystem;

// 0.1 s of a mono 8000 Hz 16-bit ramp as a WAV file.
void writeClipFile(const fs::path& path) {
    constexpr uint32_t kFrames = 800;
    std::vector<uint8_t> bytes;
    const auto put = [&](uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    const auto tag = [&](const char* four) { bytes.insert(bytes.end(), four, four + 4); };
    tag("RIFF"), put(36 + kFrames * 2, 4), tag("WAVE"), tag("fmt "), put(16, 4), put(1, 2), put(1, 2);
    put(8000, 4), put(16000, 4), put(2, 2), put(16, 2), tag("data"), put(kFrames * 2, 4);
    for (uint32_t f = 0; f < kFrames; ++f) put(static_cast<uint16_t>(f * 80 - 32000), 2);
    fuzz::writeFile(path, bytes.data(), bytes.size());
}

struct DescriptionWork {
    fuzz::WorkFolder folder{"description-fuzz"};
    DescriptionWork() { writeClipFile(folder.path / "clip.wav"); }
};

const fs::path& workFolder() {
    static const DescriptionWork work;
    return work.folder.path;
}

void pointFilesAtTheClipFile(nlohmann::json& description) {
    if (!description.is_object() || !description.contains("clips") || !description["clips"].is_array()) return;
    for (nlohmann::json& clip : description["clips"])
        if (clip.is_object() && clip.contains("file")) clip["file"] = "clip.wav";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json description = nlohmann::json::parse(data, data + size, nullptr, false);
    if (description.is_discarded()) return 0;
    pointFilesAtTheClipFile(description);
    sondel::SilentProgress progress;
    fuzz::QuietPrompts prompts;
    {
        sondel::Project project;
        std::string error;
        const int built = sondel::ctl::buildProjectFromDescription(description, workFolder().string(), project,
                                                                   progress, prompts, error);
        if (built != sondel::kJobDone) {
            if (project.trackCount() + project.clipCount() != 0 || error.empty()) abort();
        } else {
            fuzz::mixStartAndEnd(project);
            sondel::ctl::describeProject(project).dump();
        }
    }
    if (!fuzz::storeIsEmpty(workFolder())) abort();
    return 0;
}
