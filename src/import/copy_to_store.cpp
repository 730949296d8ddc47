#include "import/copy_to_store.h"

#include "mix/render_job.h"
#include "project/clip_store.h"

namespace sondel {

JobResult copyToStore(Progress& progress, const std::string& caption, AudioSourcePtr source, ClipAudio& audio) {
    if (source->status != kStatusOk) return renderJob(caption, source, AudioSinkPtr(), progress);
    AudioSinkPtr writer = createClipAudioWriter(audio, source->sampleRate, source->channels);
    return renderJob(caption, source, writer, progress);
}

}  // namespace sondel
