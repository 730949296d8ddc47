#include "import/temp_wav_files.h"

#include <filesystem>

#include "shell/text_limits.h"

namespace sondel {

namespace {

// Far more than concurrent imports can hold; stops the search in a folder that refuses everything.
constexpr int kMaxNumber = 10000;

bool takeWavFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) return true;
    if (fileOpenElsewhere(path)) return false;
    return std::filesystem::remove(path, error);
}

}  // namespace

bool TempWavFile::choose() {
    release();
    const std::string folder = privateTempFolder();
    if (folder.empty()) return false;
    for (int n = 1; n <= kMaxNumber; ++n) {
        const std::string wav = joinPath(folder, "Temp" + std::to_string(n) + ".wav");
        const std::string lockPath = wav.substr(0, wav.size() - 4) + ".lck";
        lock_.reset();
        switch (holdLockFile(lockPath, lock_)) {
            case LockResult::Busy: continue;
            case LockResult::Failed: return false;
            case LockResult::Held: break;
        }
        if (takeWavFile(wav)) {
            path_ = wav;
            return true;
        }
    }
    lock_.reset();
    return false;
}

void TempWavFile::release() { lock_.reset(); }

std::string TempWavFile::withExtension(const std::string& extension) const {
    return std::filesystem::path(path_).replace_extension(extension).string();
}

}  // namespace sondel
