// The server executable's stored endpoints over HTTP, once on SQLite and once on
// PostgreSQL; on PostgreSQL two instances answer for each other; the storage
// options and their errors.
#include <gtest/gtest.h>

#include "PgCluster.h"
#include "ServerChild.h"
#include "StorageChoice.h"

using namespace servertest;
using nlohmann::json;

namespace {

// Runs its tests once per storage. The parameter picks the kind; storage then holds either the
// word sqlite or the libpq address, as ServerChild takes it.
class ServerStorage : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        storage = "sqlite";
        if (GetParam() == "postgres") {
            // Leaves SetUp before dir is set, which is why TearDown looks whether there is a
            // folder at all.
            if (!PgCluster::Shared().Available()) GTEST_SKIP() << "skipped: " << PgCluster::Shared().Why();
            storage = PgCluster::Shared().NewDatabase();
        }
        // The name of a parameterised test contains a slash, as in
        // StoredEndpointsKeepWhatTheyAcknowledge/sqlite, so this is a folder within a folder;
        // FreshDir creates both.
        dir = FreshDir(std::string("http-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }
    // What the server stored, read with the storage it ran on.
    std::unique_ptr<mwserver::Storage> Stored() const {
        mwserver::StorageOptions options;
        if (storage != "sqlite") options = {"postgres", storage, 1};
        // "a" / "data" has to match the data folder of the server the test starts in dir / "a".
        // Options left at their defaults open the SQLite database there.
        return mwserver::OpenStorage(options, dir / "a" / "data");
    }
    std::string storage;
    fs::path dir;
};

// Stores something through each of several endpoints, kills the server, and looks for all of it,
// first through a new process and then in the storage itself.
TEST_P(ServerStorage, StoredEndpointsKeepWhatTheyAcknowledge) {
    // Held by pointer, because the test replaces it with a second process and later ends it before
    // reading the storage.
    auto server = std::make_unique<ServerChild>(dir / "a", storage);
    ASSERT_GT(server->Port(), 0) << server->Log();
    const json device = {{"developerDeviceId", "device-1"},
                         {"bundleId", "com.quillfen.marrowick"},
                         {"platform", "Android"},
                         {"qfUid", ""}};
    // The id is created by the server and used as the owner of what follows. Should the request
    // fail, PostJson gives null and value() throws, which fails the test here.
    const std::string id = server->PostJson("/player/auth", device).value("qfUid", "");
    EXPECT_EQ(id.size(), 32u);

    // The apostrophe in the value must come through the SQL unharmed, and the time is too large
    // for 32 bits.
    const json batch = {{"bundleId", "b"},
                        {"qfUid", id},
                        {"platform", "Android"},
                        {"subMessages", {{{"eventName", "open"}, {"value", "it's"}, {"timeInMs", 1766500000000}}}}};
    EXPECT_EQ(server->PostJson("/tracking/events", batch), json({{"message", "ok"}}));
    // Sent as a text and not as a JSON object; the fetch after the restart expects the same text
    // back, character for character.
    const std::string record = R"({"hearts":3,"levelsUnlock":12})";
    EXPECT_EQ(server->PostJson("/player/data/save",
                               {{"qfUid", id}, {"facebookId", "fb1"}, {"bundleId", "b"}, {"data", record}}),
              json({{"message", "ok"}}));
    // One send to two recipients has to become two messages, which the checks after the restart
    // tell apart.
    EXPECT_EQ(server->PostJson("/player/messages/send", {{"bundleId", "b"},
                                                         {"fromFacebookId", "fb1"},
                                                         {"toFacebookId", "bob,carol"},
                                                         {"message", "1"},
                                                         {"messageType", "gift"},
                                                         {"text", "a heart"}}),
              json({{"message", "ok"}}));
    EXPECT_EQ(
        server->PostJson("/player/push/registration",
                         {{"token", "fcm-1"}, {"platform", "FCM"}, {"qfUid", id}, {"bundleId", "b"}, {"country", "FR"}}),
        json({{"message", "ok"}}));

    // kill -9 right after the acknowledgements: a new process finds all of it.
    EXPECT_EQ(server->Stop(SIGKILL), 128 + SIGKILL);
    // Same folder and same storage as before. The old object is replaced after the new process has
    // started, but Stop has already cleared its process id, so its destructor touches nothing.
    server = std::make_unique<ServerChild>(dir / "a", storage);
    ASSERT_GT(server->Port(), 0) << server->Log();
    // The same device has to get its earlier id back, which shows that the id was stored and not
    // made anew.
    EXPECT_EQ(server->PostJson("/player/auth", device)["qfUid"], id);
    // Asks with another qfUid and the same Facebook id: the save is found by the Facebook id, as
    // for a player on a second device.
    EXPECT_EQ(
        server->PostJson("/player/data/fetch", {{"qfUid", "q2"}, {"facebookId", "fb1"}, {"bundleId", "b"}})["data"],
        record);
    const json bob = server->PostJson("/player/messages",
                                      {{"bundleId", "b"}, {"facebookId", "bob"}, {"messageType", "gift"}});
    // Ends the test when the message is missing, as bob[0] is read next.
    ASSERT_EQ(bob.size(), 1u);
    EXPECT_EQ(server->PostJson("/player/messages/mark", {{"bundleId", "b"}, {"messageId", bob[0]["messageId"]}}),
              json({{"message", "ok"}}));
    // A marked message is no longer listed for bob, while carol's copy below is untouched by it.
    EXPECT_EQ(
        server->PostJson("/player/messages", {{"bundleId", "b"}, {"facebookId", "bob"}, {"messageType", "gift"}}).size(),
        0u);
    EXPECT_EQ(
        server->PostJson("/player/messages", {{"bundleId", "b"}, {"facebookId", "carol"}, {"messageType", "gift"}}).size(),
        1u);
    // Uses Post, since PostJson would give null for a 404 and for any other failure alike.
    EXPECT_EQ(server->Post("/player/messages/mark", R"({"bundleId":"b","messageId":"nope"})")->status, 404);
    // The server has to be gone before the test opens its storage directly.
    server.reset();

    const std::unique_ptr<mwserver::Storage> stored = Stored();
    const std::vector<std::string> events = stored->TrackingBodies("events");
    ASSERT_EQ(events.size(), 1u);
    // Compared as parsed JSON, so the order of the keys and the spacing do not matter. A single
    // body also shows that the restart did not store the batch twice.
    EXPECT_EQ(json::parse(events[0]), batch);
    ASSERT_TRUE(stored->PushOf("b", id));
    EXPECT_EQ(stored->PushOf("b", id)->token, "fcm-1");
}

// The parameter itself becomes the end of the test's name, so a new value may have letters, digits
// and underscores but no other characters.
INSTANTIATE_TEST_SUITE_P(BothStorages, ServerStorage, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

// Two instances over one database: whichever answers, the player sees the same state.
TEST(ServerOnPostgres, TwoInstancesAnswerForEachOther) {
    if (!PgCluster::Shared().Available()) GTEST_SKIP() << "skipped: " << PgCluster::Shared().Why();
    const std::string url = PgCluster::Shared().NewDatabase();
    const fs::path dir = FreshDir("two-instances");
    // Each instance has a folder of its own, so the database is all they share.
    ServerChild a(dir / "a", url), b(dir / "b", url);
    ASSERT_GT(a.Port(), 0) << a.Log();
    ASSERT_GT(b.Port(), 0) << b.Log();

    const json device = {{"developerDeviceId", "device-9"}, {"bundleId", "b"}};
    const std::string id = a.PostJson("/player/auth", device).value("qfUid", "");
    EXPECT_EQ(b.PostJson("/player/auth", device)["qfUid"], id);
    for (int i = 0; i < 6; ++i) {
        // Even rounds write through b and read through a, odd rounds the other way round, three of
        // each. The data changes every round, so a reader that answered from an old copy fails: in
        // round 3 it would still give {"round":2}.
        const ServerChild& writer = i % 2 ? a : b;
        const ServerChild& reader = i % 2 ? b : a;
        const std::string data = "{\"round\":" + std::to_string(i) + "}";
        ASSERT_EQ(writer.PostJson("/player/data/save", {{"qfUid", id}, {"bundleId", "b"}, {"data", data}}),
                  json({{"message", "ok"}}));
        EXPECT_EQ(reader.PostJson("/player/data/fetch", {{"qfUid", id}, {"bundleId", "b"}})["data"], data) << i;
    }
    // The message goes in through a, is listed and marked through b, and the mark is looked for
    // through a again.
    a.PostJson(
        "/player/messages/send",
        {{"bundleId", "b"}, {"fromFacebookId", "x"}, {"toFacebookId", "y"}, {"messageType", "gift"}, {"message", "1"}});
    const json inbox = b.PostJson("/player/messages", {{"bundleId", "b"}, {"facebookId", "y"}, {"messageType", "gift"}});
    ASSERT_EQ(inbox.size(), 1u);
    EXPECT_EQ(b.PostJson("/player/messages/mark", {{"bundleId", "b"}, {"messageId", inbox[0]["messageId"]}}),
              json({{"message", "ok"}}));
    EXPECT_EQ(a.PostJson("/player/messages", {{"bundleId", "b"}, {"facebookId", "y"}, {"messageType", "gift"}}).size(),
              0u);
    fs::remove_all(dir);
}

// A text PostgreSQL cannot hold (a NUL character) is refused whole with 400; the instance goes on.
TEST(ServerOnPostgres, TextWithANulIsRefusedWhole) {
    if (!PgCluster::Shared().Available()) GTEST_SKIP() << "skipped: " << PgCluster::Shared().Why();
    const fs::path dir = FreshDir("nul");
    ServerChild server(dir, PgCluster::Shared().NewDatabase());
    ASSERT_GT(server.Port(), 0) << server.Log();
    // The raw string keeps the escape as it is written, so the body is valid JSON and the NUL
    // appears when the server parses it.
    const auto refused = server.Post(
        "/player/messages/send",
        R"({"bundleId":"b","fromFacebookId":"a\u0000b","toFacebookId":"c","messageType":"gift"})");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400) << refused->body;
    // Nothing of the refused message may have reached the recipient's list.
    EXPECT_EQ(
        server.PostJson("/player/messages", {{"bundleId", "b"}, {"facebookId", "c"}, {"messageType", "gift"}}).size(),
        0u);
    // A plain save afterwards shows that the failed statement did not leave the instance unable to
    // use its database.
    EXPECT_EQ(server.PostJson("/player/data/save", {{"qfUid", "q"}, {"bundleId", "b"}, {"data", "{}"}}),
              json({{"message", "ok"}}));
    fs::remove_all(dir);
}

// The storage options: mistakes stop the server with a reason, before it listens.
TEST(ServerOnPostgres, StorageOptionMistakes) {
    const fs::path dir = FreshDir("options");
    std::ofstream(dir / "token") << "t\n";
    const std::string base = std::string(MW_SERVER_BIN) + " --port 0 --data " + (dir / "data").string() +
                             " --token-file " + (dir / "token").string();
    // Holds the options added to the base command, the expected exit status, and a part of the
    // text expected on stderr.
    struct Case {
        std::string args;
        int status;
        std::string says;
    };
    // Status 2 stands for options that are wrong in themselves, 1 for options that are well formed
    // but lead to no database. For that one libpq takes the host, a path, as a socket folder, and
    // nothing listens there; the timeout keeps an attempt short. The refused public addresses have
    // a wrong scheme, no slash at the end, a path, or no host.
    const std::vector<Case> cases = {
        {"--storage mysql", 2, "--storage takes sqlite or postgres"},
        {"--storage postgres", 2, "needs --pg-url or MARROWICK_PG_URL"},
        {"--pg-url host=/tmp", 2, "--pg-url goes with --storage postgres"},
        {"--storage postgres --pg-url 'host=" + dir.string() + " port=1 connect_timeout=2'", 1,
         "cannot connect to PostgreSQL"},
        {"--pg-pool 0", 2, "--pg-pool takes a whole number"},
        {"--public-url ftp://x/", 2, "--public-url takes"},
        {"--public-url https://x", 2, "--public-url takes"},
        {"--public-url https://x/base/", 2, "--public-url takes"},
        {"--public-url https:///", 2, "--public-url takes"},
    };
    for (const Case& c : cases) {
        // Drops MARROWICK_PG_URL from the environment, or a developer's own setting would supply
        // the address whose absence the second case expects. The shell also keeps the quoted libpq
        // address together as one argument.
        const std::string command = "env -u MARROWICK_PG_URL " + base + " " + c.args + " > /dev/null 2> " +
                                    (dir / "err").string();
        // Waits for the server to exit, so a case has to be one that makes it stop by itself.
        const int status = std::system(command.c_str());
        // A server ended by a signal counts as -1 and matches no case.
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.status) << c.args;
        EXPECT_NE(ReadAll(dir / "err").find(c.says), std::string::npos) << c.args << ": " << ReadAll(dir / "err");
    }
    fs::remove_all(dir);
}

// Behind a load balancer: the answers name its address, the proxy takes it for its own, and the
// listening line still says where the instance is.
TEST(ServerBehindABalancer, AnswersAndProxyUseThePublicAddress) {
    const fs::path dir = FreshDir("public-url");
    // Laid out under dir / "data", which ServerChild passes to the server as its data folder,
    // before the process starts.
    fs::create_directories(dir / "data/bundles/episode4/3");
    std::ofstream(dir / "data/GameConfig.json") << R"({"cfgId":"c1","MaxHearts":5,"LevelsInfo":[{"ItemName":"apple"}]})";
    std::ofstream(dir / "data/bundles/episode4/3/episode4.level") << "level bytes";
    std::ofstream(dir / "data/bundles/episode4/3/episode4.scene") << "scene bytes";
    // An address in a reserved example domain: the test asks on the loopback port instead, so the
    // name is not looked up by its own client.
    const std::string pub = "https://play.example.com:8443/";
    ServerChild server(dir, "sqlite", {"--public-url", pub});
    ASSERT_GT(server.Port(), 0) << server.Log();

    const std::string address = server.PostJson("/rc/config", json::object()).value("message", "");
    ASSERT_TRUE(address.starts_with(pub + "config/")) << address;
    httplib::Client client("127.0.0.1", server.Port());
    const httplib::Headers token = {{"Quillfen-Token", kPgToken}};
    const auto config = client.Get("/" + address.substr(pub.size()), token);
    ASSERT_TRUE(config);
    ASSERT_EQ(config->status, 200);
    // The data folder has one bundle, so it is the first in the list. Its link has to start with
    // the public address, not with the loopback one.
    const std::string level = json::parse(config->body)["bundleConfig"]["bundleInfos"][0]["levelURL"];
    EXPECT_EQ(level, pub + "bundles/episode4/3/episode4.level");

    struct Case {
        std::string link;
        int status;
    };
    // The proxy takes links by the public address and by the one the instance listens on. It
    // answers 400 to a link that leads back to the proxy, to the right host with another port, and
    // to another host with the right port.
    for (const Case& c : std::vector<Case>{
             {level, 200},
             {"http://127.0.0.1:" + std::to_string(server.Port()) + "/bundles/episode4/3/episode4.level", 200},
             {"https://play.example.com:8443/game/proxy?link=x", 400},
             {"https://play.example.com:9999/bundles/episode4/3/episode4.level", 400},
             {"https://other.example.com:8443/bundles/episode4/3/episode4.level", 400}}) {
        // The link is encoded because it may contain ? and = itself, as the third one does;
        // unencoded it could be taken apart as part of the outer query.
        const auto r = client.Get("/game/proxy?link=" + httplib::detail::encode_query_param(c.link), token);
        ASSERT_TRUE(r) << c.link;
        EXPECT_EQ(r->status, c.status) << c.link;
        if (c.status == 200) {
            // The file's own content shows that the link was followed to the bundle; a status of
            // 200 alone would not.
            EXPECT_EQ(r->body, "level bytes");
        }
    }
    fs::remove_all(dir);
}

}  // namespace
