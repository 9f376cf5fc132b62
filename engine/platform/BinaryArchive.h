/*
 * Turns C++ values into tagged bytes and back, with one Serialize per type serving both
 * directions. ToBytes and FromBytes create a short-lived archive, handle the header and pass the
 * root to Field, which picks a branch from the static type at compile time. Containers, nullables
 * and objects call Field again for their parts, so nesting follows the C++ type. Fields are stored
 * without names: the order of the calls is the format, and reading must repeat the order used for
 * writing.
 */
#pragma once
// A small versioned binary object form.
//
//   file   := magic "MWBO" | u16 format version | string root type name | value
//   value  := tag byte + payload (little endian): bool, int32/64, uint32/64, float, double,
//             string/bytes (u32 length + bytes), list (u32 count + values),
//             map (u32 count + key/value pairs), null,
//             object (type name, u32 type version, fields..., end tag)
//
// The reader stops at the end of the root value and ignores anything after it. Damaged or
// truncated content and a root of another type throw BinaryFormatError.
//
// A game type takes part by declaring a name and a bidirectional Serialize:
//
//   struct Event {
//       static constexpr std::string_view SerialTypeName = "Event";
//       static constexpr uint32_t SerialVersion = 2;   // optional, default 1
//       std::string name; int32_t level = 0;
//       void Serialize(engine::BinaryArchive& ar) { ar(name, level); }
//   };
//
// (or a free function `void Serialize(engine::BinaryArchive&, Event&)` found by ADL).
// Inside Serialize, ar.Version() is the version of the object being read, so newer code can
// read older files; fields a newer version appended are skipped by older code.
#include <concepts>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine {

// Marks bad content, as opposed to the I/O failures of the file helpers; both can be caught as
// std::runtime_error.
class BinaryFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Declared early because the concepts below test calls that take an archive.
class BinaryArchive;

namespace serial {
// These numbers are stored in the data, so existing ones must keep their meaning. End must stay
// the highest, since PeekTag() rejects anything above it.
enum class Tag : uint8_t {
    Null = 0,
    Bool = 1,
    Int32 = 2,
    Int64 = 3,
    UInt32 = 4,
    UInt64 = 5,
    Float = 6,
    Double = 7,
    String = 8,
    Bytes = 9,
    List = 10,
    Map = 11,
    Object = 12,
    End = 13,
};
const char* TagName(Tag tag);

// The traits below steer both the type name and the Field branch. A further container needs a
// trait and a branch in each of those two places.
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A>
struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type {};
// Types that may hold nothing: Field writes their emptiness as a null tag and otherwise just the
// inner value.
template <class T>
struct IsNullable : std::false_type {};
template <class T>
struct IsNullable<std::optional<T>> : std::true_type {};
template <class T>
struct IsNullable<std::unique_ptr<T>> : std::true_type {};
template <class T>
struct IsNullable<std::shared_ptr<T>> : std::true_type {};

template <class T>
concept Named = requires {
    { T::SerialTypeName } -> std::convertible_to<std::string_view>;
};
template <class T>
concept MemberSerialize = requires(T& t, BinaryArchive& ar) {
    t.Serialize(ar);
};
template <class T>
concept FreeSerialize = requires(T& t, BinaryArchive& ar) {
    Serialize(ar, t);
};
// A Serialize function alone is not enough: the name is required too, as it is stored with each
// object and compared on reading.
template <class T>
concept SerialObject = Named<T> &&(MemberSerialize<T> || FreeSerialize<T>);

// Raise a type's SerialVersion when fields are appended; older code skips the extra fields only if
// the stored version is higher than its own.
template <class T>
constexpr uint32_t VersionOf() {
    if constexpr (requires { T::SerialVersion; }) return static_cast<uint32_t>(T::SerialVersion);
    else return 1;
}
}  // namespace serial

