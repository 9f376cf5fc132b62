/*
 * Covers three pieces of the start-up: downloading to a file, asking the store for a newer build,
 * and choosing and reading the back-end settings. The download tests drive ToFileDownloadHandler
 * through real requests and by hand, and watch the target and the partial file beside it. The
 * version tests set the store's answer, run a check to its end and count the requests that reached
 * the server. The settings test works on temporary files and the process environment, without an
 * engine.
 */
#include "BootFixture.h"

#include <cstdlib>

#include "boot/NewVersionChecker.h"
#include "boot/ToFileDownloadHandler.h"
#include "engine/core/GameObject.h"

using namespace boottest;
using Marrowick::ToFileDownloadHandler;

class FileDownloadTest : public BootTest {
protected:
    LoopbackServer server_;
};

TEST_F(FileDownloadTest, OnlyAWholeDownloadReplacesTheFile) {
    const std::string body(200000, 'x');
    server_.server.Get("/whole", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, "application/octet-stream");
    });
    // Announces the whole length, sends part of it, then closes the connection.
    server_.server.Get("/cut", [&](const httplib::Request&, httplib::Response& res) {
        // The provider is first called at offset 0 and sends 5000 of the 200000 announced bytes.
        // At offset 5000 it returns false, which makes httplib drop the connection, so the client
        // is left short of the announced length.
        res.set_content_provider(body.size(), "application/octet-stream",
                                 [&](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset >= 5000) return false;
                                     sink.write(body.data(), 5000);
                                     return true;
                                 });
    });
    const fs::path target = engine::Paths::PersistentDataPath() / "banner.png";
    // An existing file shows that a broken download leaves the old content in place, not merely
    // that it creates nothing.
    std::ofstream(target) << "older picture";
    auto fetch = [&](const std::string& path) {
        auto r = std::make_shared<engine::WebRequest>(server_.Url(path), "GET");
        // The handler belongs to its request, so each fetch gets a new one with the same target.
        r->SetDownloadHandler(std::make_unique<ToFileDownloadHandler>(target));
        r->SendWebRequest();
        EXPECT_TRUE(RunUntil([&] { return r->isDone(); }));
        return r;
    };
    // The broken download has to come first, while the older picture is still there to be lost.
    auto cut = fetch("cut");
    EXPECT_NE(cut->Result(), engine::WebRequestResult::Success);
    std::ifstream older(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(older), {}), "older picture");
    EXPECT_FALSE(fs::exists(target.string() + ".part"));

    auto whole = fetch("whole");
    EXPECT_EQ(whole->Result(), engine::WebRequestResult::Success);
    EXPECT_EQ(fs::file_size(target), body.size());
    EXPECT_FALSE(fs::exists(target.string() + ".part"));
}

TEST_F(FileDownloadTest, CancelRemovesThePartialFileAndProgressFollowsTheAnnouncedLength) {
    const fs::path target = engine::Paths::PersistentDataPath() / "x.bin";
    // Driven directly, in the order a request would use: length, blocks, then the end.
    ToFileDownloadHandler h(target);
    // Before a length is announced, progress must be 0 rather than a division by nothing.
    EXPECT_FLOAT_EQ(h.GetProgress(), 0);
    h.ReceiveContentLength(10);
    const uint8_t block[4] = {1, 2, 3, 4};
    EXPECT_TRUE(h.ReceiveData(block));
    // An empty block is refused and must not change the count: 4 of 10 bytes still gives 0.4.
    EXPECT_FALSE(h.ReceiveData({}));
    EXPECT_FLOAT_EQ(h.GetProgress(), 0.4f);
    h.Cancel();
    EXPECT_FALSE(fs::exists(h.TemporaryPath()));
    EXPECT_FALSE(fs::exists(target));
}

class VersionTest : public BootTest {
protected:
    void SetUp() override {
        BootTest::SetUp();
        server_.server.Post("/rc/build", [this](const httplib::Request& r, httplib::Response& res) {
            server_.Note(r);
            // The answer is built when the request arrives, so a test sets store before it calls
            // Check.
            res.set_content(nlohmann::json{{"message", store}}.dump(), "application/json");
        });
        // The component needs the engine, so it is created after the base SetUp.
        checker = engine::GameObject::Create("Checker")->AddComponent<Marrowick::NewVersionChecker>();
        Fill(info, server_);
        info.buildNumber = "105";
    }
    void Check() {
        // A checker that is already done sends nothing and is not checking, so the wait below ends
        // at once. A failed assertion here leaves this helper, not the calling test.
        checker->StartCheckingNewVersion(info);
        ASSERT_TRUE(RunUntil([&] { return !checker->IsChecking(); }));
    }
    LoopbackServer server_;
    Marrowick::NewVersionChecker* checker = nullptr;
    Marrowick::GameInfo info;
    std::string store;
};

