// The cloud save's fetch, upload and conflict rules against the reference back end.
#include "CloudFixture.h"

namespace cloudtest {
namespace {

using Marrowick::SyncGameData;

// The stored copy is at level 7 and the local record is behind it, so an upload at the wrong
// moment would destroy progress. The checks compare the stored text with the record put there at
// the start.
TEST_F(CloudTest, AKeptLoginFetchesAndUploadsNothingBeforeTheFetchHasSettled) {
    PutCloud("fb-A", Record(7, 3));
    Fault("player/data/fetch", 200, "", 400);  // the answer is slow: the app loses focus meanwhile
    // The fault answers an empty body (unreadable), so the real answer comes with the retry.
    LogIn("fb-A", false);
    sync_->OnApplicationFocus(false);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Cloud("fb-A"), Record(7, 3).ToJson()) << "an upload before the fetch settled";
    // The fetch has ended by now, but with an answer nobody could read. That must not count as
    // settled, so the second focus loss has to be as harmless as the first, which came while the
    // fetch was still open.
    EXPECT_FALSE(sync_->CanUpload());
    sync_->OnApplicationFocus(false);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Cloud("fb-A"), Record(7, 3).ToJson()) << "an unreadable answer let an upload through";

    // Focus comes back: fetched again; the newer server copy is offered, still nothing uploaded.
    sync_->OnApplicationFocus(true);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(probe_->count, 1);
    EXPECT_TRUE(sync_->IsConflictOffered());
    sync_->OnApplicationFocus(false);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Cloud("fb-A"), Record(7, 3).ToJson());
}