// Type name recorded in the header and checked on reading.
template <class T>
std::string SerialTypeNameOf() {
    using namespace serial;
    // The order of the tests matters: bool is also an integral type, and a vector of uint8_t would
    // also match the list case. Names are built recursively, and small integers take the 32-bit
    // name: a map from std::string to std::vector<int16_t> gives "map<string,list<int32>>". A
    // nullable has the name of its inner type, so it can be read back as the plain type and the
    // other way round.
    if constexpr (std::is_same_v<T, bool>) return "bool";
    else if constexpr (std::is_enum_v<T>) return SerialTypeNameOf<std::underlying_type_t<T>>();
    else if constexpr (std::is_integral_v<T>)
        return std::string(std::is_signed_v<T> ? "int" : "uint") + (sizeof(T) <= 4 ? "32" : "64");
    else if constexpr (std::is_same_v<T, float>) return "float";
    else if constexpr (std::is_same_v<T, double>) return "double";
    else if constexpr (std::is_same_v<T, std::string>) return "string";
    else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) return "bytes";
    else if constexpr (IsVector<T>::value) return "list<" + SerialTypeNameOf<typename T::value_type>() + ">";
    else if constexpr (IsMap<T>::value)
        return "map<" + SerialTypeNameOf<typename T::key_type>() + "," + SerialTypeNameOf<typename T::mapped_type>() +
               ">";
    else if constexpr (IsNullable<T>::value)
        return SerialTypeNameOf<std::remove_cvref_t<decltype(*std::declval<T&>())>>();
    else if constexpr (SerialObject<T>) return std::string(std::string_view(T::SerialTypeName));
    else static_assert(sizeof(T) == 0, "type cannot be serialised: give it SerialTypeName and Serialize");
}

// An archive works in one direction for one root value. The constructor is private, so archives
// come from ToBytes and FromBytes, which drop them afterwards, also when an exception passes
// through.
class BinaryArchive {
public:
    static constexpr char kMagic[4] = {'M', 'W', 'B', 'O'};
    // Written into new headers and also the highest version the reader accepts.
    static constexpr uint16_t kFormatVersion = 1;

    bool IsWriting() const { return writing_; }
    bool IsReading() const { return !writing_; }
    // Version of the object whose Serialize is running (the stored one when reading).
    uint32_t Version() const { return versions_.empty() ? 1 : versions_.back(); }

    // The comma fold runs from left to right, so values are stored and read in the order they are
    // listed.
    template <class... Ts>
    BinaryArchive& operator()(Ts&... values) {
        (Field(values), ...);
        return *this;
    }

    // Takes a non-const reference because the same call fills the value when reading.
    template <class T>
    void Field(T& v);

    // Whole objects.
    template <class T>
    static std::vector<uint8_t> ToBytes(const T& root) {
        BinaryArchive ar(true, {});
        ar.WriteHeader(SerialTypeNameOf<T>());
        // Field serves both directions and so has no const form; the cast is what lets a const
        // root reach it.
        ar.Field(const_cast<T&>(root));
        // A member is not moved implicitly on return, so without std::move the whole buffer would
        // be copied.
        return std::move(ar.out_);
    }
    // `consumed` receives the number of bytes the object took (trailing bytes are not read).
    template <class T>
    static T FromBytes(std::span<const uint8_t> data, size_t* consumed = nullptr) {
        BinaryArchive ar(false, data);
        ar.ReadHeader(SerialTypeNameOf<T>());
        // The root starts from its defaults, so T must be default constructible. Fields that
        // Serialize leaves alone, for instance because the stored version is old, keep those
        // defaults.
        T value{};
        ar.Field(value);
        // Set only on success; on a failure the exception leaves it as it was. The count includes
        // the header.
        if (consumed) *consumed = ar.pos_;
        return value;
    }
    template <class T>
    static void WriteFile(const std::filesystem::path& path, const T& root, bool truncate = true) {
        WriteBytes(path, ToBytes(root), truncate);
    }
    template <class T>
    static T ReadFile(const std::filesystem::path& path) {
        // The archive only views these bytes, so they need a named owner that lives through the
        // call.
        const std::vector<uint8_t> data = ReadBytes(path);
        return FromBytes<T>(data);
    }

    // File helpers. Without truncate the file is overwritten from offset 0 and longer old
    // content stays behind the new bytes. Both throw std::runtime_error on I/O failure.
    static void WriteBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes, bool truncate);
    static std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);

private:
    // The input is not copied: the caller's buffer must outlive the archive.
    BinaryArchive(bool writing, std::span<const uint8_t> in) : writing_(writing), in_(in) {}

    void WriteHeader(const std::string& typeName);
    void ReadHeader(const std::string& expectedType);

    // Raw values.
    void PutTag(serial::Tag t) { out_.push_back(static_cast<uint8_t>(t)); }
    void PutU32(uint32_t v);
    void PutU64(uint64_t v);
    void PutString(std::string_view s);
    serial::Tag PeekTag();
    serial::Tag TakeTag();
    void Expect(serial::Tag want, const char* what);
    uint8_t GetU8();
    uint32_t GetU32();
    uint64_t GetU64();
    std::string GetString();
    uint32_t GetCount(size_t minElementSize);
    // The depth argument counts nesting within the skipped value and is separate from depth_.
    void SkipValue(int depth = 0);
    // Being noreturn, it lets callers go on without a return value or an else branch after a
    // failed check.
    [[noreturn]] void Fail(const std::string& what) const;

    template <class T>
    void Integer(T& v);
    template <class T>
    void FloatingPoint(T& v);
    template <class T>
    void ObjectValue(T& v);

    bool writing_;
    std::vector<uint8_t> out_;
    std::span<const uint8_t> in_;
    // Next byte to read, at most the input size. Writing does not use it, so errors raised then
    // report byte 0.
    size_t pos_ = 0;
    // A stack with one entry per open object, so that after a nested object ends, Version() gives
    // the outer object's version again.
    std::vector<uint32_t> versions_;
    // Number of objects open at the moment, counted in both directions.
    int depth_ = 0;
};

