#include "shell/owned_files.h"

#include <filesystem>

namespace sondel {

namespace fs = std::filesystem;

namespace {

// The mark in name when it has the shape prefix MARK "." ANY suffix; empty otherwise.
std::string markIn(const std::string& name, const std::string& prefix, const std::string& suffix) {
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix)) return {};
    const size_t dot = name.find('.', prefix.size());
    if (dot == std::string::npos || dot >= name.size() - suffix.size()) return {};
    return name.substr(prefix.size(), dot - prefix.size());
}

}  // namespace

std::string markedName(const std::string& prefix) { return prefix + ownerMark() + "."; }

void removeLeftovers(const std::string& folder, const std::string& prefix, const std::string& suffix) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string mark = markIn(it->path().filename().string(), prefix, suffix);
        std::error_code ignored;
        if (!mark.empty() && !it->is_symlink(ignored) && !ownerRunning(it->path().string(), mark))
            fs::remove_all(it->path(), ignored);
    }
}

}  // namespace sondel
