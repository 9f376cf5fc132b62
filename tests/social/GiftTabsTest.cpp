// The gift popup's tabs on a scripted network and inbox: send to all in groups the back end
// takes, failures not counted and the buttons back; the inbox tab on its own reads the friends
// first; a pooled row keeps the picture of the friend it shows; pictures are capped.
#include <fstream>

#include "InboxFixture.h"
#include "core/OfflineData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Texture.h"
#include "social/GiftPopup.h"

using namespace socialtest;
using Quillfen::Utilities::OfflineData;

namespace {

// Extends the Messenger fixture with a row template and builders for the two tabs, so a test feeds
// friends through net and gifts through inbox, then reads the outcome off the rows the tab made.
class GiftTabs : public MessengerTest {
protected:
    void SetUp() override {
        MessengerTest::SetUp();
        // Both tabs and the picture test find this template by its name, so it must be registered
        // before they build anything. "#b" and "#a" match the ids of the row's own children, and A
        // carries the RawImage whose texture the picture test looks at.
        eng.scenes().RegisterTemplate(
            "TestRow",
            {{"name", "Row"},
             {"components", {{{"type", "GiftItem"}, {"fields", {{"button", "#b"}, {"Avatar", "#a"}}}}}},
             {"children",
              {{{"name", "B"}, {"id", "b"}}, {{"name", "A"}, {"id", "a"}, {"components", {{{"type", "RawImage"}}}}}}}});
        net->initialized = true;
    }
    // Logs "me" in with `n` friends who play (f0..f(n-1)).
    void LogInWithFriends(int n) {
        // The login answers its own profile query, which leaves the friend list request as the one
        // the answer below is meant for.
        LogIn("me", "Me");
        std::vector<json> users;
        for (int i = 0; i < n; ++i) users.push_back(User("f" + std::to_string(i), "F" + std::to_string(i)));
        fb->RequestFriendList({});
        ASSERT_TRUE(net->AnswerOk(FriendsPage(users)));
    }
    // Gives null when the template cannot be built, so callers assert on the result first. They
    // also step two frames before they look at the rows.
    GiftingTab* SendingTab() {
        engine::GameObject* go = engine::Template::Instantiate(
            {{"name", "Tab"},
             {"components", {{{"type", "GiftingTab"}, {"fields", {{"ItemTemplate", "TestRow"}, {"Content", "#c"}}}}}},
             {"children", {{{"name", "C"}, {"id", "c"}}}}});
        return go ? go->GetComponent<GiftingTab>() : nullptr;
    }
    GiftsInboxTab* InboxTab() {
        engine::GameObject* go = engine::Template::Instantiate(
            {{"name", "Inbox"},
             {"components",
              {{{"type", "GiftsInboxTab"},
                {"fields", {{"InboxItemTemplate", "TestRow"}, {"Content", "#c"}, {"EmptyObject", "#e"}}}}}},
             {"children", {{{"name", "C"}, {"id", "c"}}, {{"name", "E"}, {"id", "e"}}}}});
        return go ? go->GetComponent<GiftsInboxTab>() : nullptr;
    }
    // A row counts only while its reference is set, its object is active and its button shows, so
    // spare rows in the pool and rows with a hidden button add nothing.
    static int ShownButtons(const std::vector<engine::Ref<GiftItem>>& rows) {
        int n = 0;
        for (const auto& r : rows)
            if (r && r->gameObject()->activeSelf() && r->IsButtonShown()) ++n;
        return n;
    }
    // The recipients of every send, largest first (the sends overlap).
    std::vector<size_t> SendSizes() {
        std::vector<size_t> sizes;
        for (const auto& c : inbox.Calls()) {
            // The inbox records the path, one space and the body. The space in the prefix ends the
            // path, and the first space found below marks where the JSON begins.
            if (c.rfind("/player/messages/send ", 0) != 0) continue;
            const std::string to = json::parse(c.substr(c.find(' ') + 1))["toFacebookId"];
            // Ids are joined by commas, so "f0,f1,f2" has two commas and counts as three
            // recipients.
            sizes.push_back(static_cast<size_t>(std::count(to.begin(), to.end(), ',') + 1));
        }
        // Sorting through reverse iterators puts the largest first, so sends recorded as 20, 50,
        // 50 compare equal to {50, 50, 20} whichever reached the server first.
        std::sort(sizes.rbegin(), sizes.rend());
        return sizes;
    }
};

}  // namespace

