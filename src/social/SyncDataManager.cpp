/*
 * Keeps the player's progress in step with the server without letting an upload overwrite a server
 * copy that has not been judged. A login or sync request goes through BeginFetch to FetchingData,
 * and JudgeFetchBody then settles the account, offers a conflict or leaves the fetch failed.
 * Uploads pass through ForceSynchronizeData, which needs CanUpload, so they wait until the fetch
 * has settled or the player has chosen. The routines share state_, account_ and a generation
 * number; ForgetAccount raises that number so that fetches and offers begun for an earlier account
 * stop at their next check.
 */
#include "social/SyncDataManager.h"

#include <nlohmann/json.hpp>

#include "core/GameInfo.h"
#include "core/Logger.h"
#include "core/OfflineData.h"
#include "engine/core/Time.h"
#include "progress/LocalClock.h"
#include "progress/SaveGameData.h"
#include "services/DeviceInfo.h"
#include "services/QuillfenSDK.h"
#include "services/Requests.h"
#include "social/FBManager.h"
#include "ui/MenuItem.h"
#include "ui/UIManager.h"

namespace Marrowick {

using Quillfen::SDK::Endpoints;
using Quillfen::SDK::ResponseKind;
using Quillfen::SDK::Utils;
using Quillfen::Utilities::Logger;
using Quillfen::Utilities::OfflineData;

namespace {

// Counts a request in flight for as long as the routine that made it lives.
class InFlight {
public:
    // The count is shared, so it stays valid for a routine that still holds it, and the destructor
    // lowers it on each way out of the routine, including an early co_return or an exception.
    explicit InFlight(std::shared_ptr<int> count) : count_(std::move(count)) { ++*count_; }
    ~InFlight() {
        if (*count_ > 0) --*count_;
    }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;

private:
    std::shared_ptr<int> count_;
};

// The login as the social network's gateway reports it.
bool HasAccessToken() {
    const FBManager* fb = FBManager::Instance();
    return fb && fb->HasAccessToken();
}
// Empty when there is no manager, which BeginFetch treats as no login.
std::string UserId() {
    const FBManager* fb = FBManager::Instance();
    return fb ? fb->GetUserID() : std::string();
}

// An empty string counts as blank too, since the search then finds nothing.
bool IsBlank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

// Ids are joined with '-', so the count is the separators plus one: "12-34-56" has two and gives
// 3. Empty text is handled first, as it would otherwise count as 1.
int CountIds(const std::string& joined) {
    if (joined.empty()) return 0;
    int n = 1;
    for (char c : joined) n += c == '-';
    return n;
}

}  // namespace

// Checks a record from the server before it can be compared or offered. It stops at the first
// problem and, if why is given, names it there. Limits are inclusive: 99999 hearts pass and 100000
// fail.
bool SyncDataManager::IsPlausible(const SyncGameData& r, std::string* why) {
    auto fail = [why](const char* what) {
        if (why) *why = what;
        return false;
    };
    constexpr int kMaxCount = 1000000;
    if (r.Hearts < 0 || r.Hearts > 99999) return fail("Hearts out of range");
    if (r.LevelsUnlocked < 0 || r.LevelsUnlocked > 100000) return fail("LevelsUnlocked out of range");
    for (int v : {r.FriendsInvitedCount, r.GiftsSent, r.WatchStoryCount, r.RetentionDay})
        if (v < 0 || v > kMaxCount) return fail("a counter is out of range");
    if (r.ColorIndex < 0 || r.ColorIndex > 9999) return fail("ColorIndex out of range");
    DateTime moment;
    // An empty CountDownTime is accepted; only text that is present must parse as a date.
    if (!r.CountDownTime.empty() && !TryParseLongDate(r.CountDownTime, moment))
        return fail("CountDownTime is not a date");
    if (r.FriendsInvited.size() > 65536 || r.ColorStrings.size() > 65536) return fail("a text is too long");
    return true;
}

std::string SyncDataManager::Summary(const SyncGameData& r) {
    return "levels " + std::to_string(r.LevelsUnlocked) + ", hearts " + std::to_string(r.Hearts) +
           ", friends invited " + std::to_string(CountIds(r.FriendsInvited));
}

std::string SyncDataManager::BundleId() const { return Quillfen::SDK::QuillfenSDK::Platform().ApplicationIdentifier(); }
std::string SyncDataManager::QfUid() const { return Quillfen::SDK::DeviceInfo::Instance().QFUID(); }

// All four conditions are needed: a login, no pending question, a settled fetch, and that fetch
// belonging to the user logged in now. The last one stops an upload under a new login before its
// own fetch has been judged.
bool SyncDataManager::CanUpload() const {
    return HasAccessToken() && !isWaitingForSyncData && state_ == FetchState::Settled && account_ == UserId();
}

void SyncDataManager::OnDestroy() {
    // Raising the generation marks routines already started as outdated. A duplicate instance
    // leaves the number alone.
    if (!IsDuplicate()) ++generation_;
}

void SyncDataManager::OnFacebookLogin() {
    // Only a blank stored id is filled in, and the device identity is requested only on that
    // occasion and only with a back end. The fetch below runs either way.
    if (IsBlank(OfflineData::GetString(FBUID_KEY, ""))) {
        OfflineData::SetString(FBUID_KEY, UserId());
        if (gameInfo && gameInfo->HasBackEnd())
            StartRoutine(Quillfen::SDK::DeviceInfo::Instance().RequestingQFUID(*gameInfo, nullptr, false));
    }
    // A login kept from an earlier run fetches too: its first focus loss must not upload blind.
    BeginFetch(false);
}

// The interactive mode makes the fetch offer any conflict the save game reports, not only further
// progress on the server.
void SyncDataManager::OnSynchronizationData() { BeginFetch(true); }

void SyncDataManager::OnFacebookLogout() { ForgetAccount(""); }

// Returns to the state before any fetch, for the given account or for none when id is empty. The
// new generation makes a fetch or offer still running give up without touching the fresh state.
void SyncDataManager::ForgetAccount(const std::string& id) {
    ++generation_;
    account_ = id;
    state_ = FetchState::None;
    interactive_ = false;
    onlineSaveData.reset();
    IsConflictData = false;
    isWaitingForSyncData = false;
}

void SyncDataManager::BeginFetch(bool interactive) {
    const std::string id = UserId();
    if (id.empty()) {
        Logger::Error("fetch skipped: no valid login", TAG);
        return;
    }
    // Done before the state checks below, so a fetch in flight or a popup for the previous account
    // cannot hold back the new account's fetch.
    if (id != account_) ForgetAccount(id);
    // Once interactive, the account stays so until ForgetAccount: a quiet request arriving later
    // does not narrow what is offered.
    interactive_ = interactive_ || interactive;
    // Set before the early returns, so uploads are held even when no new request starts. Only
    // settling or ForgetAccount clears it; a failed fetch leaves it set.
    isWaitingForSyncData = true;
    // One fetch per account at a time; the one in flight judges with the latest mode.
    if (state_ == FetchState::InFlight) return;
    // The popup is up with this run's server copy: it stays the question.
    if (state_ == FetchState::Offered) return;
    if (!gameInfo || !gameInfo->HasBackEnd()) {
        // Failed rather than None, so the next focus gain tries again.
        state_ = FetchState::Failed;
        Logger::Error("FetchData Error: no back end", TAG);
        return;
    }
    state_ = FetchState::InFlight;
    StartRoutine(FetchingData(id, generation_));
}

// The account and generation are taken by value, because the routine compares them with the
// current ones after each long wait.
engine::Routine SyncDataManager::FetchingData(std::string account, int generation) {
    Logger::Important(std::string("FetchingData Call: ") + (IsContactingServer() ? "True" : "False"), TAG);
    // An upload in flight (the logout's, say) lands first, so this reads what it wrote.
    std::shared_ptr<int> contacting = contacting_;
    std::function<bool()> busy = [contacting] { return *contacting > 0; };
    co_await engine::WaitWhile(busy);
    // A login kept from the last run is announced before the device identity is asked for: the
    // fetch carries the QFUID once it comes, so the back end links this device to the account.
    const double until = engine::Time::realtimeSinceStartupAsDouble() + QFUID_WAIT;
    std::function<bool()> noIdentity = [this, until] {
        return QfUid().empty() && engine::Time::realtimeSinceStartupAsDouble() < until;
    };
    co_await engine::WaitWhile(noIdentity);
    // The waits above may span a logout or a new login; a request for the old account is then not
    // sent at all.
    if (generation != generation_) co_return;

    // Counted only after the waits. Counted earlier, this routine would keep the busy test true by
    // itself and never get past it.
    InFlight counted(contacting_);
    Quillfen::SDK::FetchInfo info{QfUid(), account, BundleId()};
    auto request = Utils::GetRequest(gameInfo->BaseURL() + Endpoints::DATA_FETCH, "POST", gameInfo->quillfenToken,
                                     Utils::GetBodyRawFromSerializeClass(info), Endpoints::TIMEOUT);
    request->SendWebRequest();
    co_await request;
    // Asked for another account (a logout or another login came meanwhile): not ours to judge.
    if (generation != generation_) co_return;
    // The login can change without ForgetAccount having run yet, so the generation alone is not
    // enough. The answer is dropped and uploads stay off.
    if (account != UserId()) {
        state_ = FetchState::Failed;
        co_return;
    }

    // Failure is the starting assumption: any path that does not reach Settled or Offered,
    // including the early returns of JudgeFetchBody, leaves uploads blocked and the fetch open to
    // a retry.
    state_ = FetchState::Failed;
    switch (Utils::Judge(*request)) {
        case ResponseKind::Failure: Logger::Error("FetchData Error: " + request->Error(), TAG); break;
        case ResponseKind::Other:
            Logger::Error("FetchData Error: " + request->Error() +
                              "  - with response code: " + std::to_string(request->ResponseCode()),
                          TAG);
            break;
        case ResponseKind::Success: try { JudgeFetchBody(request->Text());
            } catch (const std::exception& e) {
                // JudgeFetchBody may already have changed the state when it throws, so Failed is
                // set again.
                state_ = FetchState::Failed;
                Logger::Error(std::string("FetchData Error: ") + e.what(), TAG);
            }
            break;
    }
    if (state_ == FetchState::Failed) Logger::Error("uploads stay off until a fetch succeeds", TAG);
}

// Turns the answer into one of three results: Settled when there is nothing to ask, Offered when
// the player must choose, or the Failed already set by the caller on each early return.
void SyncDataManager::JudgeFetchBody(const std::string& body) {
    Logger::Important("FetchData info: " + std::to_string(body.size()) + " bytes", TAG);
    // Only an answer that says what the server holds counts: a missing "data" is not "no data".
    const nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
    // The lookup runs only on an object; other JSON gets end() and is rejected by the test that
    // follows.
    const auto data = answer.is_object() ? answer.find("data") : answer.end();
    if (!answer.is_object() || data == answer.end() || !data->is_string()) {
        Logger::Error("FetchData Error: unreadable answer", TAG);
        return;
    }
    // The record is JSON text inside a JSON string, so it is parsed a second time below. An empty
    // string or "{}" means that the server holds no record, which settles the account.
    const Quillfen::SDK::FetchResponse response{data->get<std::string>()};
    if (response.data.empty() || response.data == "{}") {
        Logger::Warning("Data empty on server", TAG);
        Logger::Important("no data on the server: uploads allowed", TAG);
        state_ = FetchState::Settled;
        isWaitingForSyncData = false;
        return;
    }
    SyncGameData online;
    std::string why;
    if (!SyncGameData::FromJson(response.data, online, &why)) {
        Logger::Error("FetchData Error: unreadable record: " + why, TAG);
        return;
    }
    if (!IsPlausible(online, &why)) {
        Logger::Error("FetchData Error: record out of range: " + why, TAG);
        return;
    }
    Logger::Important("online Save Data: " + Summary(online), TAG);
    if (!saveGameData) {
        Logger::Error("no save game to compare with", TAG);
        return;
    }
    const SyncGameData& local = saveGameData->LocalData();
    // A kept login offers only newer progress; an interactive one offers any difference.
    const bool offer = interactive_ ? saveGameData->IsConflictWith(online)
                                    : !online.IsDefault() && online.LevelsUnlocked > local.LevelsUnlocked;
    if (!offer) {
        Logger::Important("no conflict with the server copy", TAG);
        state_ = FetchState::Settled;
        isWaitingForSyncData = false;
        return;
    }
    // The copy and the flag are stored before the popup is requested, because PopupConflict reads
    // both when it opens and hides itself if either is missing.
    onlineSaveData = online;
    IsConflictData = true;
    state_ = FetchState::Offered;
    Logger::Important("conflict: local " + Summary(local), TAG);
    StartRoutine(OfferConflict(generation_));
}

bool SyncDataManager::ConflictPopupUp() {
    UIManager* ui = UIManager::Instance();
    MenuItem* top = ui ? ui->GetTopPopup() : nullptr;
    return top && top->GetMenuType() == MenuType::POPUP_CONFLICT;
}

// Each pass lasts at least one frame, and the loop gives up after 1800 passes. It also ends once
// the conflict is answered, dismissed or belongs to an older generation.
engine::Routine SyncDataManager::OfferConflict(int generation) {
    // The menu manager drops a popup asked for while another screen moves (the connect popup
    // closing after a login): ask when it is at rest, and again until the popup is up.
    for (int frames = 0; frames < 1800; ++frames) {
        if (generation != generation_ || state_ != FetchState::Offered) co_return;
        UIManager* ui = UIManager::Instance();
        // With no menu manager there is no transition to wait for and no popup to look for, so the
        // event is raised once.
        if (!ui) {
            if (DataConflictEvent) DataConflictEvent->Raise();
            co_return;
        }
        if (!ui->IsMenuInTransition()) {
            if (ConflictPopupUp()) co_return;
            if (DataConflictEvent) DataConflictEvent->Raise();
            co_await engine::NextFrame{};
            ui = UIManager::Instance();
            // The manager is looked up again after the frame's wait. A transition that has begun
            // by now is taken as the popup arriving; if nothing moved, the event is raised again
            // on a later pass.
            if (!ui || ui->IsMenuInTransition() || ConflictPopupUp()) co_return;
        }
        co_await engine::NextFrame{};
    }
    Logger::Error("the conflict popup could not be shown", TAG);
}

void SyncDataManager::OnChooseMyData() {
    // Answers count only while a conflict is on offer, so a repeated or late call changes nothing.
    if (state_ != FetchState::Offered) return;
    Logger::Important("the player keeps the local copy", TAG);
    onlineSaveData.reset();
    // The state and the waiting flag must change before the upload is requested, since CanUpload
    // tests both and would refuse it. The upload is forced so that another request in flight does
    // not cancel it.
    state_ = FetchState::Settled;
    isWaitingForSyncData = false;
    ForceSynchronizeData(true);
}

void SyncDataManager::OnChooseServerData() {
    if (state_ != FetchState::Offered) return;
    Logger::Important("the player takes the server copy", TAG);
    // Applied before the copy is released and before uploads are allowed again, so the next upload
    // carries the record just taken from the server.
    if (onlineSaveData && saveGameData) saveGameData->SyncWithData(*onlineSaveData);
    onlineSaveData.reset();
    state_ = FetchState::Settled;
    isWaitingForSyncData = false;
}

void SyncDataManager::OnConflictDismissed() {
    if (state_ != FetchState::Offered) return;
    Logger::Important("conflict left open: uploads stay off, asked again at the next focus gain", TAG);
    // isWaitingForSyncData stays set as well, so uploads remain blocked by both tests until a new
    // fetch settles.
    state_ = FetchState::Failed;
}

void SyncDataManager::ForceSynchronizeData(bool forceSync) {
    // Not being logged in is an ordinary case on focus loss, so it returns without a log line.
    if (!HasAccessToken()) return;
    if (!CanUpload()) {
        Logger::Important("Synchronize skipped: this account's fetch has not settled", TAG);
        return;
    }
    if (!gameInfo || !saveGameData) return;
    Logger::Important("Synchronize Call", TAG);
    // Built now: an upload asked for just before a logout carries the leaving player's id.
    Quillfen::SDK::SyncInfo info{QfUid(), account_, BundleId(), saveGameData->GetJSON()};
    StartRoutine(SynchronizingData(std::move(info), forceSync));
}

engine::Routine SyncDataManager::SynchronizingData(Quillfen::SDK::SyncInfo info, bool forceSync) {
    // An unforced upload is dropped, not queued, while the server is being contacted; a forced one
    // runs alongside.
    if (IsContactingServer() && !forceSync) co_return;
    InFlight counted(contacting_);
    Logger::Important("SynchronizingData start", TAG);
    auto request = Utils::GetRequest(gameInfo->BaseURL() + Endpoints::DATA_SAVE, "POST", gameInfo->quillfenToken,
                                     Utils::GetBodyRawFromSerializeClass(info), Endpoints::TIMEOUT);
    request->SendWebRequest();
    co_await request;
    // The outcome is only logged. A failed upload does not change the fetch state, so a later
    // focus loss can try again.
    switch (Utils::Judge(*request)) {
        case ResponseKind::Failure: Logger::Error("SynchronizingData Error: " + request->Error(), TAG); break;
        case ResponseKind::Other:
            Logger::Error("SynchronizingData Error: " + request->Error() +
                              "  - with response code: " + std::to_string(request->ResponseCode()),
                          TAG);
            break;
        case ResponseKind::Success:
            Logger::Important("SynchronizingData info: " + std::to_string(request->Text().size()) + " bytes", TAG);
            break;
    }
}

void SyncDataManager::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        // Leaving the app saves progress, but unforced, so it gives way to a request already
        // running.
        ForceSynchronizeData(false);
        return;
    }
    // A fetch that failed (or whose popup was left open) is tried again.
    if (state_ == FetchState::Failed && HasAccessToken()) BeginFetch(interactive_);
}

}  // namespace Marrowick
