/*
 * Turns a command line into an argument vector, and a single argument back into quoted text.
 * splitCommandLine walks the text with an index that each helper takes and returns moved past what
 * it read, first through the program name and then through one argument after another.
 */
#include "shell/command_line_split.h"

namespace sondel {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

size_t skipBlanks(const std::string& text, size_t at) {
    while (at < text.size() && isBlank(text[at])) ++at;
    return at;
}

// The program name: quotes toggle a quoted part and are dropped, backslashes are plain characters.
size_t readProgramName(const std::string& text, size_t at, std::string& name) {
    bool quoted = false;
    for (; at < text.size() && (quoted || !isBlank(text[at])); ++at) {
        if (text[at] == '"')
            quoted = !quoted;
        else
            name += text[at];
    }
    return at;
}

size_t readArgument(const std::string& text, size_t at, std::string& argument) {
    bool quoted = false;
    while (at < text.size() && (quoted || !isBlank(text[at]))) {
        const char c = text[at];
        if (c == '\\') {
            size_t run = 0;
            while (at < text.size() && text[at] == '\\') ++run, ++at;
            // Only a run that ends at a quote is halved, so C:\dir keeps its backslash. Three
            // backslashes and a quote give one backslash and a literal quote, while two give one
            // backslash and leave the quote for the next turn to handle.
            const bool beforeQuote = at < text.size() && text[at] == '"';
            argument.append(beforeQuote ? run / 2 : run, '\\');
            if (beforeQuote && run % 2 == 1) argument += '"', ++at;
        } else if (c == '"') {
            if (quoted && at + 1 < text.size() && text[at + 1] == '"') {
                argument += '"';
                at += 2;
            } else {
                quoted = !quoted;
                ++at;
            }
        } else {
            argument += c;
            ++at;
        }
    }
    return at;
}

}  // namespace

std::vector<std::string> splitCommandLine(const std::string& commandLine) {
    std::vector<std::string> arguments;
    size_t at = skipBlanks(commandLine, 0);
    if (at == commandLine.size()) return arguments;
    arguments.emplace_back();
    at = skipBlanks(commandLine, readProgramName(commandLine, at, arguments.back()));
    while (at < commandLine.size()) {
        // Added before reading, so that an empty pair of quotes still counts as an argument.
        arguments.emplace_back();
        at = skipBlanks(commandLine, readArgument(commandLine, at, arguments.back()));
    }
    return arguments;
}

std::string quoteArgument(const std::string& argument) {
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            // Held back until the next character shows whether they need doubling: one backslash
            // before a quote comes out as three before that quote.
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled and the quote itself escaped.
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        quoted += c;
        backslashes = 0;
    }
    quoted.append(2 * backslashes, '\\');  // before the closing quote
    return quoted + '"';
}

}  // namespace sondel
