// The access token goes to the configured back end only: a back end (or a captive portal in
// front of it) that answers 302 to another host must not make the game resend the token there.
#include "RawListener.h"
#include "boot/AssetBundleMgr.h"
#include "boot/BootFixture.h"
#include "boot/RemoteConfig.h"
#include "core/OfflineData.h"
#include "engine/core/GameObject.h"

using namespace boottest;
using namespace netsafety;
using Marrowick::AssetBundleMgr;
using Marrowick::GameConfig;
using Marrowick::RemoteConfig;

namespace {
// The path of a request head ("GET /a/b HTTP/1.1" -> "/a/b").
std::string PathOf(const std::string& head) {
    const size_t a = head.find(' '), b = head.find(' ', a + 1);
    return a == std::string::npos || b == std::string::npos ? "" : head.substr(a + 1, b - a - 1);
}
bool HasToken(const std::string& head) { return head.find("Quillfen-Token:") != std::string::npos; }
}  // namespace

class RedirectTest : public BootTest {
protected:
    void SetUp() override {
        BootTest::SetUp();
        RemoteConfig::Instance().Reset();
        WritePackagedConfig(SmallConfig("packaged"));
        Marrowick::BuildSettings::SetBaseAddress(info, backEnd.Base());
        info.quillfenToken = "test-token";
    }
    void TearDown() override {
        RemoteConfig::Instance().Reset();
        BootTest::TearDown();
    }
    // Runs a routine to its end.
    void Run(engine::Routine r) {
        bool ended = false;
        auto wrap = [](engine::Routine inner, bool& e) -> engine::Routine {
            co_await std::move(inner);
            e = true;
        };
        engine_->StartRoutine(wrap(std::move(r), ended));
        ASSERT_TRUE(RunUntil([&] { return ended; }, 20));
    }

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
    Marrowick::GameInfo info;
};

TEST_F(RedirectTest, NoRequestCarryingTheTokenFollowsARedirectToAnotherHost) {
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    auto& device = Quillfen::SDK::DeviceInfo::Instance();
    device.Init(nullptr);
    auto* mgr = engine::GameObject::Create("Bundles")->AddComponent<AssetBundleMgr>();
    mgr->SetBackEnd(backEnd.Base(), "test-token");
    Marrowick::AssetBundleConfig bundles;
    bundles.assetsNames = {"episode4"};
    bundles.bundleInfos = {{backEnd.Url("b/episode4.level"), backEnd.Url("b/episode4.scene"), "", 1}};
    mgr->Initialize(bundles);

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
