// The one source that plays, records against and exports a project: it starts a clip stream when its
// clip's start is reached and sums the active streams.
#pragma once

#include "audio/audio_source.h"
#include "mix/mix_workers.h"
#include "project/project.h"

namespace sondel {

// Applies the solo rule to the project's tracks, sorts its clips and builds a mix over copies of the clips
// and tracks: the mix may be read on another thread while the project is edited. With threads above 1 the
// mix reads its clip streams on that many threads at once; the sum is the same for any count.
AudioSourcePtr makeProjectMix(Project& project, int threads = mixThreadCount());

// Whether the mix from frame 0 to the end of the last clip fits the 32-bit frame positions of a stream.
bool mixLengthFits(const Project& project);

// The solo rule: with any track soloed, the others that are not muted become muted by solo; without, those
// muted by solo are unmuted.
void applySoloRule(Project& project);

}  // namespace sondel
