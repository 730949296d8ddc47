#include "mix/effect_chain.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <string>

#include "mix/effect_types.h"

namespace sondel {

namespace {

std::atomic<int32_t>& slotCounter() {
    static std::atomic<int32_t> counter{0};
    return counter;
}

}  // namespace

int32_t nextSlotId() { return slotCounter()++; }

void reserveSlotId(int32_t id) {
    if (id == INT32_MAX) return;  // the counter cannot pass it; later ids wrap as they always would
    std::atomic<int32_t>& counter = slotCounter();
    int32_t next = counter.load();
    while (next <= id && !counter.compare_exchange_weak(next, id + 1)) {
    }
}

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
