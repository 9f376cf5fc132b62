#pragma once
// Small text helpers of the level screens.
#include <string>
#include <vector>

namespace Marrowick::LevelText {

// Replaces {0}, {1}, ... by the arguments; "{0:00}" pads a number argument to two digits.
// Unknown or malformed placeholders stay as they are.
std::string Format(const std::string& format, const std::vector<std::string>& args);
// The two characters backslash-n become a line break.
std::string LineBreaks(std::string text);
// Localised text of a key (the key itself when there is none).
std::string Text(const std::string& key);
// "ENDING_PHRASE_07" from a prefix and a number.
std::string Numbered(const std::string& prefix, int n);

}  // namespace Marrowick::LevelText
