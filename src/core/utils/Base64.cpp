/*
 * Converts bytes to padded Base64 text and back. Encoding takes three bytes at a time as a 24-bit
 * number and writes four characters; decoding collects six bits per character and emits a byte
 * whenever eight are ready.
 */
#include "core/utils/Base64.h"

#include <cstdint>

namespace Quillfen::Utilities {
namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}  // namespace

std::string Base64::EncodeBase64(std::string_view content) {
    std::string out;
    // Four characters per started group of three: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((content.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < content.size(); i += 3) {
        // The casts to uint8_t keep bytes above 127 from being sign-extended into the neighbouring
        // bits.
        const uint32_t v = static_cast<uint8_t>(content[i]) << 16 | static_cast<uint8_t>(content[i + 1]) << 8 |
                           static_cast<uint8_t>(content[i + 2]);
        // "Man" splits into 19, 22, 5 and 46, which gives "TWFu".
        out += {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], kAlphabet[(v >> 6) & 63], kAlphabet[v & 63]};
    }
    // One byte left gives two characters and "==", as "M" becomes "TQ=="; two bytes give three
    // characters and one "=".
    if (const size_t rest = content.size() - i; rest > 0) {
        uint32_t v = static_cast<uint8_t>(content[i]) << 16;
        if (rest == 2) v |= static_cast<uint8_t>(content[i + 1]) << 8;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string Base64::DecodeBase64(std::string_view encodeStr) {
    static const FormatException invalid(
        "The input is not a valid Base-64 string as it contains a non-base 64 character, more than two padding "
        "characters, or an illegal character among the padding characters.");
    std::string text;  // without white space, which is allowed anywhere
    for (char ch : encodeStr)
        if (ch != ' ' && ch != '\t' && ch != '\r' && ch != '\n') text += ch;
    if (text.size() % 4 != 0) throw invalid;
    // Counts as far as three so that too much padding is noticed; an "=" further left fails as a
    // foreign character in the loop.
    size_t padding = 0;
    while (padding < text.size() && padding < 3 && text[text.size() - 1 - padding] == '=') ++padding;
    if (padding > 2) throw invalid;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    uint32_t acc = 0;
    int bits = 0;
    for (size_t i = 0; i < text.size() - padding; ++i) {
        const char ch = text[i];
        int v;
        if (ch >= 'A' && ch <= 'Z') v = ch - 'A';
        else if (ch >= 'a' && ch <= 'z') v = ch - 'a' + 26;
        else if (ch >= '0' && ch <= '9') v = ch - '0' + 52;
        else if (ch == '+') v = 62;
        else if (ch == '/') v = 63;
        else throw invalid;
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        // Over four characters the count runs 6, 12, 10, 8, so bytes come out after the second,
        // third and fourth. Bits left at the end are dropped.
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xff);
        }
    }
    return out;
}

}  // namespace Quillfen::Utilities