TEST_F(GiftTabs, SendToAllGoesInGroupsOfFiftyAndOnlyTakenGiftsCount) {
    LogInWithFriends(120);
    GiftingTab* tab = SendingTab();
    ASSERT_NE(tab, nullptr);
    Step(2);
    ASSERT_EQ(ShownButtons(tab->poolItems), 120);
    // The back end refuses: nothing is counted, every button is back.
    inbox.Set("/player/messages/send", 503, "{}");
    tab->SendAllFriends();
    // No frame has run since the call, so the buttons must be hidden within SendAllFriends itself
    // and not when an answer comes.
    EXPECT_EQ(ShownButtons(tab->poolItems), 0) << "hidden while the sends are out";
    ASSERT_TRUE(Settle());
    // 120 friends fill two groups of 50 and leave 20 for the last one.
    EXPECT_EQ(SendSizes(), (std::vector<size_t>{50, 50, 20}));
    EXPECT_EQ(OfflineData::GetString(GiftKeys::GIFT_SENT_IDS, ""), "");
    EXPECT_FALSE(OfflineData::ContainsKey(GiftKeys::FIRST_INIT_FIREBASE));
    EXPECT_EQ(ShownButtons(tab->poolItems), 120);
    // Taken: every friend is served for the day, once.
    inbox.Set("/player/messages/send", 200, R"({"message":"ok"})");
    // The refused round stored nobody, so the same 120 friends go out again in three more sends.
    tab->SendAllFriends();
    ASSERT_TRUE(Settle());
    const std::string sent = OfflineData::GetString(GiftKeys::GIFT_SENT_IDS, "");
    // 119 commas mean 120 entries; a friend stored twice would push the number past 120.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), ',') + 1, 120);
    EXPECT_TRUE(IsInSentList(sent, "f0") && IsInSentList(sent, "f119"));
    EXPECT_TRUE(OfflineData::ContainsKey(GiftKeys::FIRST_INIT_FIREBASE));
    tab->SendAllFriends();  // nobody left
    ASSERT_TRUE(Settle());
    // Three refused sends and three taken ones make six; the last call must add none, since
    // everyone is already in the stored list.
    EXPECT_EQ(SendSizes().size(), 6u);
}

TEST_F(GiftTabs, TheInboxTabAloneReadsTheFriendsAndShowsOneRowPerSender) {
    LogIn("me", "Me");  // friends not read yet
    // Only f1 will be on the friend list. The three gifts must end as one row: m2 shares its
    // sender with m1, and m3 comes from someone who is not a friend.
    Serve({Gift("m1", "f1"), Gift("m2", "f1"), Gift("m3", "stranger")});
    GiftsInboxTab* tab = InboxTab();
    ASSERT_NE(tab, nullptr);
    Step(2);
    ASSERT_FALSE(net->pendingGraph.empty());
    EXPECT_EQ(net->pendingGraph.front().query, FBManager::FRIENDS_QUERY);
    // Count looks for the path followed by a space, so this covers the listing request alone and
    // not the send or mark paths.
    EXPECT_EQ(inbox.Count("/player/messages"), 0) << "the senders are known before the gifts are listed";
    net->AnswerOk(FriendsPage({User("f1", "One")}));
    // The listing travels over a real loopback connection served by another thread, so the number
    // of frames it takes is not fixed.
    ASSERT_TRUE(StepUntil([&] { return tab->ShownRows() > 0; }));
    Settle();
    EXPECT_EQ(tab->ShownRows(), 1);
    EXPECT_FALSE(tab->EmptyObject->activeSelf());
    EXPECT_TRUE(m->IsCollected("m2")) << "the second gift of one sender is used up";
    // Collected, the row goes and the empty state shows.
    tab->OnCollectGiftPressed(tab->poolItems[0].Get());
    // Checked without a step in between: the row has to go on the press itself, not when the
    // server confirms.
    EXPECT_EQ(tab->ShownRows(), 0);
    EXPECT_TRUE(tab->EmptyObject->activeSelf());
    EXPECT_TRUE(m->IsCollected("m1"));
    // Lets any request started by the collect come back before the fixture is taken down.
    Settle();
}

