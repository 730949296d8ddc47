#include "import/import_dispatch.h"

#include <array>
#include <filesystem>

#include "formats/format_choice.h"
#include "formats/format_factories.h"
#include "formats/mp3/mpeg_file_reader.h"
#include "import/amr_import.h"
#include "import/cd_track_file.h"
#include "import/copy_to_store.h"
#include "import/dart_loader.h"
#include "import/decoder_plugins.h"
#include "import/dictation_loader.h"
#include "import/dss_loader.h"
#include "import/file_names.h"
#include "import/media_conversion.h"
#include "import/realaudio_loader.h"
#include "import/stereo_downmix.h"
#include "import/temp_wav_files.h"
#include "import/voiceit_loader.h"
#include "mix/render_job.h"
#include "project/clip_store.h"

namespace sondel {

namespace {

// How stage 2 turns a file into the temporary WAV file T.
enum class Conversion { Dictation, Dart, PluginDecoder, Amr, MediaFramework, Dss, RealAudio, VoiceIt, CdTrack };

struct ConversionRow {
    const char* extension;
    Conversion conversion;
};

constexpr std::array<ConversionRow, 21> kConversions{{
    {".dct", Conversion::Dictation},     {".dart", Conversion::Dart},
    {".ogg", Conversion::PluginDecoder}, {".flac", Conversion::PluginDecoder},
    {".aac", Conversion::PluginDecoder}, {".m4a", Conversion::PluginDecoder},
    {".mp4", Conversion::PluginDecoder}, {".act", Conversion::PluginDecoder},
    {".rec", Conversion::PluginDecoder}, {".rcd", Conversion::PluginDecoder},
    {".shn", Conversion::PluginDecoder}, {".mpc", Conversion::PluginDecoder},
    {".amr", Conversion::Amr},           {".wma", Conversion::MediaFramework},
    {".dss", Conversion::Dss},           {".ra", Conversion::RealAudio},
    {".ram", Conversion::RealAudio},     {".rm", Conversion::RealAudio},
    {".rmj", Conversion::RealAudio},     {".sri", Conversion::VoiceIt},
    {".cda", Conversion::CdTrack},
}};

Conversion conversionOf(const std::string& extension) {
    for (const ConversionRow& row : kConversions)
        if (extension == row.extension) return row.conversion;
    return Conversion::MediaFramework;
}

// One stage-2 run: the file, its temporary WAV file and what was learnt on the way.
class Stage2 {
public:
    Stage2(const std::string& path, const TempWavFile& temp, Progress& progress, Prompts& prompts,
           AudioSourcePtr& source, std::string& reader)
        : path_(path),
          temp_(temp.path()),
          raw_(temp.withExtension(".raw")),
          progress_(progress),
          prompts_(prompts),
          source_(source),
          reader_(reader) {}

    JobResult run(Conversion conversion) {
        switch (conversion) {
            case Conversion::Dictation:
                return readOrFallBack("loadDictationFile", loadDictationFile(progress_, prompts_, path_, temp_));
            case Conversion::Dart: return readOrFallBack("loadDartFile", loadDartFile(progress_, path_, temp_));
            case Conversion::PluginDecoder:
                return readWhatever(pluginName(), decodeWithPlugin(progress_, prompts_, path_, temp_));
            case Conversion::Amr: return amr();
            case Conversion::MediaFramework: return mediaFramework();
            case Conversion::Dss: return readOrFail("loadDssFile", loadDssFile(progress_, prompts_, path_, temp_));
            case Conversion::RealAudio:
                return readOrFail("loadRealAudioFile", loadRealAudioFile(progress_, prompts_, path_, temp_));
            case Conversion::VoiceIt:
                return readOrFail("loadVoiceItFile", loadVoiceItFile(progress_, prompts_, path_, temp_));
            case Conversion::CdTrack: return readOrFail("loadCdTrackFile", loadCdTrackFile(progress_, path_, temp_));
        }
        return kJobFailed;
    }

private:
    bool readTemp() {
        source_ = openWavFile(temp_);
        return source_->status == kStatusOk;
    }

    std::string pluginName() const {
        const PluginDecoder* row = findPluginDecoder(fileExtension(path_));
        return row ? row->component : "plugin";
    }

    // A failed conversion ends with its code; an unreadable result goes to the media framework.
    JobResult readOrFallBack(const char* name, JobResult converted) {
        reader_ = name;
        if (converted != kJobDone) return converted;
        return readTemp() ? kJobDone : mediaFramework();
    }

    // A failed conversion ends with its code; the result is read whatever it holds.
    JobResult readWhatever(const std::string& name, JobResult converted) {
        reader_ = name;
        if (converted != kJobDone) return converted;
        readTemp();
        return kJobDone;
    }