TEST_F(CloudTest, OnlyAnEmptyDataFieldMeansNoDataAndEveryFailureIsRetriedAtFocusGain) {
    struct Case {
        const char* what;
        int status;
        std::string body;
        // True where the answer means the server holds nothing, so the local record may go up at
        // the next focus loss. False where the answer tells nothing about the stored data, and
        // uploading could overwrite a record that was not seen.
        bool uploads;
    };
    const Case cases[] = {
        {"empty data", 200, R"({"data":""})", true},
        {"empty object", 200, R"({"data":"{}"})", true},
        {"missing data key", 200, R"({})", false},
        {"not JSON", 200, "<html>portal</html>", false},
        {"data not a record", 200, R"({"data":"hello"})", false},
        {"data of the wrong type", 200, R"({"data":42})", false},
        {"hearts out of range", 200, R"({"data":"{\"Hearts\":-4,\"LevelsUnlocked\":3}"})", false},
        {"levels out of range", 200, R"({"data":"{\"LevelsUnlocked\":-1}"})", false},
        {"countdown not a date", 200, R"({"data":"{\"LevelsUnlocked\":3,\"CountDownTime\":\"soon\"}"})", false},
        {"server error", 500, R"({"message":"down"})", false},
        {"not 200", 204, "", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new id for each row ("fb-1", "fb-2" and so on) keeps one row's upload from being taken
        // for the next one's.
        const std::string id = "fb-" + std::to_string(++n);
        // The fault has to be in place before the login, since the login starts the fetch that is
        // meant to meet it.
        Fault("player/data/fetch", c.status, c.body);
        LogIn(id, true);
        ASSERT_TRUE(Settle()) << c.what;
        // The count is not reset between rows: none of these answers holds a usable record, so
        // none may lead to an offer.
        EXPECT_EQ(probe_->count, 0) << c.what;
        EXPECT_FALSE(sync_->IsContactingServer()) << c.what;
        sync_->OnApplicationFocus(false);
        ASSERT_TRUE(Settle()) << c.what;
        EXPECT_EQ(Cloud(id) != "<none>", c.uploads) << c.what;
        if (!c.uploads) {
            // The fault is spent: the retry at the next focus gain reads a real (empty) answer.
            sync_->OnApplicationFocus(true);
            ASSERT_TRUE(Settle()) << c.what;
            sync_->OnApplicationFocus(false);
            ASSERT_TRUE(Settle()) << c.what;
            EXPECT_EQ(Cloud(id), save_->GetJSON()) << c.what;
        }
        sync_->OnFacebookLogout();
    }
}

TEST_F(CloudTest, AKeptLoginOffersOnlyMoreLevelsAnInteractiveOneAnyDifference) {
    struct Case {
        const char* what;
        bool interactive;
        SyncGameData server;
        bool offered;
    };
    // The local record: level 2, 5 hearts.
    SyncGameData defaultRecord;
    // A kept login looks at levels alone: 7 against 2 is offered, 9 hearts against 5 at the same
    // level is not. An interactive login offers a record with fewer levels or other hearts too. A
    // default record on the server counts as nothing to choose in both.
    const Case cases[] = {
        {"kept, more levels", false, Record(7, 3), true},
        {"kept, same levels, other hearts", false, Record(2, 9), false},
        {"kept, fewer levels", false, Record(1, 5), false},
        {"kept, default record", false, defaultRecord, false},
        {"interactive, other hearts", true, Record(2, 9), true},
        {"interactive, fewer levels", true, Record(1, 5), true},
        {"interactive, same", true, Record(2, 5), false},
        {"interactive, default record", true, defaultRecord, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string id = "fb-" + std::to_string(++n);
        PutCloud(id, c.server);
        // The probe counts over all rows, so the row is judged by the difference from here.
        const int before = probe_->count;
        LogIn(id, c.interactive);
        ASSERT_TRUE(Settle()) << c.what;
        EXPECT_EQ(probe_->count - before, c.offered ? 1 : 0) << c.what;
        EXPECT_EQ(sync_->IsConflictOffered(), c.offered) << c.what;
        // Without a choice to make, the fetch has settled and the next focus loss uploads.
        EXPECT_EQ(sync_->CanUpload(), !c.offered) << c.what;
        sync_->OnFacebookLogout();
    }
}

TEST_F(CloudTest, EachChoiceSettlesTheConflictAndClosingWithoutOneKeepsUploadsOff) {
    const SyncGameData newer = Record(9, 4, "1111-2222");
    // Taking the server copy replaces the local record and uploads nothing.
    PutCloud("fb-A", newer);
    LogIn("fb-A", true);
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(sync_->IsConflictOffered());
    ASSERT_TRUE(sync_->OnlineData());
    EXPECT_EQ(*sync_->OnlineData(), newer);
    // Capturing starts after the login has settled, so the log holds what the choice itself writes
    // and the missing "Synchronize Call" line speaks for the choice alone.
    engine::LogCapture log;
    sync_->OnChooseServerData();
    EXPECT_EQ(save_->gameData, newer);
    // The record in memory and its stored text are both checked, because replacing just one of
    // them would leave the two disagreeing.
    EXPECT_EQ(Quillfen::Utilities::OfflineData::GetString("SAVE_GAME_DATA"), newer.ToJson());
    EXPECT_FALSE(sync_->IsContactingServer());
    EXPECT_FALSE(log.Contains("Synchronize Call"));
    EXPECT_TRUE(sync_->CanUpload());
    sync_->OnFacebookLogout();

    // Keeping the local copy uploads it at once, even with a request in flight.
    save_->gameData = Record(2, 5);
    // The first choice had made the local record equal to newer. Without the reset to level 2 and
    // 5 hearts, the copy of fb-B would not differ and there would be no conflict to choose in.
    PutCloud("fb-B", newer);
    LogIn("fb-B", true);
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(sync_->IsConflictOffered());
    // The delay keeps the upload open long enough for the count of 1 to be read right after the
    // choice.
    Slow("player/data/save", 300);
    sync_->ForceSynchronizeData(true);  // not allowed yet: nothing starts
    EXPECT_FALSE(sync_->IsContactingServer());
    sync_->OnChooseMyData();
    EXPECT_EQ(sync_->RequestsInFlight(), 1);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Cloud("fb-B"), Record(2, 5).ToJson());
    sync_->OnFacebookLogout();

    // Closed with back: nothing uploaded; offered again at the next focus gain.
    PutCloud("fb-C", newer);
    LogIn("fb-C", true);
    ASSERT_TRUE(Settle());
    // The offers for fb-A and fb-B are already in the count, so the new offer is expected as one
    // more than this.
    const int offers = probe_->count;
    sync_->OnConflictDismissed();
    sync_->OnApplicationFocus(false);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Cloud("fb-C"), newer.ToJson());
    sync_->OnApplicationFocus(true);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(probe_->count, offers + 1);
    EXPECT_TRUE(sync_->IsConflictOffered());
}

