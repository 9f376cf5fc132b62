#pragma once
// Base64 text.
#include <stdexcept>
#include <string>
#include <string_view>

namespace Quillfen::Utilities {

// Invalid Base64 text.
class FormatException : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class Base64 {
public:
    static std::string EncodeBase64(std::string_view content);
    // Throws FormatException on invalid Base64.
    static std::string DecodeBase64(std::string_view encodeStr);
};

}  // namespace Quillfen::Utilities