// ----- implementation -----

template <class T>
void BinaryArchive::Integer(T& v) {
    using namespace serial;
    // Integers of up to 4 bytes share the 32-bit form, so a field can change between int16_t and
    // int32_t and still read old data if the values fit. Going from 32 to 64 bits changes the tag,
    // and old data is then refused.
    constexpr bool wide = sizeof(T) > 4;
    constexpr Tag tag = std::is_signed_v<T> ? (wide ? Tag::Int64 : Tag::Int32) : (wide ? Tag::UInt64 : Tag::UInt32);
    if (writing_) {
        PutTag(tag);
        // Narrow signed values are widened with their sign before they are stored: an int8_t of -1
        // becomes FF FF FF FF.
        if constexpr (wide) PutU64(static_cast<uint64_t>(v));
        else PutU32(static_cast<uint32_t>(static_cast<std::conditional_t<std::is_signed_v<T>, int32_t, uint32_t>>(v)));
        return;
    }
    Expect(tag, TagName(tag));
    if constexpr (wide) {
        v = static_cast<T>(GetU64());
    } else {
        using W = std::conditional_t<std::is_signed_v<T>, int32_t, uint32_t>;
        const W w = static_cast<W>(GetU32());
        // The stored form can be wider than the field: 300 read into an int8_t fails here instead
        // of being cut to 44.
        if (w < static_cast<W>(std::numeric_limits<T>::min()) || w > static_cast<W>(std::numeric_limits<T>::max()))
            Fail("integer out of range");
        v = static_cast<T>(w);
    }
}

template <class T>
void BinaryArchive::FloatingPoint(T& v) {
    using namespace serial;
    constexpr Tag tag = sizeof(T) == 4 ? Tag::Float : Tag::Double;
    using Bits = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
    if (writing_) {
        PutTag(tag);
        Bits b;
        // The bit pattern is copied rather than converted, so negative zero and NaN are stored as
        // they are.
        std::memcpy(&b, &v, sizeof b);
        if constexpr (sizeof(T) == 4) PutU32(b);
        else PutU64(b);
        return;
    }
    Expect(tag, TagName(tag));
    Bits b;
    if constexpr (sizeof(T) == 4) b = GetU32();
    else b = GetU64();
    std::memcpy(&v, &b, sizeof b);
}

template <class T>
void BinaryArchive::ObjectValue(T& v) {
    using namespace serial;
    const std::string name = SerialTypeNameOf<T>();
    // Applies to writing as well, so shared pointers that form a cycle of objects end in an
    // exception at the 65th level instead of endless recursion.
    if (++depth_ > 64) Fail("objects nested too deep");
    if (writing_) {
        PutTag(Tag::Object);
        PutString(name);
        PutU32(VersionOf<T>());
        // Pushed before Serialize runs, because Version() reads the top of this stack.
        versions_.push_back(VersionOf<T>());
    } else {
        Expect(Tag::Object, "object");
        const std::string found = GetString();
        // Nested objects are checked by name just like the root, which catches fields read in the
        // wrong order when their types differ.
        if (found != name) Fail("expected object of type '" + name + "', found '" + found + "'");
        versions_.push_back(GetU32());
    }
    // The member function wins when a type has both forms. The free function is found through the
    // namespaces of its arguments.
    if constexpr (MemberSerialize<T>) v.Serialize(*this);
    else Serialize(*this, v);
    if (writing_) {
        PutTag(Tag::End);
    } else {
        // Fields appended by a newer version of the type are skipped.
        const bool newer = versions_.back() > VersionOf<T>();
        while (PeekTag() != Tag::End) {
            // Leftover fields are accepted only from a newer version. If version 3 stored three
            // fields and this code is version 2 with two, the third is skipped; with equal
            // versions the same leftover is an error.
            if (!newer) Fail("object '" + name + "' has more fields than expected");
            SkipValue();
        }
        TakeTag();
    }
    // Skipped when something above throws, which does no harm because the archive is then
    // abandoned.
    versions_.pop_back();
    --depth_;
}

