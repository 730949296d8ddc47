// AMR narrowband files: the "amrdec" component decodes them into raw 16-bit mono PCM at 8000 Hz, which
// the raw reader then reads with the "RawAudio" settings set to exactly that.
#pragma once

#include <string>

#include "audio/audio_source.h"
#include "shell/progress.h"
#include "shell/prompts.h"

namespace sondel {

// The AMR decoder runs at most six minutes.
inline constexpr int kAmrDecoderLimitMs = 360000;

// Decodes source into rawTarget and reads it: 1 when the user cancelled the decoder, 2 when it could not
// run or overran its limit (rawTarget is then deleted), else 0 with source set to the raw reader. Without
// the component it reads rawTarget all the same, which then fails. Either way "RawAudio" ends up holding
// 8000 Hz, mono, 16-bit PCM.
JobResult decodeAmrFile(Progress& progress, Prompts& prompts, const std::string& path, const std::string& rawTarget,
                        AudioSourcePtr& source);

}  // namespace sondel
