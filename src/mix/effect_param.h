// One integer parameter of an effect: its key, what a new effect gets and what rendering uses when the
// key is missing or empty.
#pragma once

#include "project/parameter_bag.h"

namespace sondel {

struct EffectParam {
    const char* key;
    int onCreation;
    int ifMissing;

    int from(const ParameterBag& bag) const { return bag.getInt(key, ifMissing); }
};

}  // namespace sondel
