// The storage interface's promises, the same cases against SQLite and PostgreSQL:
// device ids, tracking batches, saves, messages, push registrations, values that
// look like SQL, many threads at once, and a second instance over the same store.
#include <gtest/gtest.h>

#include <limits>

#include <numeric>
#include <regex>
#include <set>
#include <thread>

#include "JsonRecord.h"
#include "PgCluster.h"
#include "PgStorage.h"
#include "StorageChoice.h"
#include "ServerChild.h"

using namespace servertest;
using mwserver::Storage;

namespace {

// Runs one set of parameterised cases against the backend named by the test parameter, then a
// second set that needs PostgreSQL itself. StorageContract prepares options and a folder in SetUp
// and opens the instance under test from them; its Open() builds a further instance from the same
// two members, which is how cases check that data reached the store and does not just live in one
// object. PgOnly holds a database address, and its cases construct PgStorage directly to choose
// pool sizes and connection options. Both fixtures skip when the cluster is unavailable, so the
// SQLite cases run without a PostgreSQL server.
class StorageContract : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // Only the postgres parameter changes the options; the sqlite runs use StorageOptions as
        // default-constructed.
        if (GetParam() == "postgres") {
            PgCluster& cluster = PgCluster::Shared();
            if (!cluster.Available()) GTEST_SKIP() << "skipped: " << cluster.Why();
            options.kind = "postgres";
            options.pgUrl = cluster.NewDatabase();
            options.pgPool = 4;
        }
        // For a parameterised test name() includes the parameter, as in DeviceIds/sqlite, so the
        // two backends ask for differently named folders.
        dir = FreshDir(std::string("contract-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        storage = Open();
    }
    void TearDown() override {
        // The instance goes first, so the store is closed before its folder is deleted. TearDown
        // also runs after a skip in SetUp, when storage is null and dir is still empty; hence the
        // check below.
        storage.reset();
        if (!dir.empty()) fs::remove_all(dir);
    }
    // Another instance over the same store (a restart, or a second server process).
    std::unique_ptr<Storage> Open() const { return mwserver::OpenStorage(options, dir); }

    mwserver::StorageOptions options;
    fs::path dir;
    std::unique_ptr<Storage> storage;
};

// Builds a record in which only app, device id and known id vary. The record starts with qfUid
// although it is the last parameter here; left empty, it means the caller brings no id.
mwserver::DeviceRecord Device(std::string deviceId, std::string bundle = "com.quillfen.marrowick",
                              std::string qfUid = "") {
    return {std::move(qfUid), std::move(deviceId), std::move(bundle), "ad", "Android", "FR", "Pixel", "14"};
}

// The sender, the "1" and the text are fixed, and the byte counts further down depend on them:
// changing either string changes what "fb:alice" is charged.
mwserver::MessageRecord Message(std::string id, std::string to, std::string type, int64_t expiredAt,
                                std::string bundle = "b") {
    return {std::move(id),   std::move(bundle), "alice",  std::move(to), "1",
            std::move(type), "a heart",         "unread", expiredAt};
}

TEST_P(StorageContract, DeviceIds) {
    const std::string id = storage->IdentifyDevice(Device("device-1"));
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << id;
    EXPECT_EQ(storage->IdentifyDevice(Device("device-1")), id) << "same device and app";
    // device-2 is new here and brings an id already issued to device-1, so the id it brings must
    // win over a lookup by device.
    EXPECT_EQ(storage->IdentifyDevice(Device("device-2", "com.quillfen.marrowick", id)), id) << "a known id is kept";
    EXPECT_EQ(storage->IdentifyDevice(Device("device-1", "com.quillfen.marrowick", "ffffffffffffffffffffffffffffffff")), id)
        << "an unknown id falls back to the device's";
    // Presenting device-1's id above did not tie device-2 to it: asked again without an id,
    // device-2 gets one of its own.
    const std::string other = storage->IdentifyDevice(Device("device-2"));
    EXPECT_NE(other, id);
    EXPECT_NE(storage->IdentifyDevice(Device("device-1", "com.quillfen.other")), id) << "ids are per app";
    EXPECT_NE(storage->IdentifyDevice(Device("")), storage->IdentifyDevice(Device("")))
        << "no device id: a new id each time";

    // Open() runs before the assignment destroys the old instance, so for a moment two instances
    // share the store.
    storage = Open();
    EXPECT_EQ(storage->IdentifyDevice(Device("device-1")), id) << "kept across a restart";
    EXPECT_EQ(storage->IdentifyDevice(Device("device-2")), other);
}

TEST_P(StorageContract, TrackingKeepsEveryBatchInOrderPerKind) {
    // Bodies are opaque bytes that must come back unchanged: a quote, UTF-8 text, an SQL fragment
    // and 200000 characters that are not even JSON.
    const std::vector<std::string> bodies = {R"({"n":1})", R"({"n":"it's"})",
                                             "{\"n\":\"\xc3\xa9t\xc3\xa9 \xe2\x9c\x93\"}",
                                             R"({"n":"'); DROP TABLE tracking; --"})", std::string(200000, 'x')};
    for (const std::string& b : bodies) storage->AddTracking("events", "q1", b);
    storage->AddTracking("xpromo", "q1", R"({"x":1})");
    storage->AddTracking("impression", "", R"({"i":1})");
    EXPECT_EQ(storage->TrackingBodies("events"), bodies);
    // The first instance is still open here, so its write must already be visible to others and
    // not wait for it to close.
    EXPECT_EQ(Open()->TrackingBodies("xpromo"), std::vector<std::string>{R"({"x":1})"});
    EXPECT_EQ(storage->TrackingBodies("impression").size(), 1u);
    EXPECT_TRUE(storage->TrackingBodies("other").empty());
}

TEST_P(StorageContract, TrackingEventsAreKeptOncePerKeyAndRollOffWithTheirBatches) {
    // b differs from a only in the third field and c only in the first, so each accepted insert
    // below shows that this field takes part in the key.
    const mwserver::TrackingEventKey a{"q1", "s1", 1000, "open"}, b{"q1", "s1", 1001, "open"},
        c{"q2", "s1", 1000, "open"};
    EXPECT_TRUE(storage->AddTrackingEvent("events", a, R"({"n":1})"));
    EXPECT_FALSE(storage->AddTrackingEvent("events", a, R"({"n":1})")) << "the same event again is a copy";
    EXPECT_TRUE(storage->AddTrackingEvent("events", b, R"({"n":2})"));
    EXPECT_TRUE(storage->AddTrackingEvent("events", c, R"({"n":3})")) << "another device's event";
    EXPECT_TRUE(storage->AddTrackingEvent("xpromo", a, R"({"n":4})")) << "another kind";
    // An empty second argument selects every device, while "q2" below narrows the result to one. c
    // carries 1000 and still comes after b with 1001, so the list is not sorted by that number.
    EXPECT_EQ(Open()->TrackingEvents("events", ""), (std::vector<std::string>{R"({"n":1})", R"({"n":2})", R"({"n":3})"}));
    EXPECT_EQ(storage->TrackingEvents("events", "q2"), std::vector<std::string>{R"({"n":3})"});
    // The largest possible cutoff lies after every stored row, so this empties the store. The
    // memory of seen keys must go with the rows, or the last insert would be refused as a copy.
    storage->RollOff(std::numeric_limits<int64_t>::max());
    EXPECT_TRUE(storage->TrackingEvents("events", "").empty());
    EXPECT_TRUE(storage->AddTrackingEvent("events", a, R"({"n":1})")) << "rolled off: taken again";
}

TEST_P(StorageContract, SavesPerAppAndOwner) {
    // The fields are app, Facebook id and QFUID. With a Facebook id present the third field is
    // ignored; with it empty, the third field identifies the owner.
    const mwserver::SaveOwner byFacebook{"b", "fb1", "q1"}, byQfUid{"b", "", "q1"}, otherApp{"other", "fb1", "q1"};
    EXPECT_FALSE(storage->LoadSave(byFacebook));
    storage->StoreSave(byFacebook, R"({"hearts":3})");
    EXPECT_EQ(storage->LoadSave({"b", "fb1", "another-device"}), R"({"hearts":3})") << "the Facebook id decides";
    EXPECT_FALSE(storage->LoadSave(byQfUid));
    EXPECT_FALSE(storage->LoadSave(otherApp));
    // A QFUID equal to someone's Facebook id is still another owner.
    EXPECT_FALSE(storage->LoadSave({"b", "", "fb1"}));

    // LoadSave must tell "no save" from "a save of zero length": the first is an empty optional,
    // the second an optional holding "".
    storage->StoreSave(byQfUid, "");
    EXPECT_EQ(storage->LoadSave(byQfUid), "") << "an empty save is a save";
    const std::string big = "{\"s\":\"" + std::string(600000, 'z') + "\"}";
    storage->StoreSave(byFacebook, big);
    EXPECT_EQ(Open()->LoadSave(byFacebook), big) << "replaced, seen by another instance";
    EXPECT_EQ(storage->LoadSave(byQfUid), "");
}

TEST_P(StorageContract, UnreadMessagesFilterOrderAndMarkRead) {
    // The cases pass the time in, so expiry is judged against this value and not against the
    // clock.
    const int64_t now = 1'800'000'000'000;
    // Pasted into a query unescaped, this name would turn the receiver condition into one that is
    // true for every row. It must match only the message addressed to exactly this string.
    const std::string sly = "carol' OR '1'='1";
    storage->AddMessage(Message("m1", "bob", "gift", now + 1000));
    storage->AddMessage(Message("m2", "bob", "gift", now + 1000));
    storage->AddMessage(Message("m3", "bob", "invite", now + 1000));
    storage->AddMessage(Message("m4", "bob", "gift", now));  // expires at now: gone
    storage->AddMessage(Message("m5", "bob", "gift", now + 1000, "other-app"));
    storage->AddMessage(Message("m6", sly, "gift", now + 1000));

    // Of the six messages, m3 fails on type, m4 on expiry, m5 on app and m6 on receiver, which
    // leaves m1 and m2. These two expire at the same moment, so expiry cannot be what orders them.
    const std::vector<mwserver::MessageRecord> bob = storage->UnreadMessages("b", "bob", "gift", now);
    ASSERT_EQ(bob.size(), 2u);
    EXPECT_EQ(bob[0].messageId, "m1") << "oldest first";
    EXPECT_EQ(bob[1].messageId, "m2");
    EXPECT_EQ(bob[0].fromFacebookId, "alice");
    EXPECT_EQ(bob[0].text, "a heart");
    EXPECT_EQ(bob[0].messageState, "unread");
    EXPECT_EQ(bob[0].expiredAt, now + 1000);
    EXPECT_EQ(storage->UnreadMessages("b", sly, "gift", now).size(), 1u);
    EXPECT_TRUE(storage->UnreadMessages("b", "carol", "gift", now).empty());

    using mwserver::MarkResult;
    EXPECT_EQ(storage->MarkRead("b", "m1"), MarkResult::Marked);
    EXPECT_EQ(storage->MarkRead("b", "m1"), MarkResult::AlreadyRead) << "marking again finds it and changes nothing";
    // m5 exists, but under other-app. Looking it up through app b must give the same answer as an
    // id that was never stored.
    EXPECT_EQ(storage->MarkRead("b", "m5"), MarkResult::Unknown) << "another app's message";
    EXPECT_EQ(storage->MarkRead("b", "nope"), MarkResult::Unknown);
    const std::vector<mwserver::MessageRecord> left = Open()->UnreadMessages("b", "bob", "gift", now);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].messageId, "m2");
}

