// The device's identity is printed in every log line and sent with every request: only an id
// of the back end's form is kept, trimmed; anything else is refused and the good one stays.
#include "boot/BootFixture.h"
#include "core/Logger.h"
#include "core/OfflineData.h"
#include "engine/platform/Log.h"

using namespace boottest;
using Quillfen::SDK::DeviceInfo;
using Quillfen::Utilities::OfflineData;

namespace {
const std::string kGood = "0123456789abcdef0123456789abcdef";
}

TEST(QfuidForm, OnlyTheBackEndsFormIsAcceptedAndItIsTrimmed) {
    const std::pair<std::string, std::string> table[] = {
        {kGood, kGood},
        {"  " + kGood + "\r\n", kGood},
        {"0123456789ABCDEF0123456789ABCDEF", "0123456789ABCDEF0123456789ABCDEF"},
        {"01234567-89ab-cdef-0123-456789abcdef", "01234567-89ab-cdef-0123-456789abcdef"},
        {"", ""},
        {"    ", ""},
        {std::string("  \0  ", 5), ""},
        {kGood.substr(0, 16) + std::string(1, '\0') + kGood.substr(17), ""},
        {kGood + "0", ""},
        {kGood.substr(1), ""},
        {"0123456789abcdef 0123456789abcdef", ""},
        {"g123456789abcdef0123456789abcdef", ""},
        {"0123456789abcdef-0123456789abcdef", ""},
        {"01234567-89ab-cdef-0123456789abcdef", ""},
        {std::string(4096, 'a'), ""},
        {"abc", ""},
    };
    for (const auto& [id, want] : table) {
        std::string why;
        EXPECT_EQ(DeviceInfo::CheckedQFUID(id, &why), want) << "[" << id << "]";
        EXPECT_EQ(why.empty(), !want.empty()) << "[" << id << "] " << why;
    }
}

class QfuidTest : public BootTest {
protected:
    void SetUp() override {
        BootTest::SetUp();
        server_.server.Post("/player/auth", [this](const httplib::Request& r, httplib::Response& res) {
            server_.Note(r);
            res.set_content(answer, "application/json");
        });
        Fill(info, server_);
    }
    // One identity request; the QFUID it called back with.
    std::string Request() {
        std::string got = "uncalled";
        engine_->StartRoutine(DeviceInfo::Instance().RequestingQFUID(info, [&](std::string q) { got = q; }));
        EXPECT_TRUE(RunUntil([&] { return got != "uncalled"; }));
        return got;
    }
    LoopbackServer server_;
    Marrowick::GameInfo info;
    std::string answer;
};

TEST_F(QfuidTest, AMalformedAnswerIsRefusedWithALogLineAndTheStoredIdKept) {
    OfflineData::SetString("QFUID", kGood);
    DeviceInfo::Instance().Init(nullptr);
    const std::string malformed[] = {
        R"({"qfUid":"   \u0000  "})",
        R"({"qfUid":")" + kGood + kGood + R"("})",
        R"({"qfUid":"0123456789abcdef\n0123456789abcdef"})",
    };
    for (const std::string& body : malformed) {
        SCOPED_TRACE(body);
        engine::LogCapture log;
        answer = body;
        EXPECT_EQ(Request(), kGood);
        EXPECT_EQ(OfflineData::GetString("QFUID", ""), kGood);
        EXPECT_TRUE(log.Contains("QFUID is malformed")) << "no log line";
        for (const std::string& line : log.Texts())
            EXPECT_EQ(line.find('\0'), std::string::npos) << "a NUL reached the log";
    }
    // A good id with white space around it is stored trimmed.
    const std::string next = "fedcba9876543210fedcba9876543210";
    answer = R"({"qfUid":"  )" + next + R"(\n"})";
    EXPECT_EQ(Request(), next);
    EXPECT_EQ(OfflineData::GetString("QFUID", ""), next);
    EXPECT_EQ(Quillfen::Utilities::Logger::BuildLine("m", "[T]"), "[T][" + next + "]m");
}

TEST_F(QfuidTest, AMalformedStoredIdIsNotUsedAndANewOneIsAskedFor) {
    OfflineData::SetString("QFUID", "   not an id ");
    engine::LogCapture log;
    DeviceInfo::Instance().Init(nullptr);
    EXPECT_EQ(DeviceInfo::Instance().QFUID(), "");
    EXPECT_TRUE(log.Contains("stored QFUID is malformed"));
    EXPECT_EQ(Quillfen::Utilities::Logger::BuildLine("m", "[T]"), "[T]m");

    answer = R"({"qfUid":")" + kGood + R"("})";
    EXPECT_EQ(Request(), kGood);
    ASSERT_FALSE(server_.bodies.empty());
    EXPECT_EQ(nlohmann::json::parse(server_.bodies.back())["qfUid"], "") << "the damaged id is not sent";
    EXPECT_EQ(OfflineData::GetString("QFUID", ""), kGood);
}
