#include "shell/command_line_split.h"

#include <gtest/gtest.h>

#include <random>

#include "export/encoder_command_lines.h"

namespace sondel {
namespace {

using Arguments = std::vector<std::string>;

TEST(CommandLineSplit, FollowsTheWindowsQuotingRules) {
    struct Row {
        std::string line;
        Arguments arguments;
    };
    // Arguments after the program name follow the escaping rules; the name itself takes backslashes as
    // they are and drops its quotes.
    const Row rows[] = {
        {R"(p "a b c" d e)", {"p", "a b c", "d", "e"}},
        {R"(p "ab\"c" "\\" d)", {"p", "ab\"c", "\\", "d"}},
        {R"(p a\\\b d"e f"g h)", {"p", R"(a\\\b)", "de fg", "h"}},
        {R"(p a\\\"b c d)", {"p", R"(a\"b)", "c", "d"}},
        {R"(p a\\\\"b c" d e)", {"p", R"(a\\b c)", "d", "e"}},
        {R"(p a"b"" c d)", {"p", R"(ab" c d)"}},
        {R"(p "" x)", {"p", "", "x"}},
        {"p \"unterminated  rest", {"p", "unterminated  rest"}},
        {"  p\t a  \t b  ", {"p", "a", "b"}},
        {R"("C:\Program Files\x\enc.exe" -b 1)", {R"(C:\Program Files\x\enc.exe)", "-b", "1"}},
        {R"("C:\dir\" -x)", {R"(C:\dir\)", "-x"}},
        {"", {}},
        {"   ", {}},
    };
    for (const Row& row : rows) EXPECT_EQ(splitCommandLine(row.line), row.arguments) << row.line;
}

TEST(CommandLineSplit, QuotedArgumentsComeBackUnchanged) {
    const std::string names[] = {
        "/music/plain.mp3",
        "/music/with space.mp3",
        "/music/a \"quoted\" name.mp3",
        R"(/music/back\slash.mp3)",
        R"(/music/ends in backslash\)",
        R"(/music/\"both\\".mp3)",
        "/music/$(touch pwned); rm -rf ~ `id` & echo | cat > x.mp3",
        "/music/tab\there.mp3",
        "",
    };
    for (const std::string& name : names) {
        const std::string line = "\"/opt/enc\" -o " + quoteArgument(name) + " -x";
        EXPECT_EQ(splitCommandLine(line), (Arguments{"/opt/enc", "-o", name, "-x"})) << line;
    }
    // Every mixture of the characters that matter to the rules.
    std::mt19937 random(9);
    const std::string alphabet = "a \t\"\\$;";
    for (int n = 0; n < 3000; ++n) {
        std::string name(random() % 12, 'a');
        for (char& c : name) c = alphabet[random() % alphabet.size()];
        EXPECT_EQ(splitCommandLine("\"/opt/enc\" " + quoteArgument(name)), (Arguments{"/opt/enc", name})) << name;
    }
    EXPECT_EQ(quoteArgument("/music/with space.mp3"), "\"/music/with space.mp3\"");
    EXPECT_EQ(quoteArgument(R"(a\b)"), R"("a\b")");
    EXPECT_EQ(quoteArgument(R"(a"b\)"), R"("a\"b\\")");
}

// The program that runs and the options it gets are fixed by the settings, whatever the output name.
TEST(CommandLineSplit, AnOutputNameCannotChangeWhatRuns) {
    Arguments expected = splitCommandLine(mp3Command("/opt/mp3el", Mp3Settings{}, "/tmp/plain.mp3").commandLine);
    for (const std::string hostile : {"/tmp/x\" -o \"/etc/passwd\" \"; $(reboot) `id`.mp3", "/tmp/x\\\" -p y\\"}) {
        expected.back() = hostile;
        EXPECT_EQ(splitCommandLine(mp3Command("/opt/mp3el", Mp3Settings{}, hostile).commandLine), expected);
    }
}

}  // namespace
}  // namespace sondel
