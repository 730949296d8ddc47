// The stream of one clip in the mix: store audio, trimmed head, envelope and track levels, the track's
// effects, converted to the mix's rate and channel count.
#pragma once

#include <vector>

#include "audio/audio_source.h"
#include "project/project.h"

namespace sondel {

// Sorts the clip's fade points (the clip is the mix's own copy) and builds its stream; trackEffects is
// the mix's own copy of the track's chain, so the stream reads nothing of the live project.
AudioSourcePtr makeClipStream(Clip& clip, Level trackLevelLeft, Level trackLevelRight,
                              const std::vector<EffectSlot>& trackEffects, int32_t mixRate, int mixChannels);

}  // namespace sondel
