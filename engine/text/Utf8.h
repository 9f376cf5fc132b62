#pragma once
// UTF-8 <-> UTF-32 conversion. Malformed bytes decode as U+FFFD.
#include <string>
#include <string_view>

namespace engine {

std::u32string DecodeUtf8(std::string_view utf8);
std::string EncodeUtf8(std::u32string_view text);
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace engine
