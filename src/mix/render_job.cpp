#include "mix/render_job.h"

#include <vector>

#include "audio/convert_stream.h"
#include "audio/peak_limiter.h"
#include "shell/progress.h"

namespace sondel {

JobResult renderJob(const std::string& caption, AudioSourcePtr source, AudioSinkPtr sink, Progress& progress) {
    progress.setLine(0, caption);
    progress.setLine(1, kPleaseWait);
    progress.setFraction(0);
    if (source->status != kStatusOk || cannotWrite(sink->status)) return kJobFailed;
    convertStream(source, sink->sampleRate, sink->channels);
    source = PeakLimiter(kFullScale16).apply(source);
    const int64_t total = static_cast<int64_t>(source->length()) - source->position();
    std::vector<int32_t> block(static_cast<size_t>(kBlockFrames) * sink->channels);
    for (int64_t done = 0; done < total;) {
        if (progress.pumpMessages()) return kJobCancelled;
        const int frames = static_cast<int>(std::min<int64_t>(kBlockFrames, total - done));
        source->read(block.data(), frames);
        sink->write(block.data(), frames);
        if (cannotWrite(sink->status)) return kJobFailed;  // the disk is full or the output went away
        done += frames;
        progress.setFraction(static_cast<double>(done) / static_cast<double>(total));
    }
    return kJobDone;
}

}  // namespace sondel
