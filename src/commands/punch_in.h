// Punch-in replacement: the range between a clip's punch marks is replaced by the same stretch of a
// recording, brought to the clip's rate and channel count first.
#pragma once

#include <cstdint>

#include "project/clip_audio.h"
#include "project/project.h"

namespace sondel {

enum class PunchResult {
    Replaced,
    NotPunched,   // the marks do not enclose a range
    CannotWrite,  // the converted piece could not be written to the clip store; the clip is unchanged
};

// The recording started at recordStartMs on the timeline. The clip's frames from the punch-in mark to the
// punch-out mark (its hidden head counted) become exactly as many frames of the recording from the
// punch-in mark on, converted to the clip's format when it differs from the recording's.
PunchResult punchIn(Clip& clip, const ClipAudio& recording, int32_t recordStartMs);

}  // namespace sondel
