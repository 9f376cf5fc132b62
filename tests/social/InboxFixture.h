/*
 * Runs Messenger against a local HTTP server and hides the waiting from the tests. SetUp points
 * GameInfo at the inbox's address and then builds a Messenger that uses it. Answers are produced
 * on the server's thread, so the helpers alternate engine steps with short sleeps until a
 * condition holds.
 */
#pragma once
// The social fixture with Messenger on a scripted inbox, and stepping until answers arrive.
#include <optional>
#include <thread>

#include "ScriptedInbox.h"
#include "SocialFixture.h"
#include "core/GameInfo.h"
#include "social/Messenger.h"

namespace socialtest {

using nlohmann::json;

inline json Gift(const std::string& id, const std::string& from) {
    return {{"messageId", id},       {"fromFacebookId", from},   {"message", "heart"},
            {"messageType", "gift"}, {"messageState", "unread"}, {"expiredAt", 1}};
}

class MessengerTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        eng.assets().Register({{"name", "GameInfo"}, {"type", "GameInfo"}});
        info = eng.assets().Get<GameInfo>("GameInfo");
        // The port is picked at run time, so the address has to be written into GameInfo before
        // Messenger can send anything.
        BuildSettings::SetBaseAddress(*info, inbox.Base());
        info->quillfenToken = "t";
        engine::GameObject* go = engine::Template::Instantiate(
            {{"name", "Inbox"},
             {"components",
              {{{"type", "Messenger"},
                {"fields", {{"gameInfo", "GameInfo"}, {"GiftCountChangeEvent", "GiftCountChangeEvent"}}}}}}});
        ASSERT_NE(go, nullptr);
        m = go->GetComponent<Messenger>();
        eng.assets().Get<BasicEvent>("GiftCountChangeEvent")->RegisterListener(&countChanges);
    }
    // The listener is a member of this fixture, so it leaves the channel while both still exist.
    void TearDown() override {
        eng.assets().Get<BasicEvent>("GiftCountChangeEvent")->UnregisterListener(&countChanges);
        SocialTest::TearDown();
    }
    // Steps until `done` (at most 5 s of real time).
    template <class F>
    bool StepUntil(F done) {
        for (int i = 0; i < 500 && !done(); ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Asked once more after the loop, so an answer that arrives in the 500th step still
        // counts.
        return done();
    }
    bool Settle() {
        return StepUntil([&] { return m->RequestsInFlight() == 0; });
    }
    // Fetches for `who`; the outcome, or none when no answer came.
    std::optional<bool> Fetch(const std::string& who = "b") {
        std::optional<bool> out;
        m->FetchGifts(who, [&](bool ok) { out = ok; });
        StepUntil([&] { return out.has_value(); });
        // An answered fetch can leave other requests running, such as a retried mark; waiting for
        // them keeps later request counts exact.
        Settle();
        return out;
    }
    std::vector<std::string> Listed() const {
        std::vector<std::string> ids;
        m->ForEachGift([&](const Quillfen::SDK::MessageInfo& g) { ids.push_back(g.messageId); });
        return ids;
    }
    void Serve(const std::vector<json>& gifts) { inbox.Set("/player/messages", 200, json(gifts).dump()); }

    // The inbox's constructor returns once the server is running, so Base() already has its port
    // when SetUp asks for it.
    ScriptedInbox inbox;
    GameInfo* info = nullptr;
    Messenger* m = nullptr;
    BasicCount countChanges;
};

}  // namespace socialtest
