/*
 * Exercises the utility functions for saving and loading files, checking file names, formatting
 * and parsing times and dates, and coding Base64. Tests that touch the disk use the UtilsFiles
 * fixture, whose data roots stand in for the real folders, and they often save, provoke a failure
 * and then compare both the file and the captured log. The time and locale tests change
 * process-wide state such as TZ, LC_ALL and the wall clock, so they save the old setting first and
 * put it back at the end.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/Utils.h"
#include "engine/core/Time.h"
#include "engine/platform/Culture.h"
#include "engine/platform/Log.h"

using Quillfen::Utilities::DateTime;
using Quillfen::Utilities::MakeDateTime;
using Quillfen::Utilities::Utils;
namespace fs = std::filesystem;

namespace {
struct Event {
    static constexpr std::string_view SerialTypeName = "TrackingEvent";
    std::string name;
    int32_t level = 0;
    // Saving and loading share this one field list, so its order is the layout of the stored data:
    // name first, then level.
    void Serialize(engine::BinaryArchive& ar) { ar(name, level); }
};
using Queue = std::vector<Event>;

struct UtilsFiles : ::testing::Test {
    // A new fixture is built for each test, and the tests count on starting without files of their
    // own names.
    engine::ScopedDataRoots roots;
};
}  // namespace

TEST_F(UtilsFiles, ShorterContentReplacesALongerFileWhole) {
    ASSERT_TRUE(Utils::SaveFile(Queue(50, Event{"completed_level_", 7}), "tracking.bin"));
    const auto longSize = fs::file_size(roots.Persistent() / "tracking.bin");
    // A folder of blanks counts as no folder: the file still lands in the persistent root, where
    // the next line measures it. Two events replace fifty, so an overwrite in place would keep the
    // old length.
    ASSERT_TRUE(Utils::SaveFile(Queue{{"a", 1}, {"b", 2}}, "tracking.bin", "  "));
    EXPECT_LT(fs::file_size(roots.Persistent() / "tracking.bin"), longSize) << "no stale bytes are left behind";
    const Queue q = Utils::LoadFile<Queue>("tracking.bin");
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[1].name, "b");
    EXPECT_EQ(q[1].level, 2);
}

TEST_F(UtilsFiles, AFailedSaveKeepsTheOlderFileWhole) {
    ASSERT_TRUE(Utils::SaveFile(Queue(3, Event{"old", 1}), "tracking.bin"));
    // Raw bytes are kept instead of a loaded queue, so the later comparison covers the whole file,
    // header included.
    const auto before = engine::BinaryArchive::ReadBytes(roots.Persistent() / "tracking.bin");
    // The temporary file beside it cannot be created: the write fails before the rename.
    fs::create_directory(roots.Persistent() / "tracking.bin.tmp");
    engine::LogCapture log;
    EXPECT_FALSE(Utils::SaveFile(Queue{{"new", 2}}, "tracking.bin"));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(engine::BinaryArchive::ReadBytes(roots.Persistent() / "tracking.bin"), before);
}

TEST_F(UtilsFiles, WriteFileAtomicReplacesOrKeepsTheOldContent) {
    const fs::path file = roots.Persistent() / "apple.points";
    auto read = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    ASSERT_TRUE(Utils::WriteFileAtomic(file, std::string_view("a much longer first drawing")));
    ASSERT_TRUE(Utils::WriteFileAtomic(file, std::string_view("short")));
    EXPECT_EQ(read(file), "short");
    const uint8_t raw[] = {0, 1, 2};
    ASSERT_TRUE(Utils::WriteFileAtomic(roots.Persistent() / "raw.bin", std::span<const uint8_t>(raw)));
    // The explicit length is needed because the text starts with a zero byte; built from the bare
    // literal, the string would be empty.
    EXPECT_EQ(read(roots.Persistent() / "raw.bin"), std::string("\0\1\2", 3));

    engine::LogCapture log;
    // The suffix is appended to the full name, giving apple.points.tmp. A directory of that name
    // blocks the temporary file, so the old content is never touched.
    fs::create_directory(file.string() + ".tmp");
    EXPECT_FALSE(Utils::WriteFileAtomic(file, std::string_view("lost")));
    EXPECT_EQ(read(file), "short");
    fs::remove(file.string() + ".tmp");

    const fs::path folder = roots.Persistent() / "folder";  // a folder where the file should go
    fs::create_directories(folder / "inside");
    // Here the temporary file can be created and the move onto a directory is what fails, which is
    // why this case can check the cleanup.
    EXPECT_FALSE(Utils::WriteFileAtomic(folder, std::string_view("x")));
    EXPECT_TRUE(fs::is_directory(folder / "inside"));
    EXPECT_FALSE(fs::exists(folder.string() + ".tmp")) << "the temporary file is cleaned up";
    // Missing parent folders are not created; the write fails. This is the third failure after the
    // blocked temporary file and the folder target, hence three log lines.
    EXPECT_FALSE(Utils::WriteFileAtomic(roots.Persistent() / "no" / "dir" / "f", std::string_view("x")));
    EXPECT_EQ(log.Lines().size(), 3u) << "one line per failure";
}

TEST(Utils, SafeFileNameKeepsOrdinaryNamesAndRefusesTheRest) {
    // Two dots inside a longer name are fine, as in a..b; only the whole names "." and ".." are
    // refused below. The last entry is valid UTF-8 outside ASCII.
    for (const char* ok : {"alarm_clock", "apple", "Alarm Clock", "t-shirt", "a..b", "\xE6\x97\xA5\xE6\x9C\xAC"}) {
        EXPECT_EQ(Utils::SafeFileName(ok), std::optional<std::string>(ok)) << ok;
    }
    // The limit counts bytes, not characters, and is inclusive: a name of exactly this length
    // passes and one byte more is refused.
    EXPECT_TRUE(Utils::SafeFileName(std::string(Utils::MAX_FILE_NAME_BYTES, 'a')).has_value());
    // Covers the empty name, dot names, path separators, a colon, control characters including
    // 0x7F, broken UTF-8, a name that is too long and an embedded zero byte. "\xC3" is a lead byte
    // with no continuation byte, and the length 5 keeps the text after the zero.
    const std::string refused[] = {"",
                                   ".",
                                   "..",
                                   "../x",
                                   "x/..",
                                   "a/b",
                                   "a\\b",
                                   "C:x",
                                   "a\nb",
                                   "tab\there",
                                   "del\x7f",
                                   "\xFF\xFE",
                                   "\xC3",
                                   std::string(Utils::MAX_FILE_NAME_BYTES + 1, 'a'),
                                   std::string("nul\0x", 5)};
    for (const std::string& bad : refused) {
        // Created anew for each name, so the expected count of one belongs to this refusal alone.
        engine::LogCapture log;
        EXPECT_EQ(Utils::SafeFileName(bad), std::nullopt) << bad;
        EXPECT_EQ(log.Lines().size(), 1u) << "a refusal is logged: " << bad;
    }
}

TEST_F(UtilsFiles, ExistDeleteAndExplicitFolder) {
    engine::LogCapture log;
    EXPECT_FALSE(Utils::IsSaveFileExist("save.bin"));
    EXPECT_FALSE(Utils::DeleteSaveFile("save.bin"));
    EXPECT_TRUE(log.Empty()) << "a missing file is not an error";
    ASSERT_TRUE(Utils::SaveFile(Event{"x", 1}, "save.bin"));
    EXPECT_TRUE(Utils::IsSaveFileExist("save.bin"));
    EXPECT_TRUE(Utils::DeleteSaveFile("save.bin"));
    EXPECT_FALSE(Utils::IsSaveFileExist("save.bin"));

    const fs::path other = roots.Packaged();
    ASSERT_TRUE(Utils::SaveFile(Event{"y", 2}, "data.bin", other.string()));
    // The lookup without a folder searches the persistent root, so a file saved to an explicit
    // folder stays invisible to it. LoadFileFullPath reaches it by its complete path.
    EXPECT_FALSE(Utils::IsSaveFileExist("data.bin"));
    EXPECT_EQ(Utils::LoadFileFullPath<Event>(other / "data.bin").name, "y");
    const auto bytes = engine::BinaryArchive::ReadBytes(other / "data.bin");
    EXPECT_EQ(Utils::ConvertByteArrayToSerializeObject<Event>(bytes).level, 2);
}

TEST_F(UtilsFiles, SaveFailureIsLoggedAndLoadFailuresPropagate) {
    engine::LogCapture log;
    // Saving and loading report failure differently: SaveFile catches the error, logs it and
    // returns false, while the loads below let their exceptions reach the caller.
    EXPECT_FALSE(Utils::SaveFile(Event{}, "save.bin", (roots.Persistent() / "no" / "such" / "dir").string()));
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // line begins with this prefix.
    EXPECT_EQ(lines[0].text.rfind("[Exception Catched]", 0), 0u) << lines[0].text;
    EXPECT_GT(lines[0].text.size(), std::string("[Exception Catched]").size()) << "carries the failure's message";

    // The exception type tells a caller what went wrong: system_error for a file that cannot be
    // read, BinaryFormatError for one whose content does not fit the requested type.
    EXPECT_THROW(Utils::LoadFile<Event>("missing.bin"), std::system_error);
    std::ofstream(roots.Persistent() / "damaged.bin") << "MWBO garbage";
    EXPECT_THROW(Utils::LoadFile<Event>("damaged.bin"), engine::BinaryFormatError);
    ASSERT_TRUE(Utils::SaveFile(Queue{}, "queue.bin"));
    EXPECT_THROW(Utils::LoadFile<Event>("queue.bin"), engine::BinaryFormatError) << "another type";
    // A null pointer is a valid value to store: it saves successfully and loads back as null,
    // without an exception.
    ASSERT_TRUE(Utils::SaveFile(std::shared_ptr<Event>(), "null.bin"));
    EXPECT_EQ(Utils::LoadFile<std::shared_ptr<Event>>("null.bin"), nullptr);
}

TEST(Utils, TimeStampAndNowFollowTheWallClock) {
    using namespace std::chrono;
    // The stamp is bracketed by two clock readings in the same unit, so the check needs no
    // tolerance for slow runs.
    const auto before = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const int64_t stamp = Utils::GetTimeStamp();
    const auto after = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    EXPECT_LE(before, stamp);
    EXPECT_LE(stamp, after);

    // 2021-03-05 14:07:09.250 UTC, read in a fixed zone one hour east.
    const system_clock::time_point pinned = sys_days{year{2021} / 3 / 5} + hours{14} + minutes{7} + seconds{9} +
                                            milliseconds{250};
    // Copied into a string because setenv may invalidate the pointer that getenv returned. An
    // unset variable and an empty one look alike here, and both are restored by unsetting.
    const std::string oldTz = std::getenv("TZ") ? std::getenv("TZ") : "";
    // POSIX offsets count westwards, so -1 means one hour east of UTC: 14:07:09 UTC reads as
    // 15:07:09 local time. The call to tzset makes the C library take up the new zone.
    setenv("TZ", "XYZ-1", 1);
    tzset();
    engine::WallClock::Set(pinned);
    // The stamp is in milliseconds and ignores the zone, while Now() below is local time. The text
    // form drops the 250 milliseconds.
    EXPECT_EQ(Utils::GetTimeStamp(), 1614953229250);
    EXPECT_EQ(Quillfen::Utilities::Now(), MakeDateTime(2021, 3, 5, 15, 7, 9) + milliseconds{250});
    EXPECT_EQ(Utils::ConvertDateTimeToString(Quillfen::Utilities::Now()), "03/05/2021 15:07:09");
    engine::WallClock::Reset();
    if (oldTz.empty()) unsetenv("TZ");
    else setenv("TZ", oldTz.c_str(), 1);
    tzset();
}

TEST(Utils, CountdownText) {
    // Fractions are cut off, not rounded: 59.99 stays 0:59. Hours appear from 3600 seconds on and
    // do not roll over into days: 90061 is 25 * 3600 + 61, so 25:01:01.
    const std::pair<double, const char*> cases[] = {
        {0, "0:00"},       {59, "0:59"},        {59.99, "0:59"},     {60, "1:00"},
        {299.7, "4:59"},   {300, "5:00"},       {3599.9, "59:59"},   {3600, "1:00:00"},
        {3725, "1:02:05"}, {3725.9, "1:02:05"}, {36059, "10:00:59"}, {90061, "25:01:01"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(Utils::GetTimeString(seconds), text) << seconds;
}

TEST(Utils, DatesFormatAndParseWithTheCultureSeparators) {
    const DateTime t = MakeDateTime(2021, 3, 5, 14, 7, 9);
    struct Case {
        engine::CultureInfo culture;
        const char* longText;
        const char* shortText;
    };
    const Case cases[] = {
        {{"en-US", "/", ":"}, "03/05/2021 14:07:09", "03/05/2021"},
        {{"de-DE", ".", ":"}, "03.05.2021 14:07:09", "03.05.2021"},
        {{"x-multi", ". ", "."}, "03. 05. 2021 14.07.09", "03. 05. 2021"},
    };
    for (const Case& c : cases) {
        // Holds the culture for this iteration; the previous one returns when the scope ends.
        engine::ScopedCulture culture(c.culture);
        EXPECT_EQ(Utils::ConvertDateTimeToString(t), c.longText);
        EXPECT_EQ(Utils::ConvertDateTimeToShortDateString(t), c.shortText);
        DateTime back;
        ASSERT_TRUE(Utils::TryParseDateTimeExact(c.longText, back)) << c.longText;
        EXPECT_EQ(back, t);
        ASSERT_TRUE(Utils::TryParseShortDateString(c.shortText, back));
        // A short date carries no time, so it parses to midnight.
        EXPECT_EQ(back, MakeDateTime(2021, 3, 5));
        // A date stored under another culture still reads back after the region changed.
        for (const Case& other : cases) {
            // Compares addresses, which works because both references point into the same array.
            if (&other == &c) continue;
            ASSERT_TRUE(Utils::TryParseShortDateString(other.shortText, back))
                << other.shortText << " under " << c.culture.name;
            EXPECT_EQ(back, MakeDateTime(2021, 3, 5));
            ASSERT_TRUE(Utils::TryParseDateTimeExact(other.longText, back))
                << other.longText << " under " << c.culture.name;
            EXPECT_EQ(back, t);
        }
    }
    // The year is padded to four digits, so year 7 becomes 0007.
    EXPECT_EQ(Utils::ConvertDateTimeToString(MakeDateTime(7, 1, 2, 0, 0, 0)), "01/02/0007 00:00:00");
}

TEST(Utils, DateParsingIsExact) {
    // Most entries differ from a valid text in one detail, such as a missing zero, a stray blank,
    // a missing part or a field out of range. February 29 fails for 2021 but passes below for
    // 2020, a leap year.
    const char* longBad[] = {
        "3/05/2021 14:07:09",
        "03/5/2021 14:07:09",
        "03/05/21 14:07:09",
        " 03/05/2021 14:07:09",
        "03/05/2021 14:07:09 ",
        "03/05/2021  14:07:09",
        "03/05/2021T14:07:09",
        "03/05/2021 14:07",
        "03/05/2021",
        "13/05/2021 14:07:09",
        "02/30/2021 14:07:09",
        "02/29/2021 00:00:00",
        "00/05/2021 14:07:09",
        "03/05/2021 24:00:00",
        "03/05/2021 23:60:00",
        "03/05/2021 23:00:60",
        "03/05/0000 10:00:00",
        "+3/05/2021 14:07:09",
        "",
        "03/05/2021 14:07:09\n",
    };
    DateTime result;
    for (const char* text : longBad) {
        EXPECT_FALSE(Utils::TryParseDateTimeExact(text, result)) << '"' << text << '"';
        // A failed parse sets the output to the minimum date, so a caller cannot mistake an
        // earlier result for a new one.
        EXPECT_EQ(result, Quillfen::Utilities::MinDateTime());
    }
    EXPECT_TRUE(Utils::TryParseDateTimeExact("02/29/2020 23:59:59", result)) << "leap day";
    // The short form refuses a time part even when it is midnight.
    EXPECT_FALSE(Utils::TryParseShortDateString("03/05/2021 00:00:00", result));
    EXPECT_TRUE(Utils::TryParseShortDateString("03-05-2021", result)) << "another culture's separator";
    // Separators must be the same between the fields, short and not digits.
    for (const char* mixed : {"03/05.2021", "03/05/2021 14:07.09", "03abcde05abcde2021", "03/05/2021 14::07::09x"})
        EXPECT_FALSE(Utils::TryParseShortDateString(mixed, result) || Utils::TryParseDateTimeExact(mixed, result))
            << mixed;
}

TEST(Utils, TheCultureIsReadFromTheSystemLocale) {
    struct Case {
        const char* locale;
        const char* dateFormat;
        const char* timeFormat;
        engine::CultureInfo expected;
    };
    // The name loses its encoding and modifier, and the underscore becomes a hyphen:
    // en_US.UTF-8@euro gives en-US. A separator is the text between two fields, so "%Y. %m. %d."
    // yields ". " and the final dot does not count.
    const Case cases[] = {
        {"C", "%m/%d/%y", "%H:%M:%S", {"", "/", ":"}},
        {"de_DE.UTF-8", "%d.%m.%Y", "%T", {"de-DE", ".", ":"}},
        {"fi_FI.UTF-8", "%d.%m.%Y", "%H.%M.%S", {"fi-FI", ".", "."}},
        {"sv_SE", "%Y-%m-%d", "%H:%M:%S", {"sv-SE", "-", ":"}},
        {"hu_HU.UTF-8", "%Y. %m. %d.", "%H:%M:%S", {"hu-HU", ". ", ":"}},
        {"ja_JP.UTF-8",
         "%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5",
         "%H\xE6\x99\x82%M\xE5\x88\x86%S\xE7\xA7\x92",
         {"ja-JP", "/", ":"}},  // different text between the fields: the defaults
        {"en_US.UTF-8@euro", "%D", "%r", {"en-US", "/", ":"}},
    };
    for (const Case& c : cases) {
        const auto got = engine::CultureInfo::FromPosixFormats(c.locale, c.dateFormat, c.timeFormat);
        EXPECT_EQ(got.name, c.expected.name) << c.locale;
        EXPECT_EQ(got.dateSeparator, c.expected.dateSeparator) << c.locale;
        EXPECT_EQ(got.timeSeparator, c.expected.timeSeparator) << c.locale;
    }
    const char* old = std::getenv("LC_ALL");
    // The value is copied before setenv can invalidate it; afterwards old is only tested for null,
    // to choose between restoring and unsetting.
    const std::string saved = old ? old : "";
    setenv("LC_ALL", "C", 1);
    const auto system = engine::CultureInfo::FromSystem();
    EXPECT_EQ(system.dateSeparator, "/");
    EXPECT_EQ(system.timeSeparator, ":");
    setenv("LC_ALL", "no_SUCH.locale", 1);
    EXPECT_EQ(engine::CultureInfo::FromSystem().dateSeparator, "/") << "an unknown locale is invariant";
    if (old) setenv("LC_ALL", saved.c_str(), 1);
    else unsetenv("LC_ALL");
}

TEST(Utils, Base64RoundTripsAndRejectsInvalidText) {
    // The inputs run through the three possible remainders: one spare byte gives two padding
    // signs, two give one, none gives none. In the last pair the bytes FF FE 3F split into the
    // six-bit values 63, 63, 56, 63, which spell "//4/".
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"h\xc3\xa9llo \xe4\xb8\xad", "aMOpbGxvIOS4rQ=="},
        {"\xff\xfe?", "//4/"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Utils::EncodeBase64(plain), encoded);
        EXPECT_EQ(Utils::DecodeBase64(encoded), plain);
    }
    EXPECT_EQ(Utils::DecodeBase64("Zm9v\r\nYmFy"), "foobar") << "line breaks are ignored";
    // These break the padding or length rules, put data after the padding, or use characters
    // outside the standard alphabet, including the - and _ of the URL variant. Unlike line breaks,
    // such characters are not skipped.
    const char* invalid[] = {"Zg=", "Z===", "Zm9v!", "Zg==Zg==", "Zm=v", "=Zm9", "Zm9", "Zm9v-_==", "===="};
    for (const char* text : invalid)
        EXPECT_THROW(Utils::DecodeBase64(text), Quillfen::Utilities::FormatException) << text;
}
