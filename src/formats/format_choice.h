// Readers and writers chosen by file extension, as the import and export paths choose them, without
// their dialogs: raw settings and the WAV format come from what is stored.
#pragma once

#include <string>

#include "audio/audio_sink.h"
#include "audio/audio_source.h"
#include "formats/wav_codec_file.h"

namespace sondel {

// The extension from the last "." of the file name (after the last "/" or "\"), in lower case; empty
// when the name has none.
std::string fileExtension(const std::string& path);

struct ReaderChoice {
    std::string reader;  // the factory used, empty when no built-in reader takes the extension
    AudioSourcePtr source;
};

// The built-in reader for the extension: .wav, .aif/.aiff, .au, .gsm, .vox ("VoxAudio" settings) and
// .raw/.snd ("RawAudio" settings).
ReaderChoice openBuiltInReader(const std::string& path);

// The format of exported WAV files: the stored choice, else PCM 44100 Hz, 2 channels, 16 bits.
WaveFormat exportWavFormat();

// The writer for the extension: .wav in the stored WAV format (PCM 44100 Hz, 2 channels, 16 bits when
// none is stored), .au and .aif/.aiff at 44100 Hz stereo, .gsm, .vox and .raw with their stored
// settings; a NullSink for any other extension.
AudioSinkPtr createWriterByExtension(const std::string& path);

}  // namespace sondel
