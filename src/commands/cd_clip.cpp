#include "commands/cd_clip.h"

#include "audio/convert_stream.h"
#include "devices/cd/cd_rip.h"
#include "project/clip_store.h"

namespace sondel {

namespace {

constexpr int32_t kCdRate = 44100;
constexpr int kCdChannels = 2;

}  // namespace

int ripTrackToClip(CdDrive& drive, const CdTrackEntry& track, ClipAudio& target, Progress& progress) {
    int result = kJobFailed;
    {
        AudioSinkPtr sink = createClipAudioWriter(target, kCdRate, kCdChannels);
        convertSink(sink, kCdRate, kCdChannels);
        if (sink->status == kSinkOk) result = ripTrack(drive, track.start, track.end, *sink, progress);
        if (result == kJobDone && sink->status != kSinkOk) result = kJobFailed;
    }
    if (result != kJobDone) target.segments.clear();
    return result;
}

}  // namespace sondel
