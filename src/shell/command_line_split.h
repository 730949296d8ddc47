// Command lines as single strings, turned into argument vectors with the Windows quoting rules, so that a
// program is started with exactly the arguments its command line names and no shell ever reads it.
#pragma once

#include <string>
#include <vector>

namespace sondel {

// Splits a command line. The program name (first word) may contain quoted parts and takes backslashes
// literally; later arguments follow the escaping rules: 2n backslashes before a quote give n backslashes
// and a delimiting quote, 2n+1 give n backslashes and a literal quote, a doubled quote inside a quoted
// part is one literal quote, other backslashes are literal.
std::vector<std::string> splitCommandLine(const std::string& commandLine);

// The argument in double quotes, escaped so that splitCommandLine gives it back unchanged; a plain text
// (no quote, no backslash before a quote or at the end) is only wrapped in quotes.
std::string quoteArgument(const std::string& argument);

}  // namespace sondel