TEST_F(CloudTest, TheConflictLogCountsFriendsAndNeverNamesThem) {
    PutCloud("fb-A", Record(9, 4, "1111-2222-3333"));
    // The line in question is written while the fetched record is judged, so capturing has to
    // begin before the login.
    engine::LogCapture log;
    LogIn("fb-A", true);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(probe_->count, 1);
    // The friends are one text joined by dashes: "1111-2222-3333" counts as 3.
    EXPECT_TRUE(log.Contains("online Save Data: levels 9, hearts 4, friends invited 3"));
    for (const std::string& line : log.Texts()) EXPECT_EQ(line.find("1111"), std::string::npos) << line;
}

TEST_F(CloudTest, ALoginDuringTheLogoutUploadReadsAfterItAndTheUploadKeepsTheLeavingId) {
    PutCloud("fb-B", Record(6, 2));
    LogIn("fb-A", true);
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(sync_->CanUpload());
    // Level 4 with 8 hearts differs from what fb-B has stored, so the checks at the end can tell
    // whose data landed where.
    save_->gameData = Record(4, 8);
    Slow("player/data/save", 400);
    sync_->ForceSynchronizeData(true);  // the logout's upload
    sync_->OnFacebookLogout();
    LogIn("fb-B", true);  // while it is in flight
    // The one request is the upload for fb-A. A fetch sent beside it would make this 2.
    EXPECT_EQ(sync_->RequestsInFlight(), 1) << "the fetch waits for the upload";
    ASSERT_TRUE(Settle());
    // The upload ends while fb-B is logged in. Had it taken the id at that moment, this record
    // would have replaced level 6 of fb-B.
    EXPECT_EQ(Cloud("fb-A"), Record(4, 8).ToJson());
    EXPECT_EQ(Cloud("fb-B"), Record(6, 2).ToJson());
    EXPECT_EQ(probe_->count, 1) << "B's copy is offered";
    ASSERT_TRUE(sync_->OnlineData());
    EXPECT_EQ(sync_->OnlineData()->LevelsUnlocked, 6);
}

TEST_F(CloudTest, AnAnswerForAnotherAccountIsNotJudged) {
    PutCloud("fb-A", Record(9, 1));
    Slow("player/data/fetch", 300);
    LogIn("fb-A", true);
    // Two frames let the fetch for fb-A get under way before the logout, so that its answer comes
    // back when fb-B is the current account.
    Frames(2);
    sync_->OnFacebookLogout();
    LogIn("fb-B", true);  // B has nothing on the server
    ASSERT_TRUE(Settle());
    EXPECT_EQ(probe_->count, 0) << "A's answer was taken for B";
    EXPECT_FALSE(sync_->OnlineData());
    // The fetch for fb-B found nothing stored, which settles it. The late answer for fb-A must
    // neither block this nor stand in for it.
    EXPECT_TRUE(sync_->CanUpload());
}

