// One effect of a track's chain: its parameters, whether it is applied, and its program-wide id.
#pragma once

#include <cstdint>

#include "project/parameter_bag.h"

namespace sondel {

struct EffectSlot {
    ParameterBag params;
    bool enabled = true;
    int32_t slotId = 0;
    bool operator==(const EffectSlot&) const = default;
};

// The next id of the process-wide slot counter, which starts at 0.
int32_t nextSlotId();
// Advances the counter past an id that came from elsewhere (a loaded project), so that no slot made
// later repeats it.
void reserveSlotId(int32_t id);

}  // namespace sondel
