#include "shell/owned_files.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace sondel {

namespace fs = std::filesystem;

namespace {

constexpr const char* kNotePrefix = "owned-";
constexpr const char* kNoteSuffix = ".note";

// The mark in name when it has the shape prefix MARK "." ANY suffix; empty otherwise.
std::string markIn(const std::string& name, const std::string& prefix, const std::string& suffix) {
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix)) return {};
    const size_t dot = name.find('.', prefix.size());
    if (dot == std::string::npos || dot >= name.size() - suffix.size()) return {};
    return name.substr(prefix.size(), dot - prefix.size());
}

// Whether the file name of path holds "." mark ".", as every marked name that markedName begins does.
bool bearsMark(const fs::path& path, const std::string& mark) {
    return path.filename().string().find("." + mark + ".") != std::string::npos;
}

// Removes the files that the notes of a gone owner's folder name, where they still bear its mark.
void removeNotedFiles(const fs::path& folder, const std::string& mark) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(kNotePrefix) || !name.ends_with(kNoteSuffix)) continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::string noted{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!noted.empty() && noted.back() == '\n') noted.pop_back();
        std::error_code ignored;
        const fs::path file(noted);
        if (file.is_absolute() && bearsMark(file, mark) && fs::is_regular_file(fs::symlink_status(file, ignored)))
            fs::remove(file, ignored);
    }
}

}  // namespace

OwnedNote::~OwnedNote() {
    std::error_code ignored;
    fs::remove(note_, ignored);
}

std::unique_ptr<OwnedNote> noteOwnedFile(const std::string& folder, const std::string& path) {
    static std::atomic<unsigned> count{0};
    if (folder.empty()) return nullptr;
    const fs::path note = fs::path(folder) / (kNotePrefix + std::to_string(++count) + kNoteSuffix);
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    if (ec) return nullptr;
    {
        std::ofstream out(note, std::ios::trunc);
        out << absolute.string() << '\n';
        if (!out.flush()) {
            fs::remove(note, ec);
            return nullptr;
        }
    }
    return std::make_unique<OwnedNote>(note.string());
}

std::string markedName(const std::string& prefix) { return prefix + ownerMark() + "."; }

void removeLeftovers(const std::string& folder, const std::string& prefix, const std::string& suffix) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string mark = markIn(it->path().filename().string(), prefix, suffix);
        std::error_code ignored;
        if (mark.empty() || it->is_symlink(ignored) || ownerRunning(it->path().string(), mark)) continue;
        if (it->is_directory(ignored)) removeNotedFiles(it->path(), mark);
        fs::remove_all(it->path(), ignored);
    }
}

}  // namespace sondel
