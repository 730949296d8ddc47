#include "export/export_dispatch.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "export/aac_dialog.h"
#include "export/amr_dialog.h"
#include "export/codec_settings_dialog.h"
#include "export/encoder_builders.h"
#include "export/flac_dialog.h"
#include "export/mp3_dialog.h"
#include "export/mpc_dialog.h"
#include "export/ogg_dialog.h"
#include "export/playlist_dialog.h"
#include "export/playlist_writers.h"
#include "export/wav_format_choice.h"
#include "export/wma_dialog.h"
#include "export/wma_writer.h"
#include "formats/file_sink.h"
#include "formats/format_choice.h"
#include "shell/components.h"

namespace sondel {

namespace {

using SettingsStep = bool (*)(ExportDialogHost&);
using WriterFactory = AudioSinkPtr (*)(const std::string&);

template <class Dialog>
bool showDialog(ExportDialogHost& host, Dialog dialog) {
    return host.run(dialog);
}

bool noSettings(ExportDialogHost&) { return true; }
bool wavSettings(ExportDialogHost& host) { return showDialog(host, WavFormatChoice()); }
bool mp3Settings(ExportDialogHost& host) { return showDialog(host, Mp3Dialog(loadMp3Settings())); }
bool wmaSettings(ExportDialogHost& host) { return showDialog(host, WmaDialog(loadWmaSettings(), wmaAudioCodecs())); }
bool voxSettings(ExportDialogHost& host) {
    return showDialog(
        host, CodecSettingsDialog(kVoxAudioSection,
                                  loadRawAudioSettings(kVoxAudioSection, kVoxAudioDefaultRate, kRawDialogicAdpcm)));
}
bool rawSettings(ExportDialogHost& host) {
    return showDialog(host,
                      CodecSettingsDialog(kRawAudioSection,
                                          loadRawAudioSettings(kRawAudioSection, kRawAudioDefaultRate, kRawPcm16Le)));
}
bool oggSettings(ExportDialogHost& host) { return showDialog(host, OggDialog(loadOggSettings())); }
bool flacSettings(ExportDialogHost& host) { return showDialog(host, FlacDialog(loadFlacSettings())); }
bool aacSettings(ExportDialogHost& host) { return showDialog(host, AacDialog(loadAacSettings())); }
bool mpcSettings(ExportDialogHost& host) { return showDialog(host, MpcDialog(loadMpcSettings())); }
bool amrSettings(ExportDialogHost& host) { return showDialog(host, AmrDialog(loadAmrSettings())); }
template <PlaylistKind Kind>
bool playlistSettings(ExportDialogHost& host) {
    return showDialog(host, PlaylistDialog(Kind, loadPlaylistSettings().rootUrl));
}

AudioSinkPtr mp3Writer(const std::string& path) { return createMp3Encoder(path, loadMp3Settings()); }
AudioSinkPtr wmaWriter(const std::string& path) { return createWmaWriter(path, loadWmaSettings()); }
AudioSinkPtr oggWriter(const std::string& path) { return createOggEncoder(path, loadOggSettings()); }
AudioSinkPtr flacWriter(const std::string& path) { return createFlacEncoder(path, loadFlacSettings()); }
AudioSinkPtr aacWriter(const std::string& path) { return createAacEncoder(path, loadAacSettings()); }
AudioSinkPtr mpcWriter(const std::string& path) { return createMpcEncoder(path, loadMpcSettings()); }
AudioSinkPtr amrWriter(const std::string& path) { return createAmrEncoder(path, loadAmrSettings()); }
template <PlaylistKind Kind>
AudioSinkPtr playlistWriter(const std::string& path) {
    return createPlaylistWriter(Kind, path, loadPlaylistSettings());
}

namespace c = encoder_components;

struct ExportRow {
    const char* extension;
    SettingsStep settings;
    WriterFactory writer;
    const char* component;  // the encoder component the writer runs, or nullptr
};

// The built-in formats take their writer from the formats' own choice by extension.
constexpr std::array<ExportRow, 19> kExportRows = {{
    {".wav", wavSettings, createWriterByExtension, nullptr},
    {".mp3", mp3Settings, mp3Writer, c::kMp3},
    {".wma", wmaSettings, wmaWriter, nullptr},
    {".au", noSettings, createWriterByExtension, nullptr},
    {".aiff", noSettings, createWriterByExtension, nullptr},
    {".aif", noSettings, createWriterByExtension, nullptr},
    {".gsm", noSettings, createWriterByExtension, nullptr},
    {".vox", voxSettings, createWriterByExtension, nullptr},
    {".raw", rawSettings, createWriterByExtension, nullptr},
    {".ogg", oggSettings, oggWriter, c::kOgg},
    {".flac", flacSettings, flacWriter, c::kFlac},
    {".aac", aacSettings, aacWriter, c::kAac},
    {".m4a", aacSettings, aacWriter, c::kAac},
    {".mpc", mpcSettings, mpcWriter, c::kMpc},
    {".rss", playlistSettings<PlaylistKind::Rss>, playlistWriter<PlaylistKind::Rss>, c::kMp3},
    {".m3u", playlistSettings<PlaylistKind::M3u>, playlistWriter<PlaylistKind::M3u>, c::kMp3},
    {".pls", playlistSettings<PlaylistKind::Pls>, playlistWriter<PlaylistKind::Pls>, c::kMp3},
    {".wpl", playlistSettings<PlaylistKind::Wpl>, playlistWriter<PlaylistKind::Wpl>, c::kMp3},
    {".amr", amrSettings, amrWriter, c::kAmr},
}};

const ExportRow* rowFor(std::string extension) {
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const ExportRow& row : kExportRows)
        if (extension == row.extension) return &row;
    return nullptr;
}

}  // namespace

