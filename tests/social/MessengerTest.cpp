// Messenger against a scripted inbox on loopback: the list and its count, collecting once,
// marks retried until the server stops listing a gift, sends judged by their status, one
// player's inbox at a time.
#include "InboxFixture.h"

using namespace socialtest;
using nlohmann::json;

TEST_F(MessengerTest, AFetchKeepsTheOldListUntilAWholeAnswerIsRead) {
    Serve({Gift("m1", "a"),
           Gift("m2", "c"),
           Gift("m1", "dup"),
           {{"messageId", "m3"}},
           {{"fromFacebookId", "x"}},
           {{"messageId", "m4"}, {"fromFacebookId", "d"}}});
    ASSERT_EQ(Fetch(), true);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"m1", "m2", "m4"})) << "only the id and the sender are required";
    EXPECT_EQ(m->GiftCount(), 3);
    struct Case {
        int status;
        const char* body;
    };
    for (const Case& c : {Case{200, "{not json"}, Case{200, R"({"messageId":"m9"})"}, Case{500, "[]"}, Case{204, ""}}) {
        inbox.Set("/player/messages", c.status, c.body);
        m->ForceRefreshGifts();
        EXPECT_EQ(Fetch(), false) << c.status << " " << c.body;
        EXPECT_EQ(Listed(), (std::vector<std::string>{"m1", "m2", "m4"})) << c.body;
        EXPECT_EQ(m->GiftCount(), 3);
        EXPECT_FALSE(m->IsFetchingMessages());
    }
    // Fetched: the next call answers at once, without a request.
    Serve({});
    ASSERT_EQ(Fetch(), true);
    const int requests = inbox.Count("/player/messages");
    EXPECT_EQ(Fetch(), true);
    EXPECT_EQ(inbox.Count("/player/messages"), requests);
}

TEST_F(MessengerTest, EveryCallerWaitingForAFetchIsAnswered) {
    Serve({Gift("m1", "a")});
    int answered = 0;
    m->FetchGifts("b", [&](bool ok) { answered += ok; });
    m->FetchGifts("b", [&](bool ok) { answered += ok; });
    ASSERT_TRUE(StepUntil([&] { return answered == 2; }));
    EXPECT_EQ(inbox.Count("/player/messages"), 1);
}

TEST_F(MessengerTest, ACollectedGiftIsGoneAtOnceAndNeverListedAgain) {
    Serve({Gift("m1", "a"), Gift("m2", "c")});
    ASSERT_EQ(Fetch(), true);
    // The mark fails twice: the server keeps listing the gift.
    inbox.Set("/player/messages/mark", 500, "{}");
    countChanges.count = 0;
    m->MarkRead("m1");
    m->MarkRead("m1");  // a second press while the first mark is in flight
    EXPECT_EQ(Listed(), std::vector<std::string>{"m2"});
    EXPECT_EQ(m->GiftCount(), 1);
    EXPECT_EQ(countChanges.count, 1);
    Settle();
    EXPECT_EQ(inbox.Count("/player/messages/mark"), 1);
    m->ForceRefreshGifts();
    ASSERT_EQ(Fetch(), true);
    EXPECT_EQ(Listed(), std::vector<std::string>{"m2"}) << "the server still lists m1; it was collected";
    EXPECT_EQ(m->GiftCount(), 1);
    EXPECT_EQ(inbox.Count("/player/messages/mark"), 2) << "the mark is retried";
    // The mark gets through; once the server stops listing it, it is forgotten.
    inbox.Set("/player/messages/mark", 200, R"({"message":"ok"})");
    m->ForceRefreshGifts();
    ASSERT_EQ(Fetch(), true);
    EXPECT_TRUE(m->IsCollected("m1"));
    Serve({Gift("m2", "c")});
    m->ForceRefreshGifts();
    ASSERT_EQ(Fetch(), true);
    EXPECT_FALSE(m->IsCollected("m1"));
    // The count never goes below 0.
    m->MarkRead("m2");
    m->MarkRead("unknown");
    EXPECT_EQ(m->GiftCount(), 0);
    Settle();
}

TEST_F(MessengerTest, ASendCountsOnlyWithA200) {
    struct Case {
        int status;
        bool sent;
    };
    for (const Case& c : {Case{200, true}, Case{500, false}, Case{400, false}, Case{204, false}}) {
        inbox.Set("/player/messages/send", c.status, "{}");
        std::optional<bool> out;
        m->SendMessage("a", "b,c", "Ada sent you a heart", "heart", "gift", [&](bool ok) { out = ok; });
        ASSERT_TRUE(StepUntil([&] { return out.has_value(); }));
        EXPECT_EQ(*out, c.sent) << c.status;
    }
    const json body = json::parse(inbox.calls.back().substr(inbox.calls.back().find(' ') + 1));
    EXPECT_EQ(body["toFacebookId"], "b,c");
    EXPECT_EQ(body["fromFacebookId"], "a");
    EXPECT_EQ(body["messageType"], "gift");
}

TEST_F(MessengerTest, AnotherPlayersInboxReplacesTheListAndLateAnswersAreDropped) {
    Serve({Gift("m1", "a")});
    ASSERT_EQ(Fetch("b"), true);
    ASSERT_EQ(Listed().size(), 1u);
    // B's fetch is in flight when B logs out.
    m->ForceRefreshGifts();
    std::optional<bool> late;
    m->FetchGifts("b", [&](bool ok) { late = ok; });
    m->Clear();
    EXPECT_EQ(late, false);
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(m->GiftCount(), 0);
    Settle();
    EXPECT_TRUE(Listed().empty()) << "the answer for the last player is dropped";
    // Asking for another id without a logout starts from nothing too.
    ASSERT_EQ(Fetch("b"), true);
    Serve({});
    EXPECT_EQ(Fetch("z"), true);
    EXPECT_TRUE(Listed().empty());
}

TEST_F(MessengerTest, APushAboutAGiftRaisesTheCountAndRefetches) {
    Serve({});
    ASSERT_EQ(Fetch(), true);
    m->OnMessageNotify("You got a GIFT from Ada");
    EXPECT_EQ(m->GiftCount(), 1);
    EXPECT_FALSE(m->AreMessagesFetched());
    m->OnMessageNotify("news");
    EXPECT_EQ(m->GiftCount(), 1);
}
