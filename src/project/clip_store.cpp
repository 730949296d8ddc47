#include "project/clip_store.h"

#include <array>
#include <filesystem>
#include <mutex>

#include "shell/folders.h"
#include "shell/settings_store.h"
#include "shell/text_limits.h"

namespace sondel {

namespace fs = std::filesystem;

namespace {

struct ReferenceTable {
    std::mutex lock;
    std::array<uint16_t, kStoreIds + 1> counts{};
};

ReferenceTable& references() {
    static ReferenceTable table;
    return table;
}

std::string& folderSetting() {
    static std::string folder;
    return folder;
}

void deleteStoreFiles(int32_t id) {
    std::error_code ignored;
    fs::remove(audioFilePath(id), ignored);
    fs::remove(peakFilePath(id), ignored);
}

}  // namespace

std::string configuredWorkingFolder() {
    using namespace settings;
    if (SettingsStore::getBool(kSection, kUseDefaultWorkingDir, true)) return userDataFolder();
    return SettingsStore::getString(kSection, kWorkingFolder, userDataFolder());
}

void initClipStore(const std::string& folder) { folderSetting() = folder; }

std::string storeFolder() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (folderSetting().empty()) folderSetting() = configuredWorkingFolder();
    });
    return folderSetting();
}

std::string audioFilePath(int32_t id) { return joinPath(storeFolder(), std::to_string(id) + ".aud"); }
std::string peakFilePath(int32_t id) { return joinPath(storeFolder(), std::to_string(id) + ".grf"); }

int32_t allocateStoreId() {
    ReferenceTable& table = references();
    std::lock_guard guard(table.lock);
    for (int id = 0; id < kStoreIds; ++id)
        if (table.counts[static_cast<size_t>(id)] == 0) {
            table.counts[static_cast<size_t>(id)] = 1;
            return id;
        }
    return -1;
}

void addReference(int32_t id) {
    if (id < 0) return;
    ReferenceTable& table = references();
    std::lock_guard guard(table.lock);
    uint16_t& count = table.counts[static_cast<size_t>(id)];
    if (count != kSaturatedCount) ++count;
}

// The last reference keeps the id taken until its files are gone, so that a writer given the id next
// never has its new file deleted.
void releaseReference(int32_t id) {
    if (id < 0) return;
    ReferenceTable& table = references();
    {
        std::lock_guard guard(table.lock);
        uint16_t& count = table.counts[static_cast<size_t>(id)];
        if (count == kSaturatedCount) return;
        if (count >= 2) {
            --count;
            return;
        }
    }
    deleteStoreFiles(id);
    std::lock_guard guard(table.lock);
    table.counts[static_cast<size_t>(id)] = 0;
}

uint16_t referenceCount(int32_t id) {
    if (id < 0) return 0;
    ReferenceTable& table = references();
    std::lock_guard guard(table.lock);
    return table.counts[static_cast<size_t>(id)];
}

void sweepStore() { sweepStoreFiles(storeFolder()); }

void sweepStoreFiles(const std::string& folder) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file(ec) && (ext == ".aud" || ext == ".grf")) fs::remove(entry.path(), ec);
    }
}

}  // namespace sondel
