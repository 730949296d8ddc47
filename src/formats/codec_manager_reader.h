// The WAV reader for encodings the platform's codec manager decodes: the data chunk is converted to
// 16-bit PCM of the file's rate and channel count in blocks of 8192 frames, and that into internal samples.
#pragma once

#include <string>

#include "audio/audio_source.h"
#include "formats/file_io.h"
#include "formats/wav_reader.h"

namespace sondel {

// Status 5 when no codec decodes the format (or the format gives no byte rate to measure it by).
AudioSourcePtr openCodecManagerWavReader(FilePtr file, const WavLayout& layout);

}  // namespace sondel
