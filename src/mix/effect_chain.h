// A track's effect chain: its slots in processing order, head first, and the edits of the chain dialog.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "project/effect_slot.h"

namespace sondel {

using EffectChain = std::vector<EffectSlot>;

// A new enabled slot with the next id whose bag holds "type" (the type's own spelling when the name is
// known) and then the type's creation values in order; an unknown type gets no further values.
EffectSlot makeEffectSlot(std::string_view type);

// Appends slot at the end of chain and returns the appended slot.
EffectSlot& appendEffect(EffectChain& chain, EffectSlot slot);
// The slot with slotId, or nullptr.
EffectSlot* findEffect(EffectChain& chain, int32_t slotId);
// Removes the slot with slotId; false when there is none.
bool removeEffect(EffectChain& chain, int32_t slotId);
// Moves the slot with slotId one place towards the head or the end; false when there is no such slot
// or it already stands at that end.
bool moveEffectUp(EffectChain& chain, int32_t slotId);
bool moveEffectDown(EffectChain& chain, int32_t slotId);
inline int effectCount(const EffectChain& chain) { return static_cast<int>(chain.size()); }

}  // namespace sondel
