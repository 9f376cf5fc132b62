#pragma once
// Log lines on stderr, one write per line. Never give it the token or a query.
#include <cstddef>
#include <string>
#include <string_view>

namespace mwserver {
void LogLine(std::string_view line);
void SetLogQuiet(bool quiet);  // fuzzing: thousands of refusals a second
// Outside text as it may stand in a line: printable ASCII, anything else "?", at most max bytes.
std::string LogSafe(std::string_view text, size_t max = 200);
}  // namespace mwserver
