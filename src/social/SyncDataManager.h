#pragma once
// The cloud save: fetches the player's record after a login, offers the conflict popup when
// the server's record differs, and uploads the local record when the app loses focus, when
// the player keeps the local copy and before a logout.
//
// Nothing is uploaded for an account until this run's fetch for it has settled: an empty
// server copy, a server copy that needs no choice, or a choice in the conflict popup. A fetch
// that failed, could not be read, or whose popup was closed without a choice keeps uploads
// off and is tried again at the next focus gain.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/Singletons.h"
#include "core/events/Channels.h"
#include "engine/core/Routine.h"
#include "progress/SyncGameData.h"
#include "services/Records.h"

namespace engine {
class Application;
}

namespace Marrowick {

class GameInfo;
class SaveGameData;

class SyncDataManager : public Quillfen::Utilities::SingletonPersistent<SyncDataManager> {
public:
    static constexpr const char* TAG = "[SyncData]";
    static constexpr const char* FBUID_KEY = "FBUID";
    // Real seconds a fetch waits for the device identity before it goes without one.
    static constexpr double QFUID_WAIT = 8;

    GameInfo* gameInfo = nullptr;
    SaveGameData* saveGameData = nullptr;
    BasicEvent* DataConflictEvent = nullptr;

    bool IsConflictData = false;
    bool isWaitingForSyncData = false;

    // Handlers (bound to the social login's channels and the popup's buttons in the assets).
    void OnFacebookLogin();
    void OnSynchronizationData();
    void OnFacebookLogout();
    void OnChooseMyData();
    void OnChooseServerData();
    // The popup went away without a choice (back, close): nothing settled, asked again later.
    void OnConflictDismissed();
    void ForceSynchronizeData(bool forceSync);
    void OnApplicationFocus(bool hasFocus) override;

    const std::optional<SyncGameData>& OnlineData() const { return onlineSaveData; }
    bool IsContactingServer() const { return *contacting_ > 0; }
    int RequestsInFlight() const { return *contacting_; }
    // Uploads are allowed for the logged-in account.
    bool CanUpload() const;
    // The fetch for the current account is waiting for the player's choice.
    bool IsConflictOffered() const { return state_ == FetchState::Offered; }

    // A record fit to be offered: counts and indices in range, a readable countdown. `why` says
    // what is wrong otherwise.
    static bool IsPlausible(const SyncGameData& record, std::string* why = nullptr);
    // "levels N, hearts H, friends invited K": what the log says of a record (never the ids).
    static std::string Summary(const SyncGameData& record);

    void OnDestroy() override;

private:
    enum class FetchState { None, InFlight, Failed, Offered, Settled };

    void BeginFetch(bool interactive);
    // Forgets everything about the account this run knew (another player, or a logout).
    void ForgetAccount(const std::string& id);
    engine::Routine FetchingData(std::string account, int generation);
    engine::Routine SynchronizingData(Quillfen::SDK::SyncInfo info, bool forceSync);
    void JudgeFetchBody(const std::string& body);
    // Raises DataConflictEvent when the menu manager can take the popup, until it is up.
    engine::Routine OfferConflict(int generation);
    static bool ConflictPopupUp();
    std::string BundleId() const;
    std::string QfUid() const;

    std::optional<SyncGameData> onlineSaveData;
    FetchState state_ = FetchState::None;
    std::string account_;
    bool interactive_ = false;
    int generation_ = 0;
    // Requests in flight, shared with their routines so a destroyed routine still counts down.
    std::shared_ptr<int> contacting_ = std::make_shared<int>(0);
};

// The cloud save, the conflict popup and the notification components, in the component registry.
void RegisterCloudTypes();
// A persistent object with SyncDataManager bound to the login channels and the conflict popup,
// push notifications and the local notifications. After the social services.
void CreateCloudServices(engine::Application& app);

}  // namespace Marrowick
