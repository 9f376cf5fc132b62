// Per-device quotas: the request rate and the stored bytes of one device (or one
// sender), 429 beyond them; old tracking batches rolled off after the retention time.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include "TestServer.h"

using namespace servertest;
using nlohmann::json;

namespace {

// Builds a tracking body whose size the caller steers: the JSON around the value is roughly 110
// bytes, so 1000 value bytes make a batch of about 1110. The quota sums below rest on that figure.
json Batch(const std::string& qfUid, size_t valueBytes) {
    return {{"bundleId", "b"},
            {"qfUid", qfUid},
            {"platform", "Android"},
            {"subMessages", {{{"eventName", "open"}, {"value", std::string(valueBytes, 'v')}, {"timeInMs", 1}}}}};
}

// Keeps one data folder per test and lets the test start servers over it. SetUp starts none,
// because each test needs its own limits and one test restarts over the same folder.
class ServerQuota : public ::testing::Test {
protected:
    void SetUp() override { dir = FreshDir(::testing::UnitTest::GetInstance()->current_test_info()->name()); }
    // The server goes first, since its storage has the database in this folder open.
    void TearDown() override {
        server.reset();
        fs::remove_all(dir);
    }
    // The tests pass 0 for a limit they do not exercise, and requests are then not held back by
    // it.
    void Start(long perMinute, int64_t bytes, int64_t retentionSeconds) {
        // Destroys the old server before the new one is built. The assignment below would
        // construct the second one first, and two servers would have the same folder open for a
        // while.
        server.reset();
        mwserver::BackEndOptions options;
        options.quota = {perMinute, bytes, retentionSeconds};
        server = std::make_unique<TestServer>(dir, options);
    }
    // Gives -1 when no HTTP answer came at all, so a broken connection cannot pass for an expected
    // status.
    int Status(const std::string& path, const json& body) const {
        const httplib::Result r = server->Post(path, body.dump());
        return r ? r->status : -1;
    }
    fs::path dir;
    std::unique_ptr<TestServer> server;
};

// Three requests a minute, with no limit on bytes. The whole allowance is there at the start, so
// three requests in a row pass and the fourth is refused.
TEST_F(ServerQuota, RequestRatePerDevice) {
    Start(3, 0, 0);
    struct Case {
        const char* path;
        json first, other;  // two requesters
    };
    // The rows name the requester by different fields (qfUid, userId, facebookId,
    // developerDeviceId). The ids differ from row to row too, or one row would spend the allowance
    // of the next.
    const Case cases[] = {
        {"/rc/config", {{"qfUid", "dev-a"}}, {{"qfUid", "dev-b"}}},
        {"/tracking/impression", {{"userId", "dev-c"}}, {{"userId", "dev-d"}}},
        {"/player/messages", {{"facebookId", "fb-a"}}, {{"facebookId", "fb-b"}}},
        {"/player/auth", {{"developerDeviceId", "hw-a"}}, {{"developerDeviceId", "hw-b"}}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Status(c.path, c.first), 200) << c.path << " " << i;
        // Posted directly and not through Status(), because the body and a header of the refusal
        // are checked as well.
        const httplib::Result refused = server->Post(c.path, c.first.dump());
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 429) << c.path;
        EXPECT_EQ(json::parse(refused->body), json({{"message", "too many requests"}}));
        // A missing header reads as an empty text, which atoi turns into 0, so this fails for an
        // absent Retry-After as well as for a zero one.
        EXPECT_GE(std::atoi(refused->get_header_value("Retry-After").c_str()), 1);
        EXPECT_EQ(Status(c.path, c.other), 200) << c.path << ": another device is not held back";
    }
    // The same device on another path shares its allowance; the test hooks are never limited.
    EXPECT_EQ(Status("/rc/build", {{"qfUid", "dev-a"}}), 429);
    // Five requests are more than the allowance of three, and dev-a has already used up its own.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Status("/test/hooks", {{"qfUid", "dev-a"}}), 200);
    // The allowance comes back with time: 3 a minute is one each 20 s, so it is not back yet.
    EXPECT_EQ(Status("/rc/config", {{"qfUid", "dev-a"}}), 429);
}

