#include "devices/notify_relay.h"

#include <utility>

namespace sondel {

NotifyRelay::NotifyRelay(UiNotifier& notifier, std::function<void()> handler)
    : notifier_(notifier), state_(std::make_shared<State>()) {
    state_->handler = std::move(handler);
}

// The posted work holds the state, so it stays valid after the relay is gone; the pending flag is cleared
// before the handler runs, so a post made while it runs is not lost.
void NotifyRelay::post() {
    if (state_->pending.exchange(true, std::memory_order_acq_rel)) return;
    notifier_.post([state = state_] {
        state->pending.store(false, std::memory_order_release);
        if (state->alive.load(std::memory_order_acquire)) state->handler();
    });
}

}  // namespace sondel
