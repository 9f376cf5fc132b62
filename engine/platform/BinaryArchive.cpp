/*
 * Holds the parts of the archive that do not depend on the stored type: raw little-endian values,
 * tags, the header, skipping of unknown values and file access. Writing appends to a buffer, while
 * reading moves a position through the input and checks the remaining length before it takes
 * bytes. Malformed content ends in Fail(), which throws, so the readers have no error results to
 * pass on.
 */
#include "engine/platform/BinaryArchive.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace engine {
namespace serial {
const char* TagName(Tag tag) {
    switch (tag) {
        case Tag::Null: return "null";
        case Tag::Bool: return "bool";
        case Tag::Int32: return "int32";
        case Tag::Int64: return "int64";
        case Tag::UInt32: return "uint32";
        case Tag::UInt64: return "uint64";
        case Tag::Float: return "float";
        case Tag::Double: return "double";
        case Tag::String: return "string";
        case Tag::Bytes: return "bytes";
        case Tag::List: return "list";
        case Tag::Map: return "map";
        case Tag::Object: return "object";
        case Tag::End: return "end of object";
    }
    return "unknown tag";
}
}  // namespace serial

using serial::Tag;

// The offset is the read position at the time of failure, which may already be past the value that
// was refused.
void BinaryArchive::Fail(const std::string& what) const {
    throw BinaryFormatError("binary object: " + what + " (at byte " + std::to_string(pos_) + ")");
}

