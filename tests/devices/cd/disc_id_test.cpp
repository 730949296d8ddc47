// The disc identifier, the query line, the track table built from a table of contents and the READ TOC
// reply rules.
#include <gtest/gtest.h>

#include "devices/cd/cd_toc.h"
#include "devices/cd/disc_id.h"
#include "devices/cd/disc_info.h"

namespace sondel {
namespace {

struct DiscCase {
    std::vector<uint32_t> addresses;  // track starts, then the lead-out
    const char* id;
    const char* query;
};

TEST(DiscId, IdentifierAndQueryLine) {
    const DiscCase cases[] = {
        {{0, 15000, 30000, 45000}, "0c025803", "cddb query 0c025803 3 150 15150 30150 602\n"},
        // One track of 150 blocks: s = 2, t = 2.
        {{0, 150}, "02000201", "cddb query 02000201 1 150 4\n"},
        // A first track that does not start at 0: s = 4 and 268 (digits 4 + 16 = 20), t = 1000.
        {{182, 20000, 75182}, "1403e802", "cddb query 1403e802 2 332 20150 1002\n"},
        // An empty track: t = 0.
        {{0, 0}, "02000001", "cddb query 02000001 1 150 2\n"},
    };
    for (const DiscCase& c : cases) {
        const int count = static_cast<int>(c.addresses.size()) - 1;
        EXPECT_EQ(discIdText(cdDiscId(c.addresses, count)), c.id);
        EXPECT_EQ(cddbQueryLine(c.addresses, count), c.query);
    }
}

TEST(DiscId, DigitSumWrapsAt255) {
    // 60 tracks one minute apart starting at 0: s_i = 2 + 60 i, digit sums add to more than 255.
    std::vector<uint32_t> addresses;
    uint32_t sum = 0;
    for (uint32_t i = 0; i < 60; ++i) {
        addresses.push_back(i * 60 * 75);
        for (uint32_t s = 2 + 60 * i; s > 0; s /= 10) sum += s % 10;
    }
    addresses.push_back(60 * 60 * 75);
    ASSERT_GT(sum, 255u);
    EXPECT_EQ(cdDiscId(addresses, 60), ((sum % 255) << 24) | (3600u << 8) | 60u);
}

TEST(DiscId, LeadOutBeforeFirstTrackGivesZeroLength) {
    EXPECT_EQ(cdDiscId({1000, 500}, 1) & 0x00FFFF00u, 0u);
    EXPECT_EQ(cddbQueryLine({}, 0), "");
}

TEST(DiscInfo, NamesAndDurationsFromToc) {
    DiscInfo disc;
    setTracksFromToc(disc, {0, 150, 4650, 4000});
    ASSERT_EQ(disc.trackCount, 3);
    EXPECT_EQ(disc.tracks[0].name, "Track 01");
    EXPECT_EQ(disc.tracks[2].name, "Track 03");
    EXPECT_EQ(formatCdDuration(disc.tracks[0].durationSeconds), "0:02");
    EXPECT_EQ(formatCdDuration(disc.tracks[1].durationSeconds), "1:00");
    EXPECT_EQ(disc.tracks[2].durationSeconds, 0);  // an end before the start lasts nothing
    EXPECT_EQ(disc.tracks[1].end, 4650u);
}

std::vector<uint8_t> tocReply(int dataLength, int descriptors) {
    std::vector<uint8_t> reply(4 + 8 * descriptors, 0);
    reply[0] = static_cast<uint8_t>(dataLength >> 8);
    reply[1] = static_cast<uint8_t>(dataLength);
    for (int i = 0; i < descriptors; ++i) reply[4 + 8 * i + 7] = static_cast<uint8_t>(10 * (i + 1));
    return reply;
}

TEST(CdToc, ReplyRules) {
    struct Case {
        int dataLength, descriptors;
        bool ok;
        size_t addresses;
    } const cases[] = {
        {2 + 8 * 3, 3, true, 3},      // two tracks and the lead-out
        {2 + 8 * 3 + 7, 3, true, 3},  // a partial descriptor counts for nothing
        {10, 1, true, 1},             // no tracks: the lead-out alone
        {9, 1, false, 0},             // fewer than 0 tracks
        {2 + 8 * 40, 3, false, 0},    // more descriptors claimed than the reply holds
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> reply = tocReply(c.dataLength, c.descriptors);
        std::vector<uint32_t> addresses;
        EXPECT_EQ(parseTocReply(reply.data(), reply.size(), addresses), c.ok) << c.dataLength;
        EXPECT_EQ(addresses.size(), c.addresses) << c.dataLength;
    }
    const std::vector<uint8_t> reply = tocReply(2 + 8 * 3, 3);
    std::vector<uint32_t> addresses;
    ASSERT_TRUE(parseTocReply(reply.data(), reply.size(), addresses));
    EXPECT_EQ(addresses, (std::vector<uint32_t>{10, 20, 30}));
    EXPECT_FALSE(parseTocReply(reply.data(), 1, addresses));
}

TEST(CdToc, CommandBlocks) {
    EXPECT_EQ(readTocCommand(), (std::vector<uint8_t>{0x43, 0, 0, 0, 0, 0, 1, 0x08, 0x00, 0}));
}

}  // namespace
}  // namespace sondel
