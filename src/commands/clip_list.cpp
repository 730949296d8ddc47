#include "commands/clip_list.h"

#include <algorithm>
#include <cctype>

#include "commands/window_texts.h"

namespace sondel {

namespace {

const std::string& columnText(const ClipRow& row, int column) { return column == kTimeColumn ? row.time : row.name; }

bool lessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) < std::tolower(y);
    });
}

}  // namespace

ClipRow clipRow(const Clip& clip, int windowId) { return {clip.name, hundredthsText(clip.start), windowId}; }

ClipListSort sortAfterHeaderClick(ClipListSort sort, int column) {
    if (column == sort.column) return {column, !sort.ascending};
    return {column, sort.ascending};
}

void sortClipRows(std::vector<ClipRow>& rows, ClipListSort sort) {
    std::stable_sort(rows.begin(), rows.end(), [&](const ClipRow& a, const ClipRow& b) {
        const std::string& x = columnText(a, sort.column);
        const std::string& y = columnText(b, sort.column);
        return sort.ascending ? lessIgnoringCase(x, y) : lessIgnoringCase(y, x);
    });
}

}  // namespace sondel
