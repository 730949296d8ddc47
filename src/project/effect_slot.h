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

}  // namespace sondel
