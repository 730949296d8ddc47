/*
 * Replaces the marked stretch of a clip with the matching stretch of a recording. The marks are
 * turned into frame positions in both sounds, the piece is cut from the recording and converted if
 * the formats differ, and only then is the clip's audio exchanged. Whatever can fail comes before
 * that exchange.
 */
#include "commands/punch_in.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "audio/convert_stream.h"
#include "project/clip_store.h"

namespace sondel {

namespace {

// The audio's frames through convertStream into a new store file, exactly `frames` long at the rate;
// none when the store could not take all of it.
std::optional<ClipAudio> convertedCopy(const ClipAudio& audio, int32_t rate, int channels, int32_t frames) {
    AudioSourcePtr source = openClipAudioReader(audio);
    convertStream(source, rate, channels);
    ClipAudio converted;
    bool written = true;
    {
        // Confined to this block so that the writer is released before the finished length is
        // checked.
        AudioSinkPtr writer = createClipAudioWriter(converted, rate, channels);
        std::vector<int32_t> block(static_cast<size_t>(kBlockFrames) * channels);
        for (int32_t done = 0; done < frames && written; done += kBlockFrames) {
            const int n = std::min(kBlockFrames, frames - done);
            source->read(block.data(), n);
            writer->write(block.data(), n);
            written = !cannotWrite(writer->status);
        }
    }
    if (!written || converted.totalFrames() != frames) return std::nullopt;
    return converted;
}

}  // namespace

PunchResult punchIn(Clip& clip, const ClipAudio& recording, int32_t recordStartMs) {
    const int32_t rate = clip.audio.sampleRate;
    // Positions inside the clip's audio include the head hidden by trimming.
    const int32_t from = msToFrames(clip.punchIn - clip.start + clip.offset, rate);
    const int32_t to = msToFrames(clip.punchOut - clip.start + clip.offset, rate);
    const int32_t takeFrom = msToFrames(clip.punchIn - recordStartMs, recording.sampleRate);
    const int32_t takeTo = msToFrames(clip.punchOut - recordStartMs, recording.sampleRate);
    if (to < from || takeTo < takeFrom) return PunchResult::NotPunched;
    const bool sameFormat = recording.sampleRate == rate && recording.channels == clip.audio.channels;
    // In the same format the length is taken from the clip's range, because rounding at different
    // positions could make takeTo - takeFrom a frame longer or shorter.
    std::optional<ClipAudio> piece = copyRange(recording, takeFrom, sameFormat ? takeFrom + (to - from) : takeTo);
    if (piece && !sameFormat) piece = convertedCopy(*piece, rate, clip.audio.channels, to - from);
    if (!piece) return PunchResult::CannotWrite;
    ClipAudio audio = clip.audio;
    // Deleting from this position on leaves the earlier frames in place, so the piece goes in at
    // the same index.
    deleteRange(audio, from, to);
    insertAudio(audio, from, *piece);
    clip.audio = audio;
    return PunchResult::Replaced;
}

}  // namespace sondel
