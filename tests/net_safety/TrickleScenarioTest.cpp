// The real game, a player in episode 4, and a bundle host that trickles a byte every half
// second: the stall timer never fires, the download's own deadline does, and the loading menu
// shows its retry popup.
#include <chrono>
#include <thread>

#include "RawListener.h"
#include "boot/AssetBundleMgr.h"
#include "boot_scenario/OnlineGameFixture.h"

using namespace onlinegame;
using namespace netsafety;
using Marrowick::AssetBundleMgr;
using Marrowick::UIManager;
using Clock = std::chrono::steady_clock;

// The game starts the download itself; the test only draws frames until the popup stands. The
// failure then has to come from the deadline, since bytes keep arriving.
TEST_F(OnlineGame, ATricklingEpisodeDownloadEndsAtItsDeadlineWithTheRetryPopup) {
    std::atomic<int64_t> firstByteAt{0};
    RawListener trickle([&](int fd, const std::string&, const std::function<bool()>& stopping) {
        int64_t none = 0;
        // Stores the time only while the value is still zero, so a further connection could not
        // move the start of the measurement.
        firstByteAt.compare_exchange_strong(none, Clock::now().time_since_epoch().count());
        if (!RawListener::Send(fd,
                               "HTTP/1.1 200 OK\r\nContent-Type: application/zip\r\nContent-Length: 100000\r\n\r\n"))
            return;
        while (!stopping() && RawListener::Send(fd, "P")) std::this_thread::sleep_for(std::chrono::milliseconds(500));
    });
    const int deadline = AssetBundleMgr::downloadDeadlineSeconds;
    // Puts the shared deadline back even when an ASSERT below leaves the test early.
    struct Restore {
        int v;
        ~Restore() { AssetBundleMgr::downloadDeadlineSeconds = v; }
    } restore{deadline};
    AssetBundleMgr::downloadDeadlineSeconds = 2;

    engine::Preferences::Instance().SetString("SAVE_GAME_DATA", R"({"Hearts":5,"LevelsUnlocked":60})");
    served.bundleConfig.assetsNames = {"episode4"};
    served.bundleConfig.bundleInfos = {{trickle.Url("episode4.level"), trickle.Url("episode4.scene"), "", 3}};
    SetServed(served);
    Start();

    auto errorShown = [&] {
        return TopPopup() == MenuType::POPUP_NOTIFICATION && !UIManager::Instance()->IsMenuInTransition();
    };
    // Bounds the wait, so a download that never ends fails the test instead of hanging it.
    const auto giveUp = Clock::now() + std::chrono::seconds(20);
    while (!errorShown() && Clock::now() < giveUp) driver->Frame();
    const auto shownAt = Clock::now();
    ASSERT_TRUE(errorShown()) << "no retry popup: the trickling download never ended";
    // Without a first byte the duration below would be counted from the clock's epoch.
    ASSERT_NE(firstByteAt.load(), 0);
    const double took =
        std::chrono::duration<double>(shownAt - Clock::time_point(Clock::duration(firstByteAt.load()))).count();
    // The client's deadline may start before the host stamps the first byte, so the measured time
    // can be a little under 2 s.
    EXPECT_GT(took, 1.5) << "ended before its deadline";
    // The 4 s of slack leave room for the proxy attempt and the menu transition.
    EXPECT_LT(took, 2 + 4.0) << "the popup came long after the deadline";
    EXPECT_EQ(Current(), MenuType::MENU_LOADING);
    EXPECT_EQ(trickle.Connections(), 1) << "one direct attempt";
    EXPECT_EQ(proxyRequests, 1) << "then once through the proxy";
}
