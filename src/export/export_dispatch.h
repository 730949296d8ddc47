// The export of a mix to a sound file, chosen by the file's extension: the settings step before the
// mixdown, the writer built from the stored settings, and the completion of the file after it.
//
// A mixdown or a batch conversion runs, for a path whose extension is not ".sdpr":
//   1. chooseExportSettings(extension, host); false: abandon without a message.
//   2. writer = createExportWriter(path); cannot write: reportMissingComponent, reportCannotSave, result 2.
//   3. exportFitsWriter(writer, source, path, prompts); false: result 2.
//   4. the render job copies the source into the writer (keeping its own handle to it).
//   5. completeExportWriter(writer, path, progress, prompts) gives the job's result.
// StoredSettingsHost runs step 1 without a user.
#pragma once

#include <string>

#include "audio/audio_sink.h"
#include "audio/audio_source.h"
#include "export/export_dialog_host.h"
#include "shell/progress.h"
#include "shell/prompts.h"

namespace sondel {

// Shows the extension's settings dialog (or the WAV format chooser) through the host and stores the choice.
// False to abandon the export: Cancel, or an extension without a writer (".snd" among them), without a
// message.
bool chooseExportSettings(const std::string& extension, ExportDialogHost& host);

// Whether an extension (in any case, with its ".") has a writer.
bool hasExportWriter(const std::string& extension);

// The writer for the path's extension, from the stored settings; a NullSink for an extension without one.
AudioSinkPtr createExportWriter(const std::string& path);

// False, after a message, when the source is longer than the writer's file format can describe (a WAV
// file past 4 GiB): the writer's file is removed and the handle released before anything is written.
bool exportFitsWriter(AudioSinkPtr& writer, AudioSource& source, const std::string& path, Prompts& prompts);

// Ends the export and releases the caller's handle: an encoder is waited for while progress pumps, a
// playlist is written once its MP3 file is complete, a built-in writer completes its file. kJobFailed,
// after the "Cannot save" message, when the encoder failed or left no file, or when a file could not be
// written whole (it is then removed); kJobCancelled when the user stopped waiting.
JobResult completeExportWriter(AudioSinkPtr& writer, const std::string& path, Progress& progress, Prompts& prompts);

// "Cannot save the file "<path>": the mix is longer than this file format can hold."
std::string tooLongText(const std::string& path);
// "Cannot save the file "<path>". Please try again."
std::string cannotSaveText(const std::string& path);
// That text with the title "Sondel" and an error icon.
void reportCannotSave(Prompts& prompts, const std::string& path);
// When the encoder component that writes path's extension cannot be found: which program is missing and
// the Debian package it needs.
void reportMissingComponent(Prompts& prompts, const std::string& path);

}  // namespace sondel