bool chooseExportSettings(const std::string& extension, ExportDialogHost& host) {
    const ExportRow* row = rowFor(extension);
    return row && row->settings(host);
}

bool hasExportWriter(const std::string& extension) { return rowFor(extension) != nullptr; }

AudioSinkPtr createExportWriter(const std::string& path) {
    const ExportRow* row = rowFor(fileExtension(path));
    return row ? row->writer(path) : AudioSinkPtr();
}

bool exportFitsWriter(AudioSinkPtr& writer, AudioSource& source, const std::string& path, Prompts& prompts) {
    auto* file = dynamic_cast<FileSink*>(writer.get());
    if (!file || source.sampleRate <= 0) return true;
    const int64_t sourceFrames = std::max<int64_t>(0, int64_t{source.length()} - source.position());
    const int64_t frames = (sourceFrames * writer->sampleRate + source.sampleRate - 1) / source.sampleRate;
    if (frames <= file->frameLimit()) return true;
    file->discard();
    writer = AudioSinkPtr();
    prompts.message(tooLongText(path), "Sondel", PromptIcon::Error);
    return false;
}

JobResult completeExportWriter(AudioSinkPtr& writer, const std::string& path, Progress& progress, Prompts& prompts) {
    auto* encoder = dynamic_cast<EncoderPipeSink*>(writer.get());
    auto* file = dynamic_cast<FileSink*>(writer.get());
    JobResult result = encoder ? encoder->complete(progress) : kJobDone;
    if (file && !file->finish()) result = kJobFailed;
    writer = AudioSinkPtr();
    if (result == kJobFailed) reportCannotSave(prompts, path);
    return result;
}

std::string tooLongText(const std::string& path) {
    return "Cannot save the file \"" + path + "\": the mix is longer than this file format can hold.";
}

std::string cannotSaveText(const std::string& path) {
    return "Cannot save the file \"" + path + "\". Please try again.";
}

void reportMissingComponent(Prompts& prompts, const std::string& path) {
    const ExportRow* row = rowFor(fileExtension(path));
    std::string program;
    if (row && row->component && !findComponentPath(row->component, program))
        prompts.message(missingComponentText(row->component), "Sondel", PromptIcon::Error);
}

void reportCannotSave(Prompts& prompts, const std::string& path) {
    prompts.message(cannotSaveText(path), "Sondel", PromptIcon::Error);
}

}  // namespace sondel