    // Anything short of a readable result fails (a cancel stays a cancel).
    JobResult readOrFail(const char* name, JobResult converted) {
        reader_ = name;
        if (converted == kJobCancelled) return kJobCancelled;
        return converted == kJobDone && readTemp() ? kJobDone : kJobFailed;
    }

    JobResult amr() {
        reader_ = "amrdec";
        const JobResult decoded = decodeAmrFile(progress_, prompts_, path_, raw_, source_);
        if (decoded != kJobDone) return decoded;
        return source_->status == kStatusOk ? kJobDone : mediaFramework();
    }

    JobResult mediaFramework() {
        return readOrFail("convertWithMediaFramework", convertWithMediaFramework(progress_, path_, temp_));
    }

    const std::string& path_;
    const std::string temp_;
    const std::string raw_;
    Progress& progress_;
    Prompts& prompts_;
    AudioSourcePtr& source_;
    std::string& reader_;
};

// A FIFO or a device (/dev/zero) that no reader or converter may read: it could go on for ever.
bool isNeverEndingFile(const std::string& path) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    return !ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

// A regular file without a single byte: no reader takes it for sound, and those of headerless data
// (and the media framework guided by the extension) must not read it as an empty clip either.
bool isEmptyFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) == 0 && !ec;
}

// Stage 1: the built-in reader of the extension, the MPEG Layer III reader among them.
ReaderChoice openStageOneReader(const std::string& path) {
    if (fileExtension(path) == ".mp3") return {"openMpegFile", openMpegFile(path)};
    return openBuiltInReader(path);
}

JobResult convertToTemporaryWav(const std::string& path, Progress& progress, Prompts& prompts, AudioSourcePtr& source,
                                std::string& reader) {
    TempWavFile temp;  // its lock file is held until the dispatcher returns
    if (!temp.choose()) return kJobFailed;
    return Stage2(path, temp, progress, prompts, source, reader).run(conversionOf(fileExtension(path)));
}

}  // namespace

JobResult openAudioFile(const std::string& path, Progress& progress, Prompts& prompts, AudioSourcePtr& source,
                        OpenedAudio* opened) {
    if (isNeverEndingFile(path)) {
        source = failedSource(kStatusCannotOpen);
        return kJobFailed;
    }
    if (isEmptyFile(path)) {
        source = failedSource(kStatusInvalidFormat);
        return kJobFailed;
    }
    OpenedAudio details;
    ReaderChoice builtIn = openStageOneReader(path);
    JobResult result = kJobDone;
    if (!builtIn.reader.empty() && builtIn.source->status == kStatusOk) {
        source = builtIn.source;
        details.reader = builtIn.reader;
    } else {
        builtIn.source = AudioSourcePtr();  // the file is not held open while it is converted
        result = convertToTemporaryWav(path, progress, prompts, source, details.reader);
        if (result != kJobDone) source = failedSource(kStatusPlaceholder);
    }
    if (result == kJobDone && source->status == kStatusOk && source->channels > 2) {
        details.fileChannels = source->channels;
        source = downmixToStereo(source);
    }
    if (opened) *opened = details;
    return result;
}

JobResult importAudioFile(ImportRequest& request, Progress& progress, Prompts& prompts) {
    const std::string loading = "Loading " + fileNameOf(request.path);
    progress.setLine(0, loading);
    progress.setLine(1, kPleaseWait);
    const std::string extension = fileExtension(request.path);
    if (request.askRawSettings && extension == ".vox") {
        request.askRawSettings = false;
        RawAudioSettings settings = loadRawAudioSettings(kVoxAudioSection, kVoxAudioDefaultRate, kRawDialogicAdpcm);
        if (request.editRawSettings) request.editRawSettings(kVoxAudioSection, settings);
    }
    if (request.askRawSettings && (extension == ".raw" || extension == ".snd")) {
        request.askRawSettings = false;
        RawAudioSettings settings = loadRawAudioSettings(kRawAudioSection, kRawAudioDefaultRate, kRawPcm16Le);
        if (request.editRawSettings) request.editRawSettings(kRawAudioSection, settings);
    }
    AudioSourcePtr source;
    OpenedAudio opened;
    const JobResult result = openAudioFile(request.path, progress, prompts, source, &opened);
    if (result != kJobDone) return result;
    const std::string caption = opened.fileChannels > 2 ? loading + downmixNote(opened.fileChannels) : loading;
    const JobResult copied = copyToStore(progress, caption, source, *request.targetAudio);
    // A usable source that did not arrive means the store could not take it (a full disk).
    if (copied == kJobFailed && source->status == kStatusOk)
        prompts.message(
            "Cannot write the audio of the file \"" + request.path + "\" into the folder \"" + storeFolder() + "\".",
            "Error", PromptIcon::Warning);
    return copied;
}

}  // namespace sondel