TEST_F(VersionTest, ANewerStoreBuildIsFoundOnceAndAnUnreadableOneLetsTheCheckRunAgain) {
    // "v106" is not a number, so it neither counts as newer than 105 nor marks the check as done;
    // that is why the next Check sends a second request.
    store = "v106";
    Check();
    EXPECT_FALSE(checker->HasNewVersionOnStore());
    EXPECT_FALSE(checker->isNewVersionChecked);
    store = "106";
    Check();
    EXPECT_TRUE(checker->HasNewVersionOnStore());
    EXPECT_EQ(server_.Count("/rc/build"), 2u);
    EXPECT_EQ(nlohmann::json::parse(server_.bodies.back())["platform"], "android");
    // The reset forgets the version found but not that a check succeeded, so the request count
    // below stays at 2.
    checker->ResetChecker();
    EXPECT_FALSE(checker->HasNewVersionOnStore());
    Check();  // done once it succeeded
    EXPECT_EQ(server_.Count("/rc/build"), 2u);
    store = "105";
    auto* fresh = engine::GameObject::Create("Checker2")->AddComponent<Marrowick::NewVersionChecker>();
    (void)fresh;  // a second checker in the scene is the duplicate and goes away
    EXPECT_EQ(Marrowick::NewVersionChecker::Instance(), checker);
}

TEST(BuildSettingsTest, TheOptionWinsOverTheEnvironmentWhichWinsOverTheFileBesideTheExecutable) {
    engine::ScopedTempFolder dir;
    // The variable may be set in the shell that runs the tests. It belongs to the whole process,
    // so it is removed again once the choices are checked.
    unsetenv(Marrowick::BuildSettings::ENV);
    EXPECT_EQ(Marrowick::BuildSettings::Choose("", dir.Path()), dir.Path() / "backend.json");
    setenv(Marrowick::BuildSettings::ENV, "/from/env.json", 1);
    EXPECT_EQ(Marrowick::BuildSettings::Choose("", dir.Path()), fs::path("/from/env.json"));
    EXPECT_EQ(Marrowick::BuildSettings::Choose("/from/option.json", dir.Path()), fs::path("/from/option.json"));
    unsetenv(Marrowick::BuildSettings::ENV);

    // The address lacks its closing slash and the build number is a JSON number; reading must add
    // the slash and turn 7 into the text "7".
    std::ofstream(dir / "backend.json") << R"({"apiURL":"http://127.0.0.1:8321","quillfenToken":"t0k","buildNumber":7})";
    Marrowick::GameInfo info;
    ASSERT_TRUE(Marrowick::BuildSettings::ReadFile(info, dir / "backend.json"));
    EXPECT_EQ(info.BaseURL(), "http://127.0.0.1:8321/");
    EXPECT_EQ(info.quillfenToken, "t0k");
    EXPECT_EQ(info.buildNumber, "7");
    EXPECT_TRUE(info.HasBackEnd());
    EXPECT_TRUE(info.IsBackEndAddress("http://127.0.0.1:8321/config/a.json"));
    // This host begins with the same characters as the back end, so a comparison that stops at the
    // port digits would wrongly accept it.
    EXPECT_FALSE(info.IsBackEndAddress("http://127.0.0.1:8321.evil/config/a.json"));

    std::ofstream(dir / "half.json") << R"({"apiURL":"http://127.0.0.1:8321/"})";
    Marrowick::GameInfo noToken;
    // Reading succeeds because the file is valid JSON; the missing token shows only in HasBackEnd.
    ASSERT_TRUE(Marrowick::BuildSettings::ReadFile(noToken, dir / "half.json"));
    EXPECT_FALSE(noToken.HasBackEnd()) << "without both keys the game plays offline";
    std::ofstream(dir / "bad.json") << "apiURL=http://x";
    Marrowick::GameInfo bad;
    EXPECT_FALSE(Marrowick::BuildSettings::ReadFile(bad, dir / "bad.json"));
    EXPECT_FALSE(bad.HasBackEnd());
}
