#include "run_store.h"

#include "project/clip_store.h"

namespace sondel::app {

namespace {
constexpr const char* kStorePrefix = "store-";
}

std::unique_ptr<OwnedStoreFolder> openRunStore() {
    const std::string working = configuredWorkingFolder();
    sweepStoreFiles(working);
    auto store = std::make_unique<OwnedStoreFolder>(working, kStorePrefix);
    if (!store->valid()) initClipStore(working);
    return store;
}

}  // namespace sondel::app
