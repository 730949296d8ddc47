// The rows of the clip manager's list: each clip's name and start time with the id of its clip window,
// and their order after clicks on the column headers.
#pragma once

#include <string>
#include <vector>

#include "project/project.h"

namespace sondel {

struct ClipRow {
    std::string name;
    std::string time;  // the start as h:mm:ss.cc
    int windowId = 0;  // the control id of the clip's window
    bool operator==(const ClipRow&) const = default;
};

enum ClipListColumn { kClipColumn = 0, kTimeColumn = 1 };

struct ClipListSort {
    int column = kClipColumn;
    bool ascending = false;
};

ClipRow clipRow(const Clip& clip, int windowId);
// A click on a column header: the same column again reverses the direction, another keeps it.
ClipListSort sortAfterHeaderClick(ClipListSort sort, int column);
// Orders the rows by the column's text, case-insensitively; equal texts keep their order.
void sortClipRows(std::vector<ClipRow>& rows, ClipListSort sort);

}  // namespace sondel
