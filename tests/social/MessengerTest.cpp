// Messenger against a scripted inbox on loopback: the list and its count, collecting once,
// marks retried until the server stops listing a gift, sends judged by their status, one
// player's inbox at a time.
#include <atomic>
#include <mutex>
#include <thread>

#include <httplib.h>

#include "SocialFixture.h"
#include "boot/GameInfo.h"
#include "social/Messenger.h"

using namespace socialtest;
using nlohmann::json;

namespace {

// The inbox: its answers set by the test; every request recorded.
class ScriptedInbox {
public:
    ScriptedInbox() {
        server_.Post(R"(/player/messages(/send|/mark)?)", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            calls.push_back(req.path + " " + req.body);
            const auto it = answers.find(req.path);
            const auto& [status, body] = it == answers.end() ? std::pair<int, std::string>{200, "{}"} : it->second;
            res.status = status;
            res.set_content(body, "application/json");
        });
        server_.set_keep_alive_max_count(1);  // no connection held open past the test
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ScriptedInbox() {
        server_.stop();
        thread_.join();
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    void Set(const std::string& path, int status, std::string body) {
        std::lock_guard lock(mutex_);
        answers[path] = {status, std::move(body)};
    }
    int Count(const std::string& path) {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& c : calls)
            if (c.rfind(path + " ", 0) == 0) ++n;
        return n;
    }
    std::vector<std::string> calls;

private:
    httplib::Server server_;
    std::thread thread_;
    std::mutex mutex_;
    int port_ = 0;
    std::map<std::string, std::pair<int, std::string>> answers;
};

json Gift(const std::string& id, const std::string& from) {
    return {{"messageId", id}, {"fromFacebookId", from}, {"message", "heart"}, {"messageType", "gift"},
            {"messageState", "unread"}, {"expiredAt", 1}};
}

class MessengerTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        eng.assets().Register({{"name", "GameInfo"}, {"type", "GameInfo"}});
        info = eng.assets().Get<GameInfo>("GameInfo");
        BuildSettings::SetBaseAddress(*info, inbox.Base());
        info->quillfenToken = "t";
        engine::GameObject* go = engine::Template::Instantiate(
            {{"name", "Inbox"},
             {"components",
              {{{"type", "Messenger"}, {"fields", {{"gameInfo", "GameInfo"}, {"GiftCountChangeEvent", "GiftCountChangeEvent"}}}}}}});
        ASSERT_NE(go, nullptr);
        m = go->GetComponent<Messenger>();
        eng.assets().Get<BasicEvent>("GiftCountChangeEvent")->RegisterListener(&countChanges);
    }
    void TearDown() override {
        eng.assets().Get<BasicEvent>("GiftCountChangeEvent")->UnregisterListener(&countChanges);
        SocialTest::TearDown();
    }
    // Steps until `done` (at most 5 s of real time).
    template <class F> bool StepUntil(F done) {
        for (int i = 0; i < 500 && !done(); ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }
    bool Settle() { return StepUntil([&] { return m->RequestsInFlight() == 0; }); }
    // Fetches for `who`; the outcome, or none when no answer came.
    std::optional<bool> Fetch(const std::string& who = "b") {
        std::optional<bool> out;
        m->FetchGifts(who, [&](bool ok) { out = ok; });
        StepUntil([&] { return out.has_value(); });
        Settle();
        return out;
    }
    std::vector<std::string> Listed() const {
        std::vector<std::string> ids;
        m->ForEachGift([&](const Quillfen::SDK::MessageInfo& g) { ids.push_back(g.messageId); });
        return ids;
    }
    void Serve(const std::vector<json>& gifts) { inbox.Set("/player/messages", 200, json(gifts).dump()); }

    ScriptedInbox inbox;
    GameInfo* info = nullptr;
    Messenger* m = nullptr;
    BasicCount countChanges;
};

}  // namespace

TEST_F(MessengerTest, AFetchKeepsTheOldListUntilAWholeAnswerIsRead) {
    Serve({Gift("m1", "a"), Gift("m2", "c"), Gift("m1", "dup"), {{"messageId", "m3"}}, {{"fromFacebookId", "x"}},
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