TEST_P(StorageContract, PushRegistrationIsReplaced) {
    EXPECT_FALSE(storage->PushOf("b", "q"));
    // A registration is keyed by app and QFUID: the second call replaces token and country of the
    // first, while the third, for another app, stands beside it.
    storage->RegisterPush({"fcm-1", "FCM", "q", "b", "FR"});
    storage->RegisterPush({"fcm-2", "FCM", "q", "b", "DE"});
    storage->RegisterPush({"apns-1", "APNS", "q", "other", "FR"});
    const std::optional<mwserver::PushRecord> push = Open()->PushOf("b", "q");
    ASSERT_TRUE(push);
    EXPECT_EQ(push->token, "fcm-2");
    EXPECT_EQ(push->country, "DE");
    EXPECT_EQ(push->platform, "FCM");
    EXPECT_EQ(push->qfUid, "q");
    EXPECT_EQ(push->bundleId, "b");
    EXPECT_EQ(storage->PushOf("other", "q")->token, "apns-1");
}

// Many threads at once on one instance: every write is kept, one id per new device.
TEST_P(StorageContract, ManyThreadsAtOnce) {
    // Twelve threads share one instance, and under PostgreSQL the pool has four connections, so
    // threads also have to take turns for them.
    constexpr int kThreads = 12, kRounds = 25;
    // Sized before the threads start, so each writes its own element and the vector needs no lock.
    std::vector<std::string> deviceIds(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // All threads race to register the same new device. Those that lose must return the
            // winner's id, which is why the set below has to shrink to one entry.
            deviceIds[t] = storage->IdentifyDevice(Device("shared-device"));
            for (int i = 0; i < kRounds; ++i) {
                const std::string n = std::to_string(t) + "-" + std::to_string(i);
                storage->StoreSave({"b", "", "player-" + n}, "{\"n\":\"" + n + "\"}");
                storage->AddTracking("events", "q", n);
                if (storage->LoadSave({"b", "", "player-" + n}) != "{\"n\":\"" + n + "\"}") ADD_FAILURE() << n;
            }
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(std::set<std::string>(deviceIds.begin(), deviceIds.end()).size(), 1u);
    EXPECT_EQ(storage->TrackingBodies("events").size(), static_cast<size_t>(kThreads * kRounds));
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(storage->LoadSave({"b", "", "player-" + std::to_string(t) + "-" + std::to_string(kRounds - 1)}),
                  "{\"n\":\"" + std::to_string(t) + "-" + std::to_string(kRounds - 1) + "\"}");
}

// The generator turns the parameter into the test's suffix. GoogleTest accepts only letters,
// digits and underscores there, so a new backend name must keep to them.
INSTANTIATE_TEST_SUITE_P(BothStorages, StorageContract, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

// PostgreSQL only: several instances over one database, a bounded pool that
// survives broken connections, clear errors.
class PgOnly : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PgCluster::Shared().Available()) GTEST_SKIP() << "skipped: " << PgCluster::Shared().Why();
        url = PgCluster::Shared().NewDatabase();
    }
    std::string url;
};

