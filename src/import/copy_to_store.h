// Copying a source into new clip-store audio through the render job: the last step of every import.
#pragma once

#include <string>

#include "audio/audio_source.h"
#include "project/clip_audio.h"
#include "shell/progress.h"

namespace sondel {

// Copies a source into new store audio through the render job: 0 done, 1 cancelled, 2 not usable.
JobResult copyToStore(Progress& progress, const std::string& caption, AudioSourcePtr source, ClipAudio& audio);

}  // namespace sondel
