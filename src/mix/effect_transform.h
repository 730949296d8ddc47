// Effects as stream transforms: an enabled slot of a track's chain wraps a clip's stream in its filter.
#pragma once

#include <vector>

#include "audio/audio_source.h"
#include "project/effect_slot.h"

namespace sondel {

// The effect of one parameter bag; a bag of unknown type returns its source itself.
class EffectTransform final : public SourceTransform {
public:
    explicit EffectTransform(ParameterBag params) : params_(std::move(params)) {}
    AudioSourcePtr apply(AudioSourcePtr source) override;

private:
    ParameterBag params_;
};

// source wrapped in the effect of every enabled slot of chain, head first.
AudioSourcePtr applyEffectChain(const std::vector<EffectSlot>& chain, AudioSourcePtr source);

}  // namespace sondel
