// Fuzz target of the project file loader: any bytes either load into a project that mixes, can be saved
// and loaded again, or fail leaving the project empty and no store file behind.
#include "project/project_file.h"
#include "project_fuzz_support.h"
#include "shell/progress.h"

namespace {

namespace fs = std::filesystem;

const fs::path& workFolder() {
    static const fuzz::WorkFolder folder("project-fuzz");
    return folder.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path input = workFolder() / "input.sdpr";
    const fs::path copy = workFolder() / "copy.sdpr";
    fuzz::writeFile(input, data, size);
    sondel::SilentProgress progress;
    fuzz::QuietPrompts prompts;
    {
        sondel::Project project;
        if (sondel::loadProject(project, input.string(), progress, prompts) != sondel::kJobDone) {
            if (project.trackCount() + project.clipCount() != 0 || !fuzz::storeIsEmpty(workFolder())) abort();
            return 0;
        }
        fuzz::mixStartAndEnd(project);
        if (sondel::saveProject(project, copy.string(), progress, prompts) != sondel::kJobDone) abort();
        sondel::Project again;
        if (sondel::loadProject(again, copy.string(), progress, prompts) != sondel::kJobDone) abort();
        if (again.trackCount() != project.trackCount() || again.clipCount() != project.clipCount()) abort();
    }
    if (!fuzz::storeIsEmpty(workFolder())) abort();
    return 0;
}
