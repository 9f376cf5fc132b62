/*
 * Runs the gift screens: one tab sends hearts to friends, the other collects hearts received, with
 * a badge, an invite button and a loading indicator beside them. Both tabs fill pooled GiftItem
 * rows using FBManager's friend list and exchange gifts through Messenger. Friends already served
 * today are kept in OfflineData as a comma-separated list next to the date it belongs to; when
 * nobody is left, a countdown runs to local midnight and the list starts afresh. Answers can come
 * after a row or tab has changed, so they are checked against the object, the row's id or a
 * generation number.
 */
#include "social/GiftPopup.h"

#include <algorithm>

#include "core/Logger.h"
#include "core/OfflineData.h"
#include "core/Utils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Template.h"
#include "engine/gfx/Texture.h"
#include "core/GameSettings.h"
#include "progress/SaveGameData.h"
#include "services/QuillfenSDK.h"
#include "social/FBManager.h"
#include "social/Messenger.h"
#include "ui/Localization.h"
#include "ui/UIManager.h"

namespace Marrowick {

using Quillfen::Utilities::Logger;
using Quillfen::Utilities::OfflineData;
using Quillfen::Utilities::Utils;

namespace {

constexpr const char* TAG = "[Gift]";

// Accepts an unset reference, so optional parts of a row or tab need no test at the call. An
// object already in the wanted state is left alone, which avoids needless enable and disable work.
void Show(const engine::Ref<engine::GameObject>& go, bool show) {
    if (go && go->activeSelf() != show) go->SetActive(show);
}

bool Online() { return Quillfen::SDK::QuillfenSDK::IsInternetConnected(); }

void NoConnectionNotice() {
    if (UIManager* ui = UIManager::Instance()) ui->Notify(Localization::GetTextWithID("UI_NO_INTERNET_CONNECTED"));
    else Logger::Important("no connection", TAG);
}

// Gives the same comma form that IsInSentList reads: "11" and "22" become "11,22".
std::string Joined(const std::vector<std::string>& ids) {
    std::string s;
    for (const auto& id : ids) s += (s.empty() ? "" : ",") + id;
    return s;
}

}  // namespace

// ---- Helpers ----

void FirstGiftStep(BasicEvent* initFireBaseEvent) {
    // The presence of the key is the mark, not its value: false is stored and still means done.
    // Sending and collecting both come here, and whichever succeeds first raises the event; later
    // calls return at once.
    if (OfflineData::ContainsKey(GiftKeys::FIRST_INIT_FIREBASE)) return;
    OfflineData::SetBool(GiftKeys::FIRST_INIT_FIREBASE, false);
    if (initFireBaseEvent) initFireBaseEvent->Raise();
}

// Compares whole entries. With the list "123,45" and the id "12", a plain text search would find a
// match inside "123", while this gives false.
bool IsInSentList(const std::string& list, const std::string& id) {
    if (id.empty()) return false;
    size_t start = 0;
    while (start <= list.size()) {
        // When no comma is left, find gives npos, and min turns that into the list's end, so the
        // last entry is compared like the others. start then becomes size + 1 and the loop stops.
        const size_t end = std::min(list.find(',', start), list.size());
        if (list.compare(start, end - start, id) == 0 && end - start == id.size()) return true;
        start = end + 1;
    }
    return false;
}

int SecondsToNextDay(DateTime now) {
    using namespace std::chrono;
    // Midnight is the start of today plus one day. At 23:59:30 the result is 30, and at exactly
    // 00:00:00 it is 86400. A part of a second is rounded up, so the result is never 0 while the
    // day lasts.
    const auto midnight = floor<days>(now) + days{1};
    return static_cast<int>(ceil<seconds>(midnight - now).count());
}

// ---- GiftItem ----

void GiftItem::OnButtonPressed() {
    if (ButtonCallback) ButtonCallback(this);
}

void GiftItem::SetEven(bool isEven) {
    // Needs two colours, the first for even rows and the second for odd ones; with fewer the
    // background stays as it is.
    if (Background && HierachyColors.size() >= 2) Background->color = HierachyColors[isEven ? 0 : 1];
}

void GiftItem::SetTexture(const std::shared_ptr<engine::Texture2D>& tex) {
    if (Avatar) Avatar->texture = tex;
}

void GiftItem::ShowButton(bool show) { Show(button, show); }
bool GiftItem::IsButtonShown() const { return button && button->activeSelf(); }

void GiftItem::RequestPicture(const std::string& profileId) {
    // A pooled row still holds the picture of the friend it showed before, so it is cleared first
    // and stays empty if no friend profile or picture is found.
    SetTexture(nullptr);
    FBManager* fb = FBManager::Instance();
    std::shared_ptr<UserProfile> profile = fb ? fb->GetFriend(profileId) : nullptr;
    if (!profile) return;
    engine::Ref<GiftItem> self(this);
    // ItemID has to be set before RequestPicture is called, since it is what identifies the row
    // later. It need not equal profileId: inbox rows carry a message id there.
    const std::string shownId = ItemID;
    profile->RequestAvatar([self, shownId](const std::string&, const std::shared_ptr<engine::Texture2D>& tex) {
        // A pooled row may show someone else by the time the picture arrives.
        if (self && self->ItemID == shownId) self->SetTexture(tex);
    });
}

// ---- GiftingTab ----

void GiftingTab::Start() {
    // OnEnable does nothing until this flag is set, so the first opening fills the list from here
    // and later openings fill it from OnEnable.
    isStarted = true;
    CheckDayEnd();
    RefreshList();
}

void GiftingTab::OnEnable() {
    if (!isStarted) return;
    CheckDayEnd();
    RefreshList();
}

void GiftingTab::OnDisable() {
    // The flag has to go with the routine: RecheckTimer starts a countdown only while counting_ is
    // false, so a flag left on would stop it from coming back when the tab is reopened.
    if (counting_) StopRoutine(countDown_);
    counting_ = false;
    Show(objWaiting, false);
}

void GiftingTab::Loading(bool show) {
    if (ShowLoadingEvent) ShowLoadingEvent->Raise(show);
}

// A row counts as free while its object is inactive. The caller must therefore activate the row it
// got before asking for another, or it will be given the same one again.
GiftItem* GiftingTab::TakeRow() {
    for (auto& r : poolItems)
        if (r && !r->gameObject()->activeSelf()) return r.Get();
    engine::GameObject* go = engine::Template::InstantiateNamed(ItemTemplate, Content.Get());
    GiftItem* row = go ? go->GetComponent<GiftItem>() : nullptr;
    if (!row) {
        Logger::Error("cannot make a row from " + ItemTemplate, TAG);
        return nullptr;
    }
    if (row->ButtonText) row->ButtonText->SetText(Localization::GetTextWithID("UI_SEND"));
    Show(row->SubText, false);
    poolItems.emplace_back(row);
    return row;
}

// Returns the rows to the pool at once and rereads the sent list, then fills the rows when the
// friends arrive. The loading state switched on here has to be switched off on each way out,
// including the one without a manager.
void GiftingTab::RefreshList() {
    for (auto& r : poolItems)
        if (r) r->gameObject()->SetActive(false);
    SentIds = OfflineData::GetString(GiftKeys::GIFT_SENT_IDS, "");
    Loading(true);
    FBManager* fb = FBManager::Instance();
    if (!fb) {
        Loading(false);
        return;
    }
    engine::Ref<GiftingTab> self(this);
    fb->RequestFriendList([self](const FBManager::FriendsMap&) {
        if (!self) return;
        GiftingTab* t = self.Get();
        // Hidden a second time because two refreshes may wait for the same friend read. Without
        // this, the second answer would add its rows below those of the first.
        for (auto& r : t->poolItems)
            if (r) r->gameObject()->SetActive(false);
        t->totalAvailableGift = 0;
        int index = 0;
        for (const auto& f : FBManager::Instance()->FriendsInOrder()) {
            GiftItem* row = t->TakeRow();
            if (!row) break;
            if (row->MainText) row->MainText->SetText(f->Name);
            row->ItemID = f->Id;
            row->ButtonCallback = [self](GiftItem* item) {
                if (self) self->OnSendGiftPressed(item);
            };
            if (row->ButtonText) row->ButtonText->SetText(Localization::GetTextWithID("UI_SEND"));
            // A friend can be sent a gift if not served today and not part of a send still under
            // way. A refresh during a send therefore does not bring the button back.
            const bool available = !IsInSentList(t->SentIds, f->Id) && !t->sending_.count(f->Id);
            row->ShowButton(available);
            row->SetEven(index % 2 == 0);
            row->RequestPicture(f->Id);
            row->gameObject()->SetActive(true);
            if (available) ++t->totalAvailableGift;
            ++index;
        }
        t->Loading(false);
        // Needs the finished count: with nobody left it starts the countdown, otherwise it hides
        // it.
        t->RecheckTimer();
    });
}

std::string GiftingTab::GiftText() const {
    FBManager* fb = FBManager::Instance();
    return Localization::Format(Localization::GetTextWithID("PN_SEND_GIFT"), fb ? fb->GetUserName() : std::string());
}

void GiftingTab::OnSendGiftPressed(GiftItem* item) {
    PlayUISound(SoundIDs::SFX_ACCEPT);
    if (!item) return;
    if (!Online()) {
        NoConnectionNotice();
        return;
    }
    // Checked again at the press, as the row may have been served since it was drawn, for example
    // by the send to all friends.
    if (IsInSentList(SentIds, item->ItemID) || sending_.count(item->ItemID)) return;
    // The button goes and the count drops before the answer is known. OnSent puts both back if the
    // send fails.
    item->ShowButton(false);
    --totalAvailableGift;
    SendGroup({item->ItemID});
}

void GiftingTab::SendAllFriends() {
    PlayUISound(SoundIDs::SFX_ACCEPT);
    if (!Online()) {
        NoConnectionNotice();
        return;
    }
    // Works from the rows on display, so the friends chosen are those the player sees.
    std::vector<std::string> ids;
    for (auto& r : poolItems) {
        if (!r || !r->gameObject()->activeSelf() || r->ItemID.empty()) continue;
        if (IsInSentList(SentIds, r->ItemID) || sending_.count(r->ItemID)) continue;
        r->ShowButton(false);
        ids.push_back(r->ItemID);
    }
    // One message takes only so many recipients, so the ids go out in groups. If the limit were
    // 50, 120 friends would make groups of 50, 50 and 20. Each group gets its own answer, so a
    // failed one affects only its own friends.
    for (size_t at = 0; at < ids.size(); at += Messenger::MAX_RECIPIENTS)
        SendGroup(std::vector<std::string>(
            ids.begin() + static_cast<std::ptrdiff_t>(at),
            ids.begin() + static_cast<std::ptrdiff_t>(std::min(ids.size(), at + Messenger::MAX_RECIPIENTS))));
    totalAvailableGift = 0;
    RecheckTimer();
}

void GiftingTab::SendGroup(const std::vector<std::string>& ids) {
    Messenger* m = Messenger::Instance();
    FBManager* fb = FBManager::Instance();
    const std::string me = fb ? fb->GetUserID() : std::string();
    if (!m || me.empty() || ids.empty()) {
        // Failing early takes the same way as a refused send, so the hidden buttons come back and
        // the player is told.
        OnSent(ids, false);
        return;
    }
    // Marked before the message goes out, so a press or refresh from now until the answer cannot
    // send to the same friend again.
    sending_.insert(ids.begin(), ids.end());
    engine::Ref<GiftingTab> self(this);
    m->SendMessage(me, Joined(ids), GiftText(), "heart", Messenger::GIFT, [self, ids](bool ok) {
        if (self) self->OnSent(ids, ok);
    });
}

void GiftingTab::AppendSent(const std::vector<std::string>& ids) {
    // Reads the stored list again so that the new ids join what is saved now. With "11,22" stored
    // and the ids 22 and 33, the result is "11,22,33".
    SentIds = OfflineData::GetString(GiftKeys::GIFT_SENT_IDS, "");
    for (const auto& id : ids)
        if (!IsInSentList(SentIds, id)) SentIds += (SentIds.empty() ? "" : ",") + id;
    OfflineData::SetString(GiftKeys::GIFT_SENT_IDS, SentIds);
}

void GiftingTab::OnSent(const std::vector<std::string>& ids, bool ok) {
    // Done for success and failure alike; an id left behind here would keep that friend blocked.
    for (const auto& id : ids) sending_.erase(id);
    if (ok) {
        // Only a gift the server took counts: served for the day, the goal's counter, the marker.
        AppendSent(ids);
        FirstGiftStep(InitFireBaseEvent);
        if (gameData) gameData->AddGiftsSent(static_cast<int>(ids.size()));
        RecheckTimer();
        return;
    }
    Logger::Error("a gift to " + std::to_string(ids.size()) + " friend(s) was not sent", TAG);
    // Looks rows up by id instead of remembering them, because a refresh during the send may have
    // given the rows to other friends.
    for (auto& r : poolItems)
        if (r && r->gameObject()->activeSelf() && std::find(ids.begin(), ids.end(), r->ItemID) != ids.end()) {
            r->ShowButton(true);
            ++totalAvailableGift;
        }
    // Stops a countdown that began when these friends were taken off the count.
    RecheckTimer();
    NoConnectionNotice();
}

void GiftingTab::CheckDayEnd() {
    const std::string stored = OfflineData::GetString(GiftKeys::GIFT_TODAY, "");
    DateTime day;
    const DateTime now = LocalNow();
    if (!stored.empty() && Utils::TryParseShortDateString(stored, day)) {
        using namespace std::chrono;
        const auto diff = (floor<days>(now) - floor<days>(day)).count();
        // Besides the same day, a stored date one day ahead of the clock is accepted, so a clock
        // set back across midnight does not empty the list. With the 10th stored, the 10th and the
        // 9th keep the list, while the 11th and the 8th reset it.
        if (diff == 0 || diff == -1) return;
        ResetSave();
        if (isStarted && gameObject()->activeInHierarchy()) RefreshList();
        return;
    }
    // Reached with no date stored or one that cannot be read: today is written as the start, and
    // the sent list is left as it is.
    OfflineData::SetString(GiftKeys::GIFT_TODAY, Utils::ConvertDateTimeToShortDateString(now));
}

// List and date are written together. If the old date stayed, the next check would see another day
// again and clear gifts sent since.
void GiftingTab::ResetSave() {
    SentIds.clear();
    OfflineData::SetString(GiftKeys::GIFT_SENT_IDS, "");
    OfflineData::SetString(GiftKeys::GIFT_TODAY, Utils::ConvertDateTimeToShortDateString(LocalNow()));
}

void GiftingTab::RecheckTimer() {
    // Called whenever the count has changed. The test of counting_ keeps a second countdown from
    // starting beside a running one.
    if (totalAvailableGift <= 0) {
        UpdateTimer();
        if (totalWaitSeconds > 0 && !counting_) {
            counting_ = true;
            countDown_ = StartRoutine(StartCountDown());
        }
    } else {
        if (counting_) StopRoutine(countDown_);
        counting_ = false;
        Show(objWaiting, false);
    }
}

void GiftingTab::UpdateTimer() { totalWaitSeconds = SecondsToNextDay(LocalNow()); }

engine::Routine GiftingTab::StartCountDown() {
    Show(objWaiting, true);
    while (true) {
        // From the clock each time: a late frame or a moved clock never ends the day early.
        UpdateTimer();
        if (lbTime) lbTime->SetText(Utils::GetTimeString(totalWaitSeconds));
        // The day is noted before the wait and compared after it, so the loop ends on a change of
        // date rather than on a count reaching zero.
        const DateTime day = LocalNow();
        co_await engine::WaitForSecondsRealtime{1};
        if (std::chrono::floor<std::chrono::days>(LocalNow()) != std::chrono::floor<std::chrono::days>(day)) break;
    }
    // Cleared before the refresh, which can lead to RecheckTimer; with the flag still set, that
    // would try to stop this very routine while it is running.
    counting_ = false;
    // The day check stores the new date and empties the list.
    CheckDayEnd();
    RefreshList();
}

// ---- GiftsInboxTab ----

void GiftsInboxTab::Start() {
    isStarted = true;
    RefreshList();
}

void GiftsInboxTab::OnEnable() {
    if (isStarted) RefreshList();
}

void GiftsInboxTab::Loading(bool show) {
    if (ShowLoadingEvent) ShowLoadingEvent->Raise(show);
}

// Follows the same rule as the sending tab: an inactive row is free, so the caller activates it
// before taking the next.
GiftItem* GiftsInboxTab::TakeRow() {
    for (auto& r : poolItems)
        if (r && !r->gameObject()->activeSelf()) return r.Get();
    engine::GameObject* go = engine::Template::InstantiateNamed(InboxItemTemplate, Content.Get());
    GiftItem* row = go ? go->GetComponent<GiftItem>() : nullptr;
    if (!row) {
        Logger::Error("cannot make a row from " + InboxItemTemplate, TAG);
        return nullptr;
    }
    poolItems.emplace_back(row);
    return row;
}

int GiftsInboxTab::ShownRows() const {
    int n = 0;
    for (const auto& r : poolItems)
        if (r && r->gameObject()->activeSelf()) ++n;
    return n;
}

void GiftsInboxTab::RefreshList() {
    for (auto& r : poolItems)
        if (r) r->gameObject()->SetActive(false);
    Show(EmptyObject, false);
    Loading(true);
    FBManager* fb = FBManager::Instance();
    Messenger* m = Messenger::Instance();
    const std::string me = fb ? fb->GetUserID() : std::string();
    if (!fb || !m || me.empty()) {
        // Without a session this shows the empty notice and ends the loading state, instead of
        // leaving the indicator on.
        ListGifts(false);
        return;
    }
    // Only the newest refresh may fill the list. An older one that answers late returns without
    // touching the rows or the loading state and leaves both to its successor.
    const int gen = ++generation_;
    engine::Ref<GiftsInboxTab> self(this);
    // Senders are shown by their friend rows: the friends are read first.
    fb->RequestFriendList([self, gen, me](const FBManager::FriendsMap&) {
        if (!self || gen != self->generation_) return;
        Messenger* m = Messenger::Instance();
        if (!m) return self->ListGifts(false);
        m->FetchGifts(me, [self, gen](bool ok) {
            if (self && gen == self->generation_) self->ListGifts(ok);
        });
    });
}

void GiftsInboxTab::ListGifts(bool ok) {
    for (auto& r : poolItems)
        if (r) r->gameObject()->SetActive(false);
    Messenger* m = Messenger::Instance();
    FBManager* fb = FBManager::Instance();
    if (ok && m && fb && m->GiftCount() > 0) {
        // A copy is walked, so whatever MarkRead does to the inbox's own list cannot disturb the
        // loop below.
        std::vector<Quillfen::SDK::MessageInfo> gifts;
        m->ForEachGift([&](const Quillfen::SDK::MessageInfo& g) { gifts.push_back(g); });
        std::set<std::string> seen;
        for (const auto& g : gifts) {
            if (seen.count(g.fromFacebookId)) {
                // One gift per sender per listing; the others are used up without a heart.
                m->MarkRead(g.messageId);
                continue;
            }
            seen.insert(g.fromFacebookId);
            auto sender = fb->GetFriend(g.fromFacebookId);
            // A sender outside the friend list has no name or picture to show, so this gift gets
            // no row and is not marked read here.
            if (!sender) {
                Logger::Warning("Friend null", TAG);
                continue;
            }
            GiftItem* row = TakeRow();
            if (!row) break;
            if (auto* sub = row->SubText ? row->SubText->GetComponent<engine::Text>() : nullptr)
                sub->SetText("Sent you a gift");
            Show(row->SubText, true);
            if (row->ButtonText) row->ButtonText->SetText("+1");
            // Here the row's id is the message, not the friend, because collecting needs the
            // message. It is set before RequestPicture, which remembers it.
            row->ItemID = g.messageId;
            engine::Ref<GiftsInboxTab> self(this);
            row->ButtonCallback = [self](GiftItem* item) {
                if (self) self->OnCollectGiftPressed(item);
            };
            if (row->MainText) row->MainText->SetText(sender->Name);
            row->ShowButton(true);
            // Called before the row is activated, so it counts only the rows above: the first row
            // gets 0 and is even, the second gets 1 and is odd.
            row->SetEven(ShownRows() % 2 == 0);
            row->gameObject()->SetActive(true);
            row->RequestPicture(sender->Id);
        }
    }
    Show(EmptyObject, ShownRows() == 0);
    Loading(false);
}

void GiftsInboxTab::OnCollectGiftPressed(GiftItem* item) {
    PlayUISound(SoundIDs::SFX_ACCEPT);
    if (!item || !item->gameObject()->activeSelf()) return;
    if (!Online()) {
        NoConnectionNotice();
        return;
    }
    Messenger* m = Messenger::Instance();
    // Copied first because the row's own id is cleared two lines down, which also makes a picture
    // still loading for this row miss its check.
    const std::string id = item->ItemID;
    item->gameObject()->SetActive(false);
    item->ItemID.clear();
    // Shows the empty notice as soon as the last row has been taken.
    Show(EmptyObject, ShownRows() == 0);
    if (!m || id.empty() || m->IsCollected(id)) return;
    // Taken off the list (and stored) first, then the heart is saved, then the mark goes out:
    // a crash at any point never gives the heart twice, and one after the collect keeps it.
    m->Collect(id);
    if (gameData) {
        gameData->AddHearts(1);
        gameData->SaveLocal();
    }
    FirstGiftStep(InitFireBaseEvent);
    m->MarkRead(id);
}

// ---- Badge, invite, loading ----

std::string GiftNotify::CountText(int count) { return count >= 100 ? "99+" : std::to_string(count); }

void GiftNotify::Start() {
    isStartCall = true;
    UpdateGiftNotification();
}

void GiftNotify::UpdateGiftNotification() {
    // A change event may come before Start; it is ignored, and Start then draws the current count
    // itself.
    if (!isStartCall) return;
    Messenger* m = Messenger::Instance();
    // Without an inbox the count is 0, which hides the badge.
    const int count = m ? m->GiftCount() : 0;
    if (number) number->SetText(CountText(count));
    Show(Notify, count > 0);
}

void InviteFriendButton::OnEnable() {
    if (RewardNumber) RewardNumber->SetText("+" + std::to_string(GameSettings::InvitedReward));
    // With no reward set, the whole group is hidden, so a "+0" is never seen.
    Show(RewardedGroup, GameSettings::InvitedReward > 0);
}

void InviteFriendButton::OnPressed() {
    PlayUISound(SoundIDs::SFX_ACCEPT);
    if (FBInviteEvent) FBInviteEvent->Raise();
}

void LoadingIndicator::Show(bool show) {
    // Without a target it switches the object it sits on. The member's name hides the file's own
    // Show helper, so the same test is written out here.
    engine::GameObject* go = target ? target.Get() : gameObject();
    if (go && go->activeSelf() != show) go->SetActive(show);
}

void RegisterGiftTypes() {
    auto& reg = engine::ComponentRegistry::Instance();
    // These names are how data refers to types, fields and methods, so a changed string breaks the
    // data and not the build. OnButtonPressed is the method data can bind to; what it does is
    // decided by the ButtonCallback that each tab sets in code.
    reg.Register<GiftItem>("GiftItem")
        .Base<engine::Behaviour>()
        .Field("Avatar", &GiftItem::Avatar)
        .Field("MainText", &GiftItem::MainText)
        .Field("SubText", &GiftItem::SubText)
        .Field("ButtonText", &GiftItem::ButtonText)
        .Field("Background", &GiftItem::Background)
        .Field("button", &GiftItem::button)
        .Field("HierachyColors", &GiftItem::HierachyColors)
        .Method("OnButtonPressed", &GiftItem::OnButtonPressed);
    reg.Register<GiftingTab>("GiftingTab")
        .Base<engine::Behaviour>()
        .Field("gameData", &GiftingTab::gameData)
        .Field("ItemTemplate", &GiftingTab::ItemTemplate)
        .Field("Content", &GiftingTab::Content)
        .Field("ShowLoadingEvent", &GiftingTab::ShowLoadingEvent)
        .Field("InitFireBaseEvent", &GiftingTab::InitFireBaseEvent)
        .Field("objWaiting", &GiftingTab::objWaiting)
        .Field("lbTime", &GiftingTab::lbTime)
        .Method("SendAllFriends", &GiftingTab::SendAllFriends)
        .Method("RefreshList", &GiftingTab::RefreshList);
    // Has its own template and event fields, so data can give the inbox other rows and channels
    // than the sending tab.
    reg.Register<GiftsInboxTab>("GiftsInboxTab")
        .Base<engine::Behaviour>()
        .Field("gameData", &GiftsInboxTab::gameData)
        .Field("InitFireBaseEvent", &GiftsInboxTab::InitFireBaseEvent)
        .Field("InboxItemTemplate", &GiftsInboxTab::InboxItemTemplate)
        .Field("Content", &GiftsInboxTab::Content)
        .Field("EmptyObject", &GiftsInboxTab::EmptyObject)
        .Field("ShowLoadingEvent", &GiftsInboxTab::ShowLoadingEvent)
        .Method("RefreshList", &GiftsInboxTab::RefreshList);
    reg.Register<GiftNotify>("GiftNotify")
        .Base<engine::Behaviour>()
        .Field("number", &GiftNotify::number)
        .Field("Notify", &GiftNotify::Notify)
        .Method("UpdateGiftNotification", &GiftNotify::UpdateGiftNotification);
    reg.Register<InviteFriendButton>("InviteFriendButton")
        .Base<engine::Behaviour>()
        .Field("RewardedGroup", &InviteFriendButton::RewardedGroup)
        .Field("RewardNumber", &InviteFriendButton::RewardNumber)
        .Field("FBInviteEvent", &InviteFriendButton::FBInviteEvent)
        .Method("OnPressed", &InviteFriendButton::OnPressed);
    reg.Register<LoadingIndicator>("LoadingIndicator")
        .Base<engine::Behaviour>()
        .Field("target", &LoadingIndicator::target)
        .Method("Show", &LoadingIndicator::Show);
}

}  // namespace Marrowick