void BinaryArchive::PutU32(uint32_t v) {
    // Shifting makes the byte order independent of the machine: 0x01020304 is stored as 04 03 02
    // 01.
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void BinaryArchive::PutU64(uint64_t v) {
    for (int i = 0; i < 8; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void BinaryArchive::PutString(std::string_view s) {
    PutU32(static_cast<uint32_t>(s.size()));
    out_.insert(out_.end(), s.begin(), s.end());
}

uint8_t BinaryArchive::GetU8() {
    if (pos_ >= in_.size()) Fail("truncated content");
    return in_[pos_++];
}

uint32_t BinaryArchive::GetU32() {
    // The subtraction cannot wrap, because pos_ never passes the end of the input. Reads added
    // later must keep it so.
    if (in_.size() - pos_ < 4) Fail("truncated content");
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(in_[pos_ + i]) << (8 * i);
    pos_ += 4;
    return v;
}

uint64_t BinaryArchive::GetU64() {
    if (in_.size() - pos_ < 8) Fail("truncated content");
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(in_[pos_ + i]) << (8 * i);
    pos_ += 8;
    return v;
}

// A count of elements that each take at least minElementSize bytes: a damaged count cannot
// make the reader allocate more than the input could hold.
uint32_t BinaryArchive::GetCount(size_t minElementSize) {
    const uint32_t n = GetU32();
    // The product is taken in 64 bits: a count of 0x80000000 with 2 bytes each would wrap to 0 in
    // 32 bits and pass the check.
    if (static_cast<uint64_t>(n) * minElementSize > in_.size() - pos_)
        Fail("truncated content (length " + std::to_string(n) + ")");
    return n;
}

std::string BinaryArchive::GetString() {
    const uint32_t n = GetCount(1);
    std::string s(reinterpret_cast<const char*>(in_.data() + pos_), n);
    pos_ += n;
    return s;
}

Tag BinaryArchive::PeekTag() {
    if (pos_ >= in_.size()) Fail("truncated content");
    const uint8_t t = in_[pos_];
    // Relies on End being the highest tag value. The position is left alone, so a caller can
    // choose a branch and let that branch take the tag.
    if (t > static_cast<uint8_t>(Tag::End)) Fail("unknown value tag " + std::to_string(t));
    return static_cast<Tag>(t);
}

Tag BinaryArchive::TakeTag() {
    const Tag t = PeekTag();
    ++pos_;
    return t;
}

void BinaryArchive::Expect(Tag want, const char* what) {
    const Tag got = PeekTag();
    // The tag has only been peeked at, so the reported offset is that of the unexpected tag
    // itself.
    if (got != want) Fail(std::string("expected ") + what + ", found " + serial::TagName(got));
    ++pos_;
}

// Steps over one complete value of unknown type, guided by its tags alone. The depth limit bounds
// the recursion on damaged or extreme input.
void BinaryArchive::SkipValue(int depth) {
    if (depth > 64) Fail("values nested too deep");
    switch (TakeTag()) {
        case Tag::Null: return;
        case Tag::Bool: GetU8(); return;
        case Tag::Int32:
        case Tag::UInt32:
        case Tag::Float: GetU32(); return;
        case Tag::Int64:
        case Tag::UInt64:
        case Tag::Double: GetU64(); return;
        case Tag::String:
        case Tag::Bytes: {
            const uint32_t n = GetCount(1);
            pos_ += n;
            return;
        }
        case Tag::List: {
            const uint32_t n = GetCount(1);
            for (uint32_t i = 0; i < n; ++i) SkipValue(depth + 1);
            return;
        }
        case Tag::Map: {
            // A pair takes at least two bytes, one tag for the key and one for the value.
            const uint32_t n = GetCount(2);
            for (uint32_t i = 0; i < 2 * n; ++i) SkipValue(depth + 1);
            return;
        }
        case Tag::Object:
            // The nested type name and version are read only to get past them; the fields then run
            // up to the end tag.
            GetString();
            GetU32();
            while (PeekTag() != Tag::End) SkipValue(depth + 1);
            ++pos_;
            return;
        case Tag::End: Fail("unexpected end of object");
    }
}

void BinaryArchive::WriteHeader(const std::string& typeName) {
    out_.insert(out_.end(), kMagic, kMagic + 4);
    out_.push_back(static_cast<uint8_t>(kFormatVersion & 0xff));
    out_.push_back(static_cast<uint8_t>(kFormatVersion >> 8));
    PutString(typeName);
}

void BinaryArchive::ReadHeader(const std::string& expectedType) {
    // Six bytes cover the magic and the version, so the two version bytes below can be read
    // without another check.
    if (in_.size() < 6 || std::memcmp(in_.data(), kMagic, 4) != 0) Fail("not a binary object file");
    pos_ = 4;
    const uint16_t version = static_cast<uint16_t>(in_[4] | (in_[5] << 8));
    pos_ = 6;
    // A higher number means a layout this reader does not know, so it stops before it interprets
    // anything more.
    if (version == 0 || version > kFormatVersion) Fail("unsupported format version " + std::to_string(version));
    const std::string found = GetString();
    // Checked before the root value is read, so a file of another type fails with both names in
    // the message.
    if (found != expectedType) Fail("holds type '" + found + "', expected '" + expectedType + "'");
}

void BinaryArchive::WriteBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes, bool truncate) {
    // "r+b" writes from offset 0 without cutting the file; it needs an existing file.
    FILE* f = truncate ? nullptr : std::fopen(path.c_str(), "r+b");
    // Reached when truncation is wanted or when the file could not be opened for update, for
    // example because it does not exist yet.
    if (!f) f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::system_error(errno, std::generic_category(), "cannot open " + path.string() + " for writing");
    const size_t written = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), f);
    const int err = errno;
    // Closing flushes buffered bytes, so a failure here counts as a failed write too.
    const bool closed = std::fclose(f) == 0;
    if (written != bytes.size() || !closed)
        throw std::system_error(err, std::generic_category(), "cannot write " + path.string());
}

std::vector<uint8_t> BinaryArchive::ReadBytes(const std::filesystem::path& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) throw std::system_error(errno, std::generic_category(), "cannot open " + path.string());
    std::vector<uint8_t> data;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
    // fread returns 0 at the end of the file and on an error alike; the flag tells them apart and
    // must be asked for before the file is closed.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) throw std::runtime_error("cannot read " + path.string());
    return data;
}

}  // namespace engine
