#pragma once
// Log lines on stderr, one write per line. Never give it the token or a query.
#include <string_view>

namespace mwserver {
void LogLine(std::string_view line);
void SetLogQuiet(bool quiet);  // fuzzing: thousands of refusals a second
}