TEST_F(CloudTest, TwoUploadsInFlightAreCountedAndTheCountComesBackToZero) {
    LogIn("fb-A", true);
    ASSERT_TRUE(Settle());
    Slow("player/data/save", 400);  // one of the two is slow
    sync_->ForceSynchronizeData(true);
    sync_->ForceSynchronizeData(true);
    EXPECT_EQ(sync_->RequestsInFlight(), 2);
    sync_->ForceSynchronizeData(false);  // not forced: waits its turn, so it does not start
    EXPECT_EQ(sync_->RequestsInFlight(), 2);
    // The quick upload ends first and leaves the slow one open. A plain flag would be cleared
    // here, while the count goes from 2 to 1.
    ASSERT_TRUE(RunUntil([this] { return sync_->RequestsInFlight() < 2; }));
    EXPECT_TRUE(sync_->IsContactingServer()) << "the first to finish cleared the other's flag";
    ASSERT_TRUE(Settle());
    EXPECT_EQ(sync_->RequestsInFlight(), 0);
}

TEST_F(CloudTest, TheFirstLoginOnADeviceKeepsTheIdAndAsksForTheDeviceIdentityOnce) {
    LogIn("fb-A", false);
    ASSERT_TRUE(Settle());
    // The device identity is asked for apart from the save requests, so it gets its own wait
    // before the second login.
    ASSERT_TRUE(RunUntil([] { return !Quillfen::SDK::DeviceInfo::Instance().IsRequestingQFUID(); }));
    EXPECT_EQ(Quillfen::Utilities::OfflineData::GetString("FBUID"), "fb-A");
    // A second login event with the identity already there must not ask again: the server's own
    // counter still reads 1.
    sync_->OnFacebookLogin();
    ASSERT_TRUE(Settle());
    auto stats = nlohmann::json::parse(server_->Client().Get("/test/stats")->body);
    EXPECT_EQ(stats["qfuidRequests"], 1);
}

}  // namespace
}  // namespace cloudtest

namespace cloudtest {
namespace {

// The back end keeps only records every device can take: what it refuses, no device is offered.
TEST(SaveEndpointTest, StoresOnlyARecordOfTheRightShapeAndRange) {
    CloudServer server(FreshDir("save-endpoint"));
    struct Case {
        const char* what;
        std::string data;
        int status;
    };
    const Case cases[] = {
        {"a record", R"({"Hearts":7,"LevelsUnlocked":12,"CountDownTime":"","FriendsInvited":"1-2"})", 200},
        {"no data (a reset)", "", 200},
        {"unknown keys", R"({"LevelsUnlocked":3,"Future":[1]})", 200},
        {"not an object", "[1,2]", 400},
        {"not JSON", "{Hearts:", 400},
        {"negative hearts", R"({"Hearts":-1})", 400},
        {"levels as text", R"({"LevelsUnlocked":"12"})", 400},
        {"levels past the range", R"({"LevelsUnlocked":100001})", 400},
        {"a fraction", R"({"GiftsSent":1.5})", 400},
        {"countdown as a number", R"({"CountDownTime":12})", 400},
    };
    const std::string kept = R"({"LevelsUnlocked":5})";
    for (const Case& c : cases) {
        // Each row starts from a known record, so a refusal can be seen to leave the stored one
        // alone.
        server.Storage().StoreSave({"app", "fb-1", ""}, kept);
        // The record travels as a string inside the request, so "{Hearts:" still makes a
        // well-formed body and the 400 is about the record.
        const nlohmann::json body = {{"qfUid", "q"}, {"facebookId", "fb-1"}, {"bundleId", "app"}, {"data", c.data}};
        auto r = server.Client().Post("/player/data/save", body.dump(), "application/json");
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(r->status, c.status) << c.what << ": " << r->body;
        EXPECT_EQ(server.Storage().LoadSave({"app", "fb-1", ""}).value_or("<none>"), c.status == 200 ? c.data : kept)
            << c.what;
    }
}

}  // namespace
}  // namespace cloudtest
