/*
 * Checks how a click on a column header changes the sort order of the clip list, and how its rows
 * are then ordered. The sort test turns clips into rows of text once and sorts the same vector
 * again and again, so each expected order also depends on the one before it.
 */
#include "commands/clip_list.h"

#include <gtest/gtest.h>

namespace sondel {
namespace {

std::vector<std::string> names(const std::vector<ClipRow>& rows) {
    std::vector<std::string> out;
    for (const ClipRow& row : rows) out.push_back(row.name);
    return out;
}

TEST(ClipList, AHeaderClickReversesItsOwnColumnAndKeepsTheDirectionForAnother) {
    const struct {
        ClipListSort before;
        int clicked;
        ClipListSort after;
    } cases[] = {
        {{kClipColumn, false}, kClipColumn, {kClipColumn, true}},
        {{kClipColumn, true}, kClipColumn, {kClipColumn, false}},
        {{kClipColumn, false}, kTimeColumn, {kTimeColumn, false}},
        {{kClipColumn, true}, kTimeColumn, {kTimeColumn, true}},
    };
    for (const auto& c : cases) {
        const ClipListSort after = sortAfterHeaderClick(c.before, c.clicked);
        EXPECT_EQ(after.column, c.after.column);
        EXPECT_EQ(after.ascending, c.after.ascending);
    }
}

TEST(ClipList, RowsSortByTheColumnTextIgnoringCase) {
    Clip a, b, c, d;
    a.name = "beta";
    a.start = 65'000;  // 0:01:05.00
    b.name = "Alpha";
    // 10 ms before the start of d: as text, 09.99 sorts ahead of 10.00 only because the seconds
    // are padded to two digits.
    b.start = 9'990;  // 0:00:09.99
    c.name = "gamma";
    c.start = 3'600'000;  // 1:00:00.00
    d.name = "ALPHA";
    d.start = 10'000;  // 0:00:10.00
    std::vector<ClipRow> rows{clipRow(a, 1000), clipRow(b, 1001), clipRow(c, 1002), clipRow(d, 1003)};
    EXPECT_EQ(rows[0], (ClipRow{"beta", "0:01:05.00", 1000}));
    sortClipRows(rows, {kClipColumn, true});
    EXPECT_EQ(names(rows), (std::vector<std::string>{"Alpha", "ALPHA", "beta", "gamma"}));
    sortClipRows(rows, {kClipColumn, false});
    // Alpha and ALPHA are equal when case is ignored, so they keep their earlier order even when
    // the direction turns.
    EXPECT_EQ(names(rows), (std::vector<std::string>{"gamma", "beta", "Alpha", "ALPHA"}));
    // The time text orders the starts below 10 hours.
    sortClipRows(rows, {kTimeColumn, true});
    EXPECT_EQ(names(rows), (std::vector<std::string>{"Alpha", "ALPHA", "beta", "gamma"}));
    // The id of d has moved along with its name and time.
    EXPECT_EQ(rows[1].windowId, 1003);
    sortClipRows(rows, {kTimeColumn, false});
    // The four times all differ, so here descending is the exact reverse.
    EXPECT_EQ(names(rows), (std::vector<std::string>{"gamma", "beta", "ALPHA", "Alpha"}));
}

}  // namespace
}  // namespace sondel
