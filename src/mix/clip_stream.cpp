#include "mix/clip_stream.h"

#include <algorithm>

#include "audio/convert_stream.h"
#include "mix/effect_transform.h"
#include "mix/envelope_stream.h"
#include "project/clip_store.h"

namespace sondel {

AudioSourcePtr makeClipStream(Clip& clip, Level trackLevelLeft, Level trackLevelRight,
                              const std::vector<EffectSlot>& trackEffects, int32_t mixRate, int mixChannels) {
    sortFadePoints(clip.fadePoints);
    const int32_t rate = std::min(clip.audio.sampleRate, mixRate);
    const int need = clip.channelNeed() >= 2 || trackLevelLeft != trackLevelRight ? 2 : 1;
    const int channels = std::min(mixChannels, need);
    AudioSourcePtr audio = openClipAudioReader(clip.audio);
    convertStream(audio, rate, channels);
    AudioSourcePtr stream =
        makeSource<EnvelopeStream>(audio, clip.offset, clip.fadePoints, trackLevelLeft, trackLevelRight);
    stream = applyEffectChain(trackEffects, std::move(stream));
    convertStream(stream, mixRate, mixChannels);
    return stream;
}

}  // namespace sondel