TEST_F(GiftTabs, APooledRowTakesOnlyThePictureOfTheFriendItShows) {
    engine::ScopedTempFolder pics;
    const auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(pics / name, std::ios::binary) << bytes;
        return (pics / name).string();
    };
    // A PNG's header claiming 5000 x 5000 pixels, and a file past the byte cap.
    std::string huge = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + std::string("\0\0\x13\x88\0\0\x13\x88", 8);
    // The file is only 44 bytes (16 + 8 + 20), less than the 69 of the small picture that is
    // accepted, so its size in bytes cannot be why it is refused.
    huge += std::string(20, '\0');
    // The length is passed because the data holds zero bytes, where a plain C string would end.
    // The literal is split after \x9c because a hex escape swallows every hex digit that follows,
    // and the next character is a c.
    const std::string small = write(
        "small.png",
        std::string(
            "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0\x90\x77\x53\xde\0\0\0\x0cIDATx\x9c"
            "c\xf8\xcf\xc0\0\0\x03\x01\x01\0\xc9\xfe\x92\xef\0\0\0\0IEND\xae\x42\x60\x82",
            69));
    LogIn("me", "Me");
    fb->RequestFriendList({});
    // Each picture url is the path of a file just written. The last file is one byte over the cap,
    // the smallest size that must be refused.
    net->AnswerOk(FriendsPage({User("a", "A", small), User("b", "B", write("huge.png", huge)),
                               User("c", "C", write("big.png", std::string(FBManager::MAX_PICTURE_BYTES + 1, 'x')))}));
    auto a = fb->GetFriend("a"), b = fb->GetFriend("b"), c = fb->GetFriend("c");
    ASSERT_TRUE(a && b && c);
    // A row asks for A's picture, then shows B before it arrives.
    engine::GameObject* go = engine::Template::InstantiateNamed("TestRow");
    GiftItem* row = go->GetComponent<GiftItem>();
    row->ItemID = "a";
    row->RequestPicture("a");
    // No frame is stepped between the two requests, which keeps A's answer outstanding while the
    // row changes hands.
    row->ItemID = "b";
    row->RequestPicture("b");
    int waitingB = 0;
    b->RequestAvatar([&](const std::string&, const std::shared_ptr<engine::Texture2D>&) { ++waitingB; });
    // A refused picture never yields an avatar, so the end of B's download shows only as an empty
    // request queue, while A's shows as the avatar itself.
    ASSERT_TRUE(
        StepUntil([&] { return a->Avatar() && b->PendingAvatarRequests() == 0 && c->PendingAvatarRequests() == 0; }));
    // B's picture is refused as well, so the row must stay without a texture; one found here could
    // not be B's.
    EXPECT_EQ(row->Avatar->texture, nullptr) << "A's picture did not land on B's row";
    EXPECT_EQ(a->Avatar()->Width(), 1);
    EXPECT_EQ(fb->GetCachedTexture().count("a"), 1u);
    EXPECT_EQ(b->Avatar(), nullptr) << "too many pixels";
    EXPECT_EQ(c->Avatar(), nullptr) << "too many bytes";
    EXPECT_EQ(waitingB, 0) << "a failed download drops its callbacks";
}
