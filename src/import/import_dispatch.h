// Turning a sound file into a source and into a clip's audio: a built-in reader by extension, else a
// conversion into a temporary WAV file (decoder program, special loader or the media framework).
#pragma once

#include <functional>
#include <string>

#include "audio/audio_source.h"
#include "formats/raw_audio_settings.h"
#include "project/clip_audio.h"
#include "shell/progress.h"
#include "shell/prompts.h"

namespace sondel {

// Shows the Codec Settings dialog for a raw section; true when confirmed (the settings are then stored).
using RawSettingsEditor = std::function<bool(const std::string& section, RawAudioSettings& settings)>;

struct ImportRequest {
    std::string path;
    ClipAudio* targetAudio = nullptr;   // receives the audio
    bool askRawSettings = false;        // show the Codec Settings dialog before reading .raw, .snd or .vox
    RawSettingsEditor editRawSettings;  // the dialog; without one the stored settings are used as they are
};

// What openAudioFile tells besides the source.
struct OpenedAudio {
    std::string reader;    // the reader or conversion that produced the source, e.g. "openWavFile", "oggdec"
    int fileChannels = 0;  // the file's channel count when it was down-mixed to stereo, else 0
};

// The file's audio: 0 with the source (whose status may still be non-zero when the last reader failed),
// 1 when the user cancelled, 2 when nothing can read the file. A file of more than two channels comes
// down-mixed to stereo.
JobResult openAudioFile(const std::string& path, Progress& progress, Prompts& prompts, AudioSourcePtr& source,
                        OpenedAudio* opened = nullptr);

// Imports the file into request.targetAudio inside the "Loading Track" progress dialog: 0 done,
// 1 cancelled, 2 the file cannot be read or the clip store cannot take its audio (which is then said).
JobResult importAudioFile(ImportRequest& request, Progress& progress, Prompts& prompts);

}  // namespace sondel
