#include "mix/mixdown.h"

#include "export/export_dispatch.h"
#include "formats/format_choice.h"
#include "mix/project_mix.h"
#include "mix/render_job.h"

namespace sondel {

int exportToFile(const std::function<AudioSourcePtr()>& makeSource, const std::string& path, const std::string& caption,
                 ExportDialogHost& settingsHost, Progress& progress, Prompts& prompts) {
    // The extension by the last "." of the file name, as the writer finds it.
    if (!chooseExportSettings(fileExtension(path), settingsHost)) return kJobFailed;
    AudioSourcePtr source = makeSource();
    AudioSinkPtr writer = createExportWriter(path);
    if (writer->status & 1) {
        reportCannotSave(prompts, path);
        return kJobFailed;
    }
    if (!exportFitsWriter(writer, *source, path, prompts)) return kJobFailed;
    const int rendered = renderJob(caption, source, writer, progress);
    if (rendered != kJobDone) return rendered;  // releasing the writer finishes the part written
    return completeExportWriter(writer, path, progress, prompts);
}

int mixdown(Project& project, const std::string& path, ExportDialogHost& settingsHost, Progress& progress,
            Prompts& prompts) {
    return exportToFile([&] { return makeProjectMix(project); }, path, kMixingDown, settingsHost, progress, prompts);
}

}  // namespace sondel