TEST_F(PgOnly, InstancesStartingTogetherAgreeOnOneIdPerDevice) {
    // Four instances made at once (each makes the schema), each asking for the same new devices.
    constexpr int kInstances = 4, kDevices = 40;
    std::vector<std::unique_ptr<mwserver::PgStorage>> instances(kInstances);
    std::vector<std::vector<std::string>> ids(kInstances, std::vector<std::string>(kDevices));
    std::vector<std::thread> threads;
    for (int i = 0; i < kInstances; ++i)
        threads.emplace_back([&, i] {
            // Constructed inside the thread so that schema creation itself runs concurrently,
            // against a database that starts without the tables.
            instances[i] = std::make_unique<mwserver::PgStorage>(url, 2);
            for (int d = 0; d < kDevices; ++d)
                ids[i][d] = instances[i]->IdentifyDevice(Device("dev-" + std::to_string(d)));
        });
    for (std::thread& t : threads) t.join();
    for (int d = 0; d < kDevices; ++d)
        for (int i = 1; i < kInstances; ++i) EXPECT_EQ(ids[i][d], ids[0][d]) << "device " << d << " instance " << i;
}

TEST_F(PgOnly, PoolStaysWithinItsSizeAndRecoversFromDroppedConnections) {
    // Ten threads against three connections force callers to wait. Each thread writes its own
    // owner twenty times, so every save ends as "19", the value read after the connections are
    // dropped.
    mwserver::PgStorage storage(url, 3);
    std::vector<std::thread> threads;
    for (int t = 0; t < 10; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i) storage.StoreSave({"b", "", "p" + std::to_string(t)}, std::to_string(i));
        });
    for (std::thread& t : threads) t.join();
    EXPECT_LE(storage.OpenConnections(), 3);
    EXPECT_GE(storage.OpenConnections(), 1);

    // The database drops every connection (a restart, a fail-over): reads and upserts retry on a new one.
    const std::string dbName = url.substr(url.rfind('=') + 1);
    ASSERT_TRUE(PgCluster::Shared().Admin("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" +
                                          dbName + "' AND pid <> pg_backend_pid()"));
    EXPECT_EQ(storage.LoadSave({"b", "", "p3"}), "19");
    storage.StoreSave({"b", "", "p3"}, "20");
    EXPECT_EQ(storage.LoadSave({"b", "", "p3"}), "20");
    storage.AddTracking("events", "q", "{}");
    // Exactly one: the batch added after the drop is neither lost nor stored twice.
    EXPECT_EQ(storage.TrackingBodies("events").size(), 1u);
}

