// The access token goes to the configured back end only: a back end (or a captive portal in
// front of it) that answers 302 to another host must not make the game resend the token there.
#include "RawBackEndTest.h"
#include "core/OfflineData.h"

using namespace boottest;
using namespace netsafety;
using Marrowick::AssetBundleMgr;
using Marrowick::GameConfig;
using Marrowick::RemoteConfig;

namespace {
bool HasToken(const std::string& head) { return head.find("Quillfen-Token:") != std::string::npos; }
}  // namespace

class RedirectTest : public RawBackEndTest {
protected:
    RawListener& BackEnd() override { return backEnd; }
    void Run(engine::Routine r) { ASSERT_TRUE(RunToEnd(std::move(r), 20)); }

    // What a captured request would have been answered with: a fresh QFUID and a configuration.
    RawListener decoy{[](int fd, const std::string& head, const auto&) {
        const std::string body = PathOf(head).find("cfg") != std::string::npos
                                     ? SmallConfig("decoy").ToJson().dump()
                                     : R"({"qfUid":"dddddddddddddddddddddddddddddddd","message":"x"})";
        RawListener::Send(fd, Answer("200 OK", "Content-Type: application/json\r\n", body));
    }};
    // The back end: `answers` by path prefix; any other path is redirected to the decoy.
    std::vector<std::pair<std::string, std::string>> answers;
    RawListener backEnd{[this](int fd, const std::string& head, const auto&) {
        const std::string path = PathOf(head);
        for (const auto& [prefix, answer] : answers)
            if (path.rfind(prefix, 0) == 0) return void(RawListener::Send(fd, answer));
        RawListener::Send(fd, Answer("302 Found", "Location: " + decoy.Url("stolen" + path) + "\r\n", ""));
    }};
};

TEST_F(RedirectTest, NoRequestCarryingTheTokenFollowsARedirectToAnotherHost) {
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    auto& device = Quillfen::SDK::DeviceInfo::Instance();
    device.Init(nullptr);
    AssetBundleMgr* mgr = EpisodeFourBundles();

    std::vector<GameConfig> delivered;
    auto collect = [&delivered](GameConfig c) { delivered.push_back(std::move(c)); };
    const Case cases[] = {
        {"QFUID request",
         [&] {
             std::string got = "uncalled";
             Run(device.RequestingQFUID(info, [&](std::string q) { got = q; }));
             EXPECT_EQ(got, "") << "the redirect's answer is not an identity";
             EXPECT_EQ(Quillfen::Utilities::OfflineData::GetString("QFUID", ""), "");
         }},
        {"configuration request",
         [&] {
             delivered.clear();
             Run(RemoteConfig::Instance().StartLoadingConfig(info, collect));
             ASSERT_EQ(delivered.size(), 1u);
             EXPECT_EQ(delivered[0].cfgId, "packaged");
         }},
        {"configuration file through the proxy",
         [&] {
             // The file itself cannot be had: the proxy (which carries the token) is asked, and redirects.
             answers = {{"/rc/config", Answer("200 OK", "", R"({"message":"http://127.0.0.1:1/cfg.json"})")}};
             RemoteConfig::Instance().Reset();
             delivered.clear();
             Run(RemoteConfig::Instance().StartLoadingConfig(info, collect));
             ASSERT_EQ(delivered.size(), 1u);
             EXPECT_EQ(delivered[0].cfgId, "packaged");
         }},
        {"bundle from the back end, then through the proxy",
         [&] {
             bool ok = true;
             std::string error = "uncalled";
             Run(mgr->StartDownloadEpisode(4, [&](bool o, std::string e) { ok = o, error = e; }));
             EXPECT_FALSE(ok);
             EXPECT_EQ(error, "networking");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = backEnd.Heads().size();
        c.run();
        EXPECT_GT(backEnd.Heads().size(), before) << "the back end was not asked";
        EXPECT_EQ(decoy.Connections(), 0) << "the decoy was contacted";
    }
}

TEST_F(RedirectTest, ADownloadWithoutTheTokenStillFollowsItsRedirect) {
    // The configuration file lives elsewhere (a CDN) and moved: it is fetched from where it went,
    // without the token.
    RawListener moved([this](int fd, const std::string&, const auto&) {
        RawListener::Send(fd, Answer("302 Found", "Location: " + decoy.Url("cfg.json") + "\r\n", ""));
    });
    answers = {{"/rc/config", Answer("200 OK", "", nlohmann::json{{"message", moved.Url("cfg.json")}}.dump())}};
    std::vector<GameConfig> delivered;
    Run(RemoteConfig::Instance().StartLoadingConfig(info, [&](GameConfig c) { delivered.push_back(std::move(c)); }));
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].cfgId, "decoy");
    ASSERT_EQ(decoy.Heads().size(), 1u);
    EXPECT_FALSE(HasToken(decoy.Heads()[0])) << decoy.Heads()[0];
    ASSERT_EQ(moved.Heads().size(), 1u);
    EXPECT_FALSE(HasToken(moved.Heads()[0]));
}
