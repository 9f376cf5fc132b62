/*
 * Round-trips C++ objects through BinaryArchive and checks that unusable input ends in
 * BinaryFormatError. Sample types describe their fields in one Serialize function, which serves
 * for both writing and reading. Tests encode a value with ToBytes, sometimes alter the bytes, and
 * decode them with FromBytes; one test does the same through files. Between them they cover field
 * kinds, null and list roots, version differences, truncation, wrong types and random damage.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/platform/BinaryArchive.h"
#include "engine/platform/Paths.h"

using engine::BinaryArchive;
using engine::BinaryFormatError;

namespace {
enum class Kind : int32_t { A = 1, B = 7 };

struct Leaf {
    static constexpr std::string_view SerialTypeName = "Leaf";
    std::string name;
    float weight = 0;
    // The same call writes and reads, so the order of the arguments is the order of the stored
    // data and must not change on one side alone.
    void Serialize(BinaryArchive& ar) { ar(name, weight); }
    bool operator==(const Leaf&) const = default;
};

struct Tree {
    static constexpr std::string_view SerialTypeName = "Tree";
    int32_t i = 0;
    int64_t big = 0;
    uint32_t u = 0;
    uint64_t ubig = 0;
    double d = 0;
    bool flag = false;
    Kind kind = Kind::A;
    std::vector<uint8_t> bytes;
    std::vector<Leaf> leaves;
    std::map<std::string, int32_t> counts;
    std::optional<Leaf> maybe;
    // Left null in Sample, so the round trip also covers an empty owner.
    std::unique_ptr<Leaf> none;
    std::vector<std::vector<std::string>> nested;
    void Serialize(BinaryArchive& ar) {
        ar(i, big, u, ubig, d, flag, kind, bytes, leaves, counts, maybe, none, nested);
    }
};

// Free-function form, with a version history: v2 appended `note`.
struct Versioned1 {
    // Versioned1 and Versioned2 share this name, so data written from one passes as the type
    // expected by the other.
    static constexpr std::string_view SerialTypeName = "Versioned";
    int32_t a = 0;
};
void Serialize(BinaryArchive& ar, Versioned1& v) { ar(v.a); }
struct Versioned2 {
    static constexpr std::string_view SerialTypeName = "Versioned";
    static constexpr uint32_t SerialVersion = 2;
    int32_t a = 0;
    std::string note = "default";
};
void Serialize(BinaryArchive& ar, Versioned2& v) {
    ar(v.a);
    // Writing emits the note unconditionally. Reading asks for it just when the stored version has
    // it, so older data leaves the member at its initial value.
    if (ar.IsWriting() || ar.Version() >= 2) ar(v.note);
}

// Values sit at edges where a wrong width or sign would show: big needs more than 32 bits, u lies
// above the signed 32-bit range, ubig has all bits set, and there are empty strings and lists
// among the filled ones.
Tree Sample() {
    Tree t;
    t.i = -123456;
    t.big = -(int64_t(1) << 40);
    t.u = 0xfffffff0u;
    t.ubig = ~uint64_t(0);
    t.d = 3.141592653589793;
    t.flag = true;
    t.kind = Kind::B;
    t.bytes = {0, 255, 10};
    t.leaves = {{"oak", 1.5f}, {"", -0.0f}};
    t.counts = {{"x", 1}, {"y", -2}};
    t.maybe = Leaf{"m", 2};
    t.nested = {{"a", "b"}, {}};
    return t;
}
}  // namespace

TEST(BinaryArchive, RoundTripsEveryFieldKindAndIgnoresTrailingBytes) {
    std::vector<uint8_t> bytes = BinaryArchive::ToBytes(Sample());
    const size_t size = bytes.size();
    bytes.insert(bytes.end(), {0xde, 0xad, 0xbe, 0xef, 1, 2, 3});
    size_t consumed = 0;
    const Tree t = BinaryArchive::FromBytes<Tree>(bytes, &consumed);
    // The reader reports where the object ended, so the seven appended bytes are not counted.
    EXPECT_EQ(consumed, size);
    const Tree s = Sample();
    EXPECT_EQ(t.i, s.i);
    EXPECT_EQ(t.big, s.big);
    EXPECT_EQ(t.u, s.u);
    EXPECT_EQ(t.ubig, s.ubig);
    EXPECT_EQ(t.d, s.d);
    EXPECT_EQ(t.flag, s.flag);
    EXPECT_EQ(t.kind, s.kind);
    EXPECT_EQ(t.bytes, s.bytes);
    EXPECT_EQ(t.leaves, s.leaves);
    EXPECT_EQ(t.counts, s.counts);
    EXPECT_EQ(t.maybe, s.maybe);
    EXPECT_EQ(t.none, nullptr);
    EXPECT_EQ(t.nested, s.nested);
}

TEST(BinaryArchive, NullRootAndListRoot) {
    std::shared_ptr<Leaf> empty;
    EXPECT_EQ(BinaryArchive::FromBytes<std::shared_ptr<Leaf>>(BinaryArchive::ToBytes(empty)), nullptr);
    const std::vector<Leaf> queue = {{"a", 1}, {"b", 2}};
    EXPECT_EQ(BinaryArchive::FromBytes<std::vector<Leaf>>(BinaryArchive::ToBytes(queue)), queue);
    // A plain object cannot be read from a null.
    EXPECT_THROW(BinaryArchive::FromBytes<Leaf>(BinaryArchive::ToBytes(empty)), BinaryFormatError);
}

TEST(BinaryArchive, OlderAndNewerVersionsReadEachOther) {
    const auto old = BinaryArchive::FromBytes<Versioned2>(BinaryArchive::ToBytes(Versioned1{5}));
    EXPECT_EQ(old.a, 5);
    EXPECT_EQ(old.note, "default");
    // The older reader never asks for the note, so it has to skip that field instead of failing on
    // it.
    const auto newer = BinaryArchive::FromBytes<Versioned1>(BinaryArchive::ToBytes(Versioned2{6, "skipped"}));
    EXPECT_EQ(newer.a, 6);
}

TEST(BinaryArchive, EveryTruncationThrowsAndNoneCrashes) {
    const std::vector<uint8_t> bytes = BinaryArchive::ToBytes(Sample());
    // n stops one short of the full size, because the complete buffer is valid and would not
    // throw.
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::span<const uint8_t> cut(bytes.data(), n);
        EXPECT_THROW(BinaryArchive::FromBytes<Tree>(cut), BinaryFormatError) << "cut at " << n;
    }
}

TEST(BinaryArchive, DamagedContentThrowsWithAClearMessage) {
    const std::vector<uint8_t> good = BinaryArchive::ToBytes(Leaf{"abc", 1});
    struct Case {
        const char* what;
        size_t offset;  // from the start; SIZE_MAX = last byte
        uint8_t value;
        const char* message;
    };
    // Header: magic(4) version(2) name-length(4) "Leaf"(4) -> root value at 14.
    const Case cases[] = {
        {"magic", 0, 'X', "not a binary object file"}, {"format version", 4, 9, "unsupported format version"},
        {"root tag", 14, 0x02, "expected object"},     {"unknown tag", 14, 0x77, "unknown value tag"},
        {"string length", 28, 0xff, "truncated"},      {"missing end", SIZE_MAX, 0x06, "more fields than expected"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        // Each case changes one byte of a fresh copy, so cases do not affect each other.
        bad[c.offset == SIZE_MAX ? bad.size() - 1 : c.offset] = c.value;
        try {
            BinaryArchive::FromBytes<Leaf>(bad);
            // Records a failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const BinaryFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST(BinaryArchive, AnotherTypeIsRejected) {
    const auto bytes = BinaryArchive::ToBytes(Leaf{"abc", 1});
    try {
        BinaryArchive::FromBytes<Tree>(bytes);
        FAIL();
    } catch (const BinaryFormatError& e) {
        EXPECT_NE(std::string(e.what()).find("holds type 'Leaf', expected 'Tree'"), std::string::npos) << e.what();
    }
    // The value 1 would fit in either width, but the element type is part of the check, so int64
    // data is refused for an int32 list.
    EXPECT_THROW(BinaryArchive::FromBytes<std::vector<int32_t>>(BinaryArchive::ToBytes(std::vector<int64_t>{1})),
                 BinaryFormatError);
}

TEST(BinaryArchive, NonTruncatingFileWriteKeepsTailThatReaderIgnores) {
    engine::ScopedTempFolder dir;
    const auto file = dir / "q.bin";
    std::vector<Leaf> longList(50, Leaf{"long entry", 1});
    BinaryArchive::WriteFile(file, longList, /*truncate=*/false);
    const auto before = std::filesystem::file_size(file);
    // Two short entries overwrite the start of a file that held fifty long ones. The old tail
    // stays, which keeps the size equal, and the reader must stop after the two entries.
    BinaryArchive::WriteFile(file, std::vector<Leaf>{{"x", 1}, {"y", 2}}, /*truncate=*/false);
    EXPECT_EQ(std::filesystem::file_size(file), before);
    EXPECT_EQ(BinaryArchive::ReadFile<std::vector<Leaf>>(file).size(), 2u);
    EXPECT_THROW(BinaryArchive::ReadFile<Leaf>(dir / "missing.bin"), std::runtime_error);
}

TEST(BinaryArchive, RandomDamageOnlyEverThrowsFormatErrors) {
    const std::vector<uint8_t> good = BinaryArchive::ToBytes(Sample());
    // A fixed seed makes the damage identical on each run, so a failing round can be reproduced.
    std::mt19937 rng(1234);
    int rejected = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bad = good;
        const int flips = 1 + static_cast<int>(rng() % 4);
        // A position may be hit twice or receive the value it already had, so some rounds can
        // leave the data unchanged.
        for (int f = 0; f < flips; ++f) bad[rng() % bad.size()] = static_cast<uint8_t>(rng());
        try {
            // Just BinaryFormatError is caught below; an exception of another type would escape
            // and fail the test.
            BinaryArchive::FromBytes<Tree>(bad);
        } catch (const BinaryFormatError&) {
            ++rejected;
        }
    }
    // Damage inside a number or a string's text can still decode, so the test asks for more than
    // 1000 rejections out of 3000, not for all of them.
    EXPECT_GT(rejected, 1000);
}
