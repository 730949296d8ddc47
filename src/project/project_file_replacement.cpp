#include "project/project_file_replacement.h"

#include <filesystem>
#include <random>

#include "project/clip_store.h"
#include "shell/owned_files.h"

namespace sondel {

namespace fs = std::filesystem;

namespace {

constexpr int kNameAttempts = 16;
constexpr const char* kSavingSuffix = ".saving";

}  // namespace

// A link is followed, so the file it names is replaced and the link stays.
ReplacementFile::ReplacementFile(const std::string& target) : target_(target) {
    std::error_code ec;
    if (!fs::is_symlink(target_, ec)) return;
    const fs::path resolved = fs::weakly_canonical(target_, ec);
    if (!ec) target_ = resolved.string();
}

ReplacementFile::~ReplacementFile() {
    closeFile();
    std::error_code ignored;
    if (!committed_ && !temporary_.empty()) fs::remove(temporary_, ignored);
}

void ReplacementFile::closeFile() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

bool ReplacementFile::open() {
    std::error_code ec;
    const fs::file_status existing = fs::status(target_, ec);
    const bool exists = fs::exists(existing);
    if (exists) {
        if (!fs::is_regular_file(existing)) return false;
        // Saving in place would need write access to the file itself; keep to that rule.
        std::FILE* probe = std::fopen(target_.c_str(), "r+b");
        if (!probe) return false;
        std::fclose(probe);
    }
    const fs::path target(target_);
    removeLeftovers(target.has_parent_path() ? target.parent_path().string() : ".", target.filename().string() + ".",
                    kSavingSuffix);
    std::random_device random;
    for (int attempt = 0; attempt < kNameAttempts && !file_; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
        temporary_ = markedName(target_ + ".") + suffix + kSavingSuffix;
        // Noted before it exists, so that this run leaves no moment in which a kill would strand it unnoted.
        note_ = noteOwnedFile(storeFolder(), temporary_);
        file_ = std::fopen(temporary_.c_str(), "wbx");
    }
    // The project writer gathers small fields itself and hands audio over in large blocks: each of its
    // writes goes to the file as one, not cut at a stdio buffer's edge.
    if (file_) std::setvbuf(file_, nullptr, _IONBF, 0);
    if (file_) hold_ = holdOwned(temporary_);
    if (!hold_) {
        if (file_) fs::remove(temporary_, ec);
        closeFile();
        note_.reset();
        temporary_.clear();
        return false;
    }
    if (exists) fs::permissions(temporary_, existing.permissions(), ec);
    return true;
}

bool ReplacementFile::commit() {
    if (!file_) return false;
    const bool synced = syncFile(file_);
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!synced || !closed) return false;
    std::error_code ec;
    fs::rename(temporary_, target_, ec);
    committed_ = !ec;
    return committed_;
}

}  // namespace sondel
