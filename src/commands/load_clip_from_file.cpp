/*
 * Makes a clip from a sound file in three steps: the clip limit is checked, the audio is imported
 * into a clip that is not yet in the project, and only then is the clip named and inserted.
 */
#include "commands/load_clip_from_file.h"

#include "import/import_dispatch.h"
#include "project/project_file.h"
#include "shell/product.h"
#include "shell/prompts.h"

namespace sondel {

std::string clipNameFromPath(const std::string& path) {
    // Without a folder find_last_of gives npos, and npos + 1 is 0, so the whole string is kept.
    // C:\mix\take.1.wav becomes take.1.
    std::string name = path.substr(path.find_last_of("/\\") + 1);
    return name.substr(0, name.rfind('.'));
}

std::string clipLimitText(const std::string& path) {
    return "Sondel cannot load the file \"" + path + "\": a project holds at most " + std::to_string(kMaxStoredClips) +
           " clips.";
}

JobResult loadClipFromFile(Project& project, const std::string& path, int32_t start, int trackNumber,
                           Progress& progress, Prompts& prompts, Clip** clip) {
    if (!fileHoldsAnotherClip(project)) {
        prompts.message(clipLimitText(path), kProductName, PromptIcon::Warning);
        return kJobFailed;
    }
    auto loaded = std::make_unique<Clip>();
    ImportRequest request{path, &loaded->audio, false, {}};
    if (const JobResult result = importAudioFile(request, progress, prompts); result != 0) return result;
    loaded->name = clipNameFromPath(path);
    loaded->start = start;
    Clip& inserted = project.insertClip(std::move(loaded), trackNumber);
    // The project owns the clip by now; the caller's pointer only refers to it.
    if (clip) *clip = &inserted;
    return kJobDone;
}

}  // namespace sondel
