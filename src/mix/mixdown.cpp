#include "mix/mixdown.h"

#include "export/export_dispatch.h"
#include "formats/format_choice.h"
#include "mix/project_mix.h"
#include "mix/render_job.h"
#include "shell/prompts.h"

namespace sondel {

JobResult exportToFile(const std::function<AudioSourcePtr()>& makeSource, const std::string& path,
                       const std::string& caption, ExportDialogHost& settingsHost, Progress& progress, Prompts& prompts,
                       const WriterMaker& makeWriter) {
    // The extension by the last "." of the file name, as the writer finds it.
    if (!chooseExportSettings(fileExtension(path), settingsHost)) return kJobFailed;
    AudioSourcePtr source = makeSource();
    AudioSinkPtr writer = makeWriter ? makeWriter(path) : createExportWriter(path);
    if (cannotWrite(writer->status)) {
        reportMissingComponent(prompts, path);
        reportCannotSave(prompts, path);
        return kJobFailed;
    }
    if (!exportFitsWriter(writer, *source, path, prompts)) return kJobFailed;
    const JobResult rendered = renderJob(caption, source, writer, progress);
    // A writer that failed during the job (a full disk) removes its file when it is released.
    if (rendered == kJobFailed && cannotWrite(writer->status)) reportCannotSave(prompts, path);
    if (rendered != kJobDone) return rendered;
    return completeExportWriter(writer, path, progress, prompts);
}

bool checkMixLength(const Project& project, Prompts& prompts) {
    if (mixLengthFits(project)) return true;
    prompts.message(kMixTooLong, "Sondel", PromptIcon::Error);
    return false;
}

JobResult mixdown(Project& project, const std::string& path, ExportDialogHost& settingsHost, Progress& progress,
                  Prompts& prompts) {
    if (!checkMixLength(project, prompts)) return kJobFailed;
    return exportToFile([&] { return makeProjectMix(project); }, path, kMixingDown, settingsHost, progress, prompts);
}

}  // namespace sondel
