// The argument block: what a starting instance builds and what the running mixer reads back, including
// blocks that no sender of ours would make.
#include "commands/argument_block.h"

#include <gtest/gtest.h>

#include <cstring>

#include "audio/byte_order.h"
#include "commands/start_up.h"

namespace sondel {
namespace {

// Builds a block and parses it again. The size is the same for any argument list: 4 bytes of count
// and 128 slots of 260 bytes make 33284. A refused block comes back as the single text
// "(refused)", so that the comparison in the test fails with a readable message.
std::vector<std::string> roundTrip(const std::vector<std::string>& arguments) {
    const std::vector<uint8_t> block = buildArgumentBlock(arguments);
    EXPECT_EQ(block.size(), 33284u);
    return parseArgumentBlock(block.data(), block.size()).value_or(std::vector<std::string>{"(refused)"});
}

std::string repeat(const std::string& piece, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// What is sent and what is received differ only in the cases that go past a limit on length or
// number.
struct RoundTripCase {
    const char* name;
    std::vector<std::string> sent;
    std::vector<std::string> received;
};

class ArgumentBlockRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(ArgumentBlockRoundTrip, ReceivesWhatWasSentWithinTheLimits) {
    EXPECT_EQ(roundTrip(GetParam().sent), GetParam().received);
}

// Each name carries its index, so a lost, repeated or displaced argument shows in the comparison.
std::vector<std::string> numbered(size_t count) {
    std::vector<std::string> arguments;
    for (size_t i = 0; i < count; ++i) arguments.push_back("file" + std::to_string(i) + ".wav");
    return arguments;
}

// A slot of 260 bytes keeps one for the terminating NUL, which leaves 259 for text. Hence 259
// letters arrive whole and 300 are cut to 259.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArgumentBlockRoundTrip,
    ::testing::Values(
        RoundTripCase{"ProgramOnly", {"/usr/bin/sondel"}, {"/usr/bin/sondel"}},
        RoundTripCase{
            "TwoFiles", {"sondel", "/music/a.wav", "/music/b.wav"}, {"sondel", "/music/a.wav", "/music/b.wav"}},
        RoundTripCase{"EmptyArgument", {"sondel", "", "x"}, {"sondel", "", "x"}},
        RoundTripCase{"ExactlyTheLimit", {"sondel", std::string(259, 'a')}, {"sondel", std::string(259, 'a')}},
        RoundTripCase{"LongArgumentIsCut", {"sondel", std::string(300, 'a')}, {"sondel", std::string(259, 'a')}},
        // 130 two-byte characters: 259 bytes would split the 130th, so 129 remain.
        RoundTripCase{
            "CutAtCharacterBoundary", {"sondel", repeat("\xC3\xA9", 130)}, {"sondel", repeat("\xC3\xA9", 129)}},
        RoundTripCase{"ExtraArgumentsDropped", numbered(130), numbered(128)}),
    [](const auto& info) { return std::string(info.param.name); });

// Overwrites the count in the first four bytes and leaves the 128 filled slots as they are, so the
// result shows how many slots the parser read.
std::vector<uint8_t> blockWithCount(int32_t count) {
    std::vector<uint8_t> block = buildArgumentBlock(numbered(128));
    putLe32(block.data(), static_cast<uint32_t>(count));
    return block;
}

// A bad count does not make the parser refuse the block. A negative one gives an empty list, and
// one above 128 is read as 128, which keeps the reads inside the slots.
TEST(ArgumentBlockHostile, CountIsBoundedBothWays) {
    for (const int32_t count : {-1, INT32_MIN}) {
        std::vector<uint8_t> block = blockWithCount(count);
        EXPECT_EQ(parseArgumentBlock(block.data(), block.size())->size(), 0u) << count;
    }
    for (const int32_t count : {129, INT32_MAX}) {
        std::vector<uint8_t> block = blockWithCount(count);
        EXPECT_EQ(*parseArgumentBlock(block.data(), block.size()), numbered(128)) << count;
    }
}

TEST(ArgumentBlockHostile, SlotWithoutTerminatorEndsAtItsLimit) {
    std::vector<uint8_t> block = buildArgumentBlock({"sondel", "a", "b"});
    // Slot 1 starts at 4 + 260 = 264, after the count and slot 0. The argument after it, "b",
    // shows that the overfull slot does not spill into its neighbour.
    std::memset(block.data() + 4 + 260, 'x', 260);  // slot 1 filled to its end, no NUL
    const auto arguments = parseArgumentBlock(block.data(), block.size());
    ASSERT_TRUE(arguments);
    EXPECT_EQ(*arguments, (std::vector<std::string>{"sondel", std::string(259, 'x'), "b"}));
}

TEST(ArgumentBlockHostile, OnlyTheExactSizeIsRead) {
    const std::vector<uint8_t> block = buildArgumentBlock({"sondel", "a.wav"});
    // The buffer itself is complete here and only the stated size is short, so a parser that
    // ignored the size would succeed and fail the test. Four bytes would hold the count but no
    // slot.
    for (const size_t size : {size_t{0}, size_t{4}, size_t{33283}})
        EXPECT_FALSE(parseArgumentBlock(block.data(), size)) << size;
    std::vector<uint8_t> longer = block;
    longer.push_back(0);
    EXPECT_FALSE(parseArgumentBlock(longer.data(), longer.size()));
}

// The kind of a message follows from its size and content: a block of the exact size carries
// arguments, and four bytes holding one particular number ask to close.
TEST(ForwardedMessage, BlockCloseRequestAndAnythingElse) {
    const ForwardedMessage arguments = readForwardedMessage(buildArgumentBlock({"sondel", "a.wav"}));
    EXPECT_EQ(arguments.kind, ForwardedMessage::Kind::Arguments);
    EXPECT_EQ(arguments.arguments, (std::vector<std::string>{"sondel", "a.wav"}));
    // The number is little-endian: 0x04 * 256 + 0x66 = 1024 + 102 = 1126.
    EXPECT_EQ(readForwardedMessage({0x66, 0x04, 0, 0}).kind, ForwardedMessage::Kind::Close);  // 1126
    // The near misses are an empty message, the number 1127, the right four bytes with a fifth
    // behind them, and a block one byte too long.
    for (const std::vector<uint8_t>& other : {std::vector<uint8_t>{}, std::vector<uint8_t>{0x67, 0x04, 0, 0},
                                              std::vector<uint8_t>{0x66, 0x04, 0, 0, 0}, std::vector<uint8_t>(33285)})
        EXPECT_EQ(readForwardedMessage(other).kind, ForwardedMessage::Kind::Ignored) << other.size();
}

}  // namespace
}  // namespace sondel
