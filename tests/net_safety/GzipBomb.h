#pragma once
// A gzip body of `decoded` zero bytes that is about 160 times smaller: one fixed-Huffman deflate
// block of a literal zero and then copies of 258 bytes at distance 1 (13 bits each). The
// trailer's checksum is left at zero: a reader that stops at its byte limit never gets there.
#include <cstdint>
#include <string>

namespace netsafety {

inline std::string GzipZeros(uint64_t decoded) {
    std::string out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    uint32_t acc = 0;
    int n = 0;
    auto put = [&](uint32_t v, int bits) {
        acc |= v << n;
        n += bits;
        while (n >= 8) {
            out += static_cast<char>(acc & 0xff);
            acc >>= 8;
            n -= 8;
        }
    };
    // Huffman codes go most significant bit first.
    auto code = [&](uint32_t c, int len) {
        uint32_t r = 0;
        for (int i = 0; i < len; ++i) r |= ((c >> i) & 1u) << (len - 1 - i);
        put(r, len);
    };
    put(1, 1);      // last block
    put(1, 2);      // fixed Huffman codes
    code(0x30, 8);  // literal 0
    for (uint64_t left = decoded - 1; left >= 258; left -= 258) {
        code(0xC5, 8);  // length 258
        code(0, 5);     // distance 1
    }
    code(0, 7);  // end of block
    if (n > 0) put(0, 8 - n);
    out.append(8, '\0');  // CRC-32 and size
    return out;
}

}  // namespace netsafety