template <class T>
void BinaryArchive::Field(T& v) {
    using namespace serial;
    // The first matching branch wins, so special cases must stand before general ones: bool before
    // the integers, the byte vector before other vectors.
    if constexpr (std::is_same_v<T, bool>) {
        if (writing_) {
            PutTag(Tag::Bool);
            out_.push_back(v ? 1 : 0);
            return;
        }
        Expect(Tag::Bool, "bool");
        const uint8_t b = GetU8();
        // Only 0 and 1 are ever written, so another value means damaged data.
        if (b > 1) Fail("bad bool value");
        v = b == 1;
    } else if constexpr (std::is_enum_v<T>) {
        // An enum travels as its underlying integer. Reading checks the range of that integer but
        // not whether the enum names the value.
        auto u = static_cast<std::underlying_type_t<T>>(v);
        Field(u);
        v = static_cast<T>(u);
    } else if constexpr (std::is_integral_v<T>) {
        Integer(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        FloatingPoint(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (writing_) {
            PutTag(Tag::String);
            PutString(v);
            return;
        }
        Expect(Tag::String, "string");
        v = GetString();
    } else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) {
        if (writing_) {
            PutTag(Tag::Bytes);
            PutU32(static_cast<uint32_t>(v.size()));
            out_.insert(out_.end(), v.begin(), v.end());
            return;
        }
        Expect(Tag::Bytes, "bytes");
        const uint32_t n = GetCount(1);
        // GetCount has already checked that n bytes remain, which keeps both iterators within the
        // input.
        v.assign(in_.begin() + pos_, in_.begin() + pos_ + n);
        pos_ += n;
    } else if constexpr (IsVector<T>::value) {
        if (writing_) {
            PutTag(Tag::List);
            PutU32(static_cast<uint32_t>(v.size()));
            for (auto& e : v) Field(e);
            return;
        }
        Expect(Tag::List, "list");
        // An element takes at least its tag byte, so a count above the number of remaining bytes
        // is refused before memory is reserved.
        const uint32_t n = GetCount(1);
        v.clear();
        v.reserve(n);
        for (uint32_t i = 0; i < n; ++i) {
            // Each element is read into a fresh value and then moved in, so element types must be
            // default constructible.
            typename T::value_type e{};
            Field(e);
            v.push_back(std::move(e));
        }
    } else if constexpr (IsMap<T>::value) {
        if (writing_) {
            PutTag(Tag::Map);
            PutU32(static_cast<uint32_t>(v.size()));
            for (auto& [k, val] : v) {
                // Map keys are const inside the container while Field needs a non-const reference,
                // hence the copy.
                auto key = k;
                Field(key);
                Field(val);
            }
            return;
        }
        Expect(Tag::Map, "map");
        const uint32_t n = GetCount(2);
        v.clear();
        for (uint32_t i = 0; i < n; ++i) {
            typename T::key_type k{};
            typename T::mapped_type val{};
            Field(k);
            Field(val);
            // If a key occurs twice in the data, the later pair replaces the earlier one.
            v.insert_or_assign(std::move(k), std::move(val));
        }
    } else if constexpr (IsNullable<T>::value) {
        using Inner = std::remove_cvref_t<decltype(*v)>;
        if (writing_) {
            // One expression covers std::optional and both smart pointers. A present value is
            // written without any marker of its own, so sharing is not recorded: two shared
            // pointers to one object are stored twice and come back as two objects.
            if (Inner* p = v ? &*v : nullptr) Field(*p);
            else PutTag(Tag::Null);
            return;
        }
        // Peeked at rather than taken, because any other tag belongs to the inner value and is
        // consumed by its own Field call.
        if (PeekTag() == Tag::Null) {
            TakeTag();
            v.reset();
            return;
        }
        // A new inner object replaces whatever the field held, so other owners of an old shared
        // object are not affected by the read.
        if constexpr (std::is_same_v<T, std::optional<Inner>>) v.emplace();
        else if constexpr (std::is_same_v<T, std::unique_ptr<Inner>>) v = std::make_unique<Inner>();
        else v = std::make_shared<Inner>();
        Field(*v);
    } else if constexpr (serial::SerialObject<T>) {
        ObjectValue(v);
    } else {
        // The condition depends on T, so it fails only when Field is instantiated for an
        // unsupported type, not whenever this header is included.
        static_assert(sizeof(T) == 0, "type cannot be serialised: give it SerialTypeName and Serialize");
    }
}

}  // namespace engine