TEST_F(PgOnly, StoredBytesPerOwnerAndRollOff) {
    mwserver::PgStorage storage(url, 2);
    const std::string batch(100, 'e');
    storage.AddTracking("events", "q1", batch);
    storage.AddTracking("impression", "q1", batch);
    storage.StoreSave({"b", "", "q1"}, std::string(70, 's'));
    storage.StoreSave({"b", "", "q1"}, std::string(30, 's'));  // replaced: 30 count, not 100
    storage.StoreSave({"other", "", "q1"}, std::string(5, 's'));
    // Batches are stamped with their arrival time by the storage itself, so the cutoffs below have
    // to be built around the real clock.
    const int64_t now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    storage.AddMessage(Message("m1", "bob", "gift", now + 3'600'000));  // "1" + "a heart": 8 bytes from alice
    storage.AddMessage(Message("m2", "bob", "gift", now - 1000));
    // Two batches of 100, the replaced save at 30 and the other app's save at 5 make 235: one
    // owner's count spans kinds and apps.
    EXPECT_EQ(storage.StoredBytes("qf:q1"), 235);
    // Messages are charged to their sender, two at 8 bytes each, and an expired one counts until
    // it is rolled off.
    EXPECT_EQ(storage.StoredBytes("fb:alice"), 16);
    EXPECT_EQ(storage.StoredBytes("qf:nobody"), 0);

    // An hour back is before both batches arrived and before m2 expired, so nothing qualifies. A
    // message is measured by its expiry, not by when it was added.
    EXPECT_EQ(storage.RollOff(now - 3'600'000), 0);
    EXPECT_EQ(storage.StoredBytes("qf:q1"), 235);
    // One minute ahead covers both batches and m2, but not m1, which has an hour to live.
    EXPECT_EQ(storage.RollOff(now + 60'000), 3) << "both batches and the expired message";
    EXPECT_EQ(storage.StoredBytes("qf:q1"), 35) << "the saves stay";
    EXPECT_EQ(storage.StoredBytes("fb:alice"), 8);
    EXPECT_TRUE(storage.TrackingBodies("events").empty());
    EXPECT_EQ(storage.UnreadMessages("b", "bob", "gift", now).size(), 1u);

    // A database from before the counts is counted when an instance opens it.
    storage.AddTracking("events", "q2", batch);
    // Removes the counts behind the open instance's back. The new instance must rebuild them from
    // the stored rows, 100 bytes for q2, and the older one then reads the same rebuilt table.
    ASSERT_TRUE(PgCluster::Shared().Admin("DROP TABLE usage", url.substr(url.rfind('=') + 1)));
    EXPECT_EQ(mwserver::PgStorage(url, 1).StoredBytes("qf:q2"), 100);
    EXPECT_EQ(storage.StoredBytes("fb:alice"), 8);
}

// Instances rolling off at once: each row's bytes leave the count once.
TEST_F(PgOnly, RollOffFromSeveralInstancesAtOnceCountsEachRowOnce) {
    mwserver::PgStorage first(url, 2);
    for (int i = 0; i < 300; ++i) first.AddTracking("events", "q" + std::to_string(i % 5), std::string(10, 'o'));
    // The pauses on both sides of the cut keep old and new rows from sharing its millisecond, so
    // exactly the first 300 fall before it.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const int64_t cut =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    for (int i = 0; i < 5; ++i) first.AddTracking("events", "q" + std::to_string(i), std::string(7, 'n'));
    std::vector<std::unique_ptr<mwserver::PgStorage>> instances;
    for (int i = 0; i < 6; ++i) instances.push_back(std::make_unique<mwserver::PgStorage>(url, 1));
    // Another session holds the old rows, so every instance's roll-off has begun and waits for them.
    PGconn* holder = PQconnectdb(url.c_str());
    PQclear(PQexec(holder, "BEGIN"));
    PGresult* held = PQexec(
        holder, ("SELECT 1 FROM tracking WHERE received_ms < " + std::to_string(cut) + " FOR UPDATE").c_str());
    // Confirms that all old rows are locked; with fewer, some roll-offs could finish early and the
    // race would not take place.
    ASSERT_EQ(PQntuples(held), 300);
    PQclear(held);
    std::vector<int64_t> removed(instances.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < instances.size(); ++i)
        threads.emplace_back([&, i] { removed[i] = instances[i]->RollOff(cut); });
    // Gives the six threads time to start and block on the locked rows, so that the commit
    // releases them together.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    PQclear(PQexec(holder, "COMMIT"));
    PQfinish(holder);
    for (std::thread& t : threads) t.join();
    // How the 300 rows are split between instances is left open; only the sum is fixed.
    EXPECT_EQ(std::accumulate(removed.begin(), removed.end(), int64_t{0}), 300);
    // Each owner had 60 old rows of 10 bytes and one new row of 7. Subtracting the 600 once leaves
    // 7; subtracting it twice would leave -593.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(first.StoredBytes("qf:q" + std::to_string(i)), 7) << i;
}

// A statement stuck behind another session's lock gives up at the statement time limit (here the
// address's own, which wins over the default) instead of holding the request for good.
TEST_F(PgOnly, StuckStatementGivesUpAtTheTimeLimit) {
    mwserver::PgStorage storage(url + " options='-c statement_timeout=300'", 1);
    // The row has to exist before the other session's SELECT FOR UPDATE, which would otherwise
    // lock nothing.
    storage.StoreSave({"b", "", "q"}, "1");
    PGconn* holder = PQconnectdb(url.c_str());
    PQclear(PQexec(holder, "BEGIN"));
    PQclear(PQexec(holder, "SELECT 1 FROM saves FOR UPDATE"));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(storage.StoreSave({"b", "", "q"}, "2"), mwserver::StorageError);
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The lower bound, a little under the 300 ms limit, shows that the statement really waited;
    // the upper one shows that it ended by the limit and not much later.
    EXPECT_GE(waited, 0.25);
    EXPECT_LT(waited, 5.0);
    PQclear(PQexec(holder, "ROLLBACK"));
    PQfinish(holder);
    storage.StoreSave({"b", "", "q"}, "3");
    EXPECT_EQ(storage.LoadSave({"b", "", "q"}), "3") << "the connection is usable afterwards";
}

TEST_F(PgOnly, ClearErrors) {
    // No server behind the address: the constructor says so.
    try {
        mwserver::PgStorage nowhere(
            "host=" + PgCluster::Shared().Dir().string() + " port=1 user=mw dbname=postgres connect_timeout=2", 1);
        ADD_FAILURE() << "connected to nothing";
    } catch (const mwserver::StorageError& e) {
        EXPECT_NE(std::string(e.what()).find("cannot connect to PostgreSQL"), std::string::npos) << e.what();
    }
    // A NUL byte cannot travel as a text parameter: refused whole rather than cut at the NUL.
    mwserver::PgStorage storage(url, 1);
    // The explicit length keeps the NUL and what follows; built from the bare literal, the string
    // would end at "ab" and the case would test nothing.
    EXPECT_THROW(storage.StoreSave({"b", "", "q"}, std::string("ab\0cd", 5)), mwserver::BadRequest);
    EXPECT_FALSE(storage.LoadSave({"b", "", "q"}));
    storage.StoreSave({"b", "", "q"}, "ok");
    EXPECT_EQ(storage.LoadSave({"b", "", "q"}), "ok") << "the connection is still usable";
}

}  // namespace
