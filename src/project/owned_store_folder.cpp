#include "project/owned_store_folder.h"

#include <cstdio>
#include <filesystem>
#include <random>

#include "project/clip_store.h"

namespace sondel {

namespace fs = std::filesystem;

namespace {

constexpr int kNameAttempts = 16;

// A new folder named prefix, this process's mark, "." and a random part; empty when none can be made.
std::string makeMarkedFolder(const std::string& parent, const std::string& prefix) {
    std::random_device random;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        char part[16];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(random()));
        const fs::path folder = fs::path(parent) / (markedName(prefix) + part);
        std::error_code ec;
        if (fs::create_directory(folder, ec)) return folder.string();
        if (ec) return {};
    }
    return {};
}

}  // namespace

OwnedStoreFolder::OwnedStoreFolder(const std::string& parent, const std::string& prefix) {
    std::error_code ec;
    fs::create_directories(parent, ec);
    removeLeftovers(parent, prefix, "");
    const std::string folder = makeMarkedFolder(parent, prefix);
    if (folder.empty()) return;
    hold_ = holdOwned(folder);
    if (!hold_) {
        fs::remove(folder, ec);
        return;
    }
    folder_ = folder;
    initClipStore(folder_);
}

OwnedStoreFolder::~OwnedStoreFolder() {
    if (!valid()) return;
    sweepStore();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

}  // namespace sondel