TEST_F(ServerQuota, RequestRateRefillsOverTime) {
    Start(600, 0, 0);  // one each 100 ms
    int passed = 0;
    // 600 requests pass on the full allowance, plus one for each 100 ms the loop takes. A loop of
    // 2 s lets about 620 through; it would have to last about 10 s before all 700 passed.
    for (int i = 0; i < 700; ++i) passed += Status("/rc/build", {{"qfUid", "busy"}}) == 200 ? 1 : 0;
    EXPECT_GE(passed, 600);
    EXPECT_LT(passed, 700) << "the burst is one minute's allowance";
    EXPECT_EQ(Status("/rc/build", {{"qfUid", "busy"}}), 429);
    // 250 ms brings back two requests at one each 100 ms, which leaves a margin for the single one
    // sent next.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_EQ(Status("/rc/build", {{"qfUid", "busy"}}), 200);
}

TEST_F(ServerQuota, StoredBytesPerDeviceAndSender) {
    Start(0, 4000, 0);
    // Tracking: about 1100 bytes a batch, three fit, the fourth does not, and nothing of it is kept.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Status("/tracking/events", Batch("heavy", 1000)), 200) << i;
    // The fourth batch goes to another tracking path, which shows that the kinds share one count:
    // 3 x 1110 is about 3330, and a further 1110 makes 4440, over the 4000.
    const httplib::Result full = server->Post("/tracking/xpromo", Batch("heavy", 1000).dump());
    ASSERT_TRUE(full);
    EXPECT_EQ(full->status, 429);
    EXPECT_EQ(json::parse(full->body), json({{"message", "storage quota exceeded"}}));
    // Read from the storage itself, since the status alone would not show whether the refused
    // batch left a row behind.
    EXPECT_EQ(server->Storage().TrackingBodies("events").size(), 3u);
    EXPECT_TRUE(server->Storage().TrackingBodies("xpromo").empty());
    EXPECT_EQ(Status("/tracking/events", Batch("light", 1000)), 200) << "another device has its own bytes";

    // Saves: a save replaces the last one, so storing the same size again and again fits.
    const json save = {{"qfUid", "saver"}, {"bundleId", "b"}, {"data", json({{"blob", std::string(1500, 's')}}).dump()}};
    // The data text is 1511 bytes. Five of them added up would be 7555 and run into the quota, so
    // the replaced save has to be taken off the count.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Status("/player/data/save", save), 200) << i;
    json bigger = save;
    // 4111 bytes are over the quota on their own, even with the bytes of the replaced save given
    // back.
    bigger["data"] = json({{"blob", std::string(4100, 's')}}).dump();
    EXPECT_EQ(Status("/player/data/save", bigger), 429);
    EXPECT_EQ(
        json::parse(server->PostJson("/player/data/fetch", save)["data"].get<std::string>())["blob"].get<std::string>().size(),
        1500u)
        << "the refused save leaves the last one";
    // The save and the tracking of one device count together.
    EXPECT_EQ(Status("/tracking/events", Batch("saver", 2000)), 200);
    // 1511 bytes of save and about 2110 of tracking make some 3620, which still fits; another 1110
    // would reach about 4730.
    EXPECT_EQ(Status("/tracking/events", Batch("saver", 1000)), 429);

    // Messages count for their sender, once per recipient.
    const json send = {{"bundleId", "b"},
                       {"fromFacebookId", "sender"},
                       {"toFacebookId", "r1,r2,r3"},
                       {"message", "1"},
                       {"text", std::string(1000, 't')}};
    // Each recipient's copy counts 1001 bytes, message and text together, so one send takes 3003
    // and a second would reach 6006. Counted once per send, both would fit.
    EXPECT_EQ(Status("/player/messages/send", send), 200);
    EXPECT_EQ(Status("/player/messages/send", send), 429);

    // Counted from what is stored: a restart over the same folder keeps the counts.
    Start(0, 4000, 0);
    // heavy still has its three batches on the count, while light has one and fits a second, so
    // the refusal comes from the kept counts and not from the restart.
    EXPECT_EQ(Status("/tracking/events", Batch("heavy", 1000)), 429);
    EXPECT_EQ(Status("/tracking/events", Batch("light", 1000)), 200);
}

