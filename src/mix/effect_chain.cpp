#include "mix/effect_chain.h"

#include <algorithm>
#include <string>

#include "mix/effect_types.h"

namespace sondel {

EffectSlot makeEffectSlot(std::string_view type) {
    EffectSlot slot;
    slot.slotId = nextSlotId();
    const EffectType* known = findEffectType(type);
    slot.params.set("type", known ? std::string(known->name) : std::string(type));
    if (known)
        for (const EffectParam& param : known->params) slot.params.setInt(param.key, param.onCreation);
    return slot;
}

EffectSlot& appendEffect(EffectChain& chain, EffectSlot slot) { return chain.emplace_back(std::move(slot)); }

namespace {

EffectChain::iterator findSlot(EffectChain& chain, int32_t slotId) {
    return std::find_if(chain.begin(), chain.end(), [slotId](const EffectSlot& s) { return s.slotId == slotId; });
}

}  // namespace

EffectSlot* findEffect(EffectChain& chain, int32_t slotId) {
    const auto at = findSlot(chain, slotId);
    return at == chain.end() ? nullptr : &*at;
}

bool removeEffect(EffectChain& chain, int32_t slotId) {
    const auto at = findSlot(chain, slotId);
    if (at == chain.end()) return false;
    chain.erase(at);
    return true;
}

bool moveEffectUp(EffectChain& chain, int32_t slotId) {
    const auto at = findSlot(chain, slotId);
    if (at == chain.end() || at == chain.begin()) return false;
    std::iter_swap(at, at - 1);
    return true;
}

bool moveEffectDown(EffectChain& chain, int32_t slotId) {
    const auto at = findSlot(chain, slotId);
    if (at == chain.end() || at + 1 == chain.end()) return false;
    std::iter_swap(at, at + 1);
    return true;
}

}  // namespace sondel
