#include "project/parameter_bag.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace sondel {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs pairsOf(const ParameterBag& bag) {
    Pairs pairs;
    for (const ParameterBag::Entry& e : bag.entries()) pairs.emplace_back(e.name, e.value);
    return pairs;
}

TEST(ParameterBag, NewNamesGoToTheHeadAndExistingNamesAreReplaced) {
    ParameterBag bag;
    bag.setText("type", "Echo");
    bag.setInt("Gain", 50);
    bag.setInt("Delay", 100);
    bag.setInt("Gain", -7);
    EXPECT_EQ(pairsOf(bag), (Pairs{{"Delay", "100"}, {"Gain", "-7"}, {"type", "Echo"}}));
    EXPECT_EQ(bag.getText("gain"), "");  // names are case-sensitive
    EXPECT_EQ(bag.getInt("Gain", 3), -7);
    bag.setText("Gain", "");
    EXPECT_EQ(bag.getInt("Gain", 3), 3);
    EXPECT_EQ(bag.getInt("Missing", 4), 4);
    ParameterBag copy = bag;
    copy.setInt("Delay", 1);
    EXPECT_EQ(bag.getInt("Delay", 0), 100);
}

TEST(ParameterBag, EncodesPairsHeadFirstWithEverySpecialByteEscaped) {
    struct Row {
        Pairs pairs;  // in insertion order
        const char* text;
    };
    const std::vector<Row> rows = {
        {{{"type", "Echo"}, {"Gain", "50"}, {"Delay", "100"}}, "Delay=100&Gain=50&type=Echo"},
        {{{"v", "a&b=c d"}}, "v=a%26b%3Dc%20d"},
        {{{"v", "#%+&=;@:,$"}}, "v=%23%25%2B%26%3D%3B%40%3A%2C%24"},
        {{{"v", "\x01\x1F \x7F\x80\xFF"}}, "v=%01%1F%20\x7F%80%FF"},
        {{{"v", "\xC3\xA9t\xC3\xA9"}}, "v=%C3%A9t%C3%A9"},  // UTF-8 bytes
        {{{"v", "~-_.!*'()/?[]{}|\\^`<>\"AZaz09"}}, "v=~-_.!*'()/?[]{}|\\^`<>\"AZaz09"},
        {{{"a b", ""}}, "a%20b="},
        {{}, ""},
    };
    for (const Row& row : rows) {
        ParameterBag bag;
        for (const auto& [name, value] : row.pairs) bag.setText(name, value);
        EXPECT_EQ(encodeBag(bag), row.text);
    }
}

TEST(ParameterBag, DecodesSplitsPlusSignsAndHexadecimalEscapes) {
    struct Row {
        const char* text;
        Pairs pairs;  // head first
    };
    const std::vector<Row> rows = {
        {"Delay=100&Gain=50&type=Echo", {{"type", "Echo"}, {"Gain", "50"}, {"Delay", "100"}}},
        {"v=a%26b%3Dc%20d", {{"v", "a&b=c d"}}},
        {"v=a+b++", {{"v", "a b  "}}},
        {"v=%4a%4A%c3%A9", {{"v", "JJ\xC3\xA9"}}},      // either case
        {"v=%G1%1Gx", {{"v", "\x01\x10x"}}},            // a character that is no hex digit counts as 0
        {"v=ab%00cd", {{"v", "ab"}}},                   // a zero byte ends the text
        {"v=50%&w=%4", {{"w", "%4"}, {"v", "50%"}}},    // a "%" without two characters stays
        {"v=a=b=c", {{"v", "a=b=c"}}},                  // split at the first "="
        {"%26%3D=x", {{"&=", "x"}}},                    // names are decoded too
        {"=1&&flag&v=2&", {{"v", "2"}, {"flag", ""}}},  // empty names skipped; no "=" gives an empty value
        {"v=1&v=2", {{"v", "2"}}},
        {"", {}},
    };
    for (const Row& row : rows) EXPECT_EQ(pairsOf(decodeBag(row.text)), row.pairs) << row.text;
}

TEST(ParameterBag, EveryByteSurvivesEncodingAndDecoding) {
    for (int byte = 1; byte < 256; ++byte) {
        const std::string text = std::string("a") + static_cast<char>(byte) + "z";
        ParameterBag bag;
        bag.setText(text, text);
        const std::string encoded = encodeBag(bag);
        for (unsigned char c : encoded) ASSERT_TRUE(c > 32 && c < 128) << byte;
        EXPECT_EQ(decodeBag(encoded), bag) << byte;
    }
}

}  // namespace
}  // namespace sondel
