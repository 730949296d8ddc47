#include "project/effect_slot.h"

#include <atomic>
#include <climits>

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

}  // namespace sondel