TEST_F(ServerQuota, OldTrackingIsRolledOffAndItsBytesFreed) {
    // 2500 bytes have room for two records of about 1000 bytes, and anything older than one second
    // may go.
    Start(0, 2500, 1);
    EXPECT_EQ(Status("/tracking/events", Batch("old", 1000)), 200);
    // The impression names its device by userId and the batch by qfUid, yet both count for the
    // same owner: about 1110 and 1030 bytes, so a third record would pass 2500.
    EXPECT_EQ(Status("/tracking/impression", {{"userId", "old"}, {"adUnitId", std::string(1000, 'u')}}), 200);
    EXPECT_EQ(Status("/tracking/events", Batch("old", 1000)), 429) << "2 of 2.5 KB used";
    // Longer than the retention time of one second, with some margin.
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));
    // Sent by another device, so that what is left of the old one can be checked apart from it.
    EXPECT_EQ(Status("/tracking/events", Batch("new", 10)), 200);
    const std::vector<std::string> events = server->Storage().TrackingBodies("events");
    ASSERT_EQ(events.size(), 1u) << "the batch older than the retention time is gone";
    EXPECT_EQ(json::parse(events[0])["qfUid"], "new");
    EXPECT_TRUE(server->Storage().TrackingBodies("impression").empty());
    // The count has to go down together with the removed rows; otherwise the device would stay
    // refused with nothing stored.
    EXPECT_EQ(server->Storage().StoredBytes(mwserver::OwnerOfDevice("old")), 0);
    EXPECT_EQ(Status("/tracking/events", Batch("old", 1000)), 200) << "its bytes are free again";
}

// Works on the storage class alone, without a server: it fills a database, drops its table of
// counts and expects the next opening to work them out again from the rows.
TEST(ServerQuotaStorage, AFolderFromBeforeTheCountsIsCountedWhenOpened) {
    const fs::path dir = FreshDir("usage-upgrade");
    const std::string db = (dir / "marrowick.db").string();
    {
        // The inner scope closes this storage before the database is opened by hand below.
        mwserver::SqliteStorage storage(db);
        storage.AddTracking("events", "dev", std::string(700, 'e'));
        storage.AddTracking("xpromo", "dev", std::string(300, 'x'));
        storage.StoreSave({"b", "", "dev"}, std::string(50, 's'));
        // This save also names dev but carries fb1, and it counts for fb1. The device has 700 +
        // 300 + 50 = 1050 bytes; fb1 has 40 for the save and 2 + 8 for the message it sent, 50 in
        // all.
        storage.StoreSave({"b", "fb1", "dev"}, std::string(40, 'f'));
        mwserver::MessageRecord m;
        m.messageId = "m1";
        m.bundleId = "b";
        m.fromFacebookId = "fb1";
        m.toFacebookId = "fb2";
        m.message = "12";
        m.text = std::string(8, 't');
        m.messageState = "unread";
        storage.AddMessage(m);
        EXPECT_EQ(storage.StoredBytes(mwserver::OwnerOfDevice("dev")), 1050);
        EXPECT_EQ(storage.StoredBytes(mwserver::OwnerOfFacebookId("fb1")), 50);
    }
    // The counts as a folder written before them has none.
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
    // Takes away the counts and leaves the tracking, saves and messages, so the sums expected
    // after reopening can come from nowhere but those rows.
    ASSERT_EQ(sqlite3_exec(handle, "DROP TABLE usage", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(handle);
    mwserver::SqliteStorage reopened(db);
    EXPECT_EQ(reopened.StoredBytes(mwserver::OwnerOfDevice("dev")), 1050);
    EXPECT_EQ(reopened.StoredBytes(mwserver::OwnerOfFacebookId("fb1")), 50);
    // An owner with nothing stored reads as 0 and not as an error.
    EXPECT_EQ(reopened.StoredBytes(mwserver::OwnerOfDevice("nobody")), 0);
    fs::remove_all(dir);
}

}  // namespace
