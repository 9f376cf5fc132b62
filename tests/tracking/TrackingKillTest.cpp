// The game and the back end as processes: the game is killed for real (SIGKILL) again and again
// while its batches are in flight and its queue file is being written; in the end every event
// reaches the back end once.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "core/Utils.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "harness/Process.h"
#include "services/TrackingManager.h"

namespace fs = std::filesystem;
using Marrowick::TrackingEvent;
using Marrowick::TrackingEventList;

namespace {

const fs::path kGame = harness::GameExe();
const fs::path kServer = harness::ServerExe();
constexpr const char* kToken = "kill-test-token-81c2";
using harness::ReadText;
using harness::Stop;

class KillTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kGame) && fs::exists(kServer)) << "build the game and the server first";
        ASSERT_TRUE(server_.Start()) << ReadText(server_.Log());
    }
    void TearDown() override {
        server_.Stop();
        engine::Preferences::CloseInstance();
    }
    fs::path Settings() const { return server_.Settings(); }
    httplib::Client Client() const { return server_.Client(); }
    void Hooks(const nlohmann::json& body) { server_.Hooks(body); }
    // Answers the fault switch still holds for the tracking path (each request takes one).
    int FaultsLeft() {
        auto r = Client().Post("/test/hooks", "{}", "application/json");
        if (!r || r->status != 200) return -1;
        const auto faults = nlohmann::json::parse(r->body)["faults"];
        return faults.contains("/tracking/events") ? faults["/tracking/events"].get<int>() : 0;
    }
    nlohmann::json ReadBack() {
        auto r = Client().Get("/test/tracking/events");
        return r && r->status == 200 ? nlohmann::json::parse(r->body) : nlohmann::json();
    }
    pid_t StartGame() {
        return harness::Spawn({kGame.string(), "--headless", "--data", data_.Path().string(), "--backend",
                               Settings().string(), "--frames", "2000000"},
                              {}, data_.Path() / "game.log", true);
    }
    // The seeded events stored so far, by name, with how often each was kept.
    std::map<std::string, int> Seeded() {
        std::map<std::string, int> kept;
        const nlohmann::json back = ReadBack();
        for (const auto& e : back["events"])
            if (e["id"] == "seeded-session") ++kept[e["eventName"].get<std::string>()];
        return kept;
    }

    engine::ScopedTempFolder serverDir_{"mw-kill-server"};
    engine::ScopedTempFolder data_{"mw-kill-game"};
    harness::Backend server_{serverDir_.Path(), kToken};
};

}  // namespace

TEST_F(KillTest, KillsWhileBatchesAreInFlightOrTheFileIsWrittenLoseNothingAndKeepEachEventOnce) {
    constexpr int kEvents = 40;
    {
        engine::Paths::SetPersistentDataPath(data_.Path());
        engine::Preferences::Instance().SetInt("FIRST_PLAY", 1);
        engine::Preferences::CloseInstance();
        TrackingEventList list;
        for (int i = 0; i < kEvents; ++i)
            list.events.push_back(
                {"k" + std::to_string(i), "", 1'700'000'000'000LL + i, "seeded-session", "c", "v", ""});
        ASSERT_TRUE(Quillfen::Utilities::Utils::SaveFile(list, Marrowick::TrackingManager::TRACKING_SAVE));
    }
    std::mt19937 rng(24);
    std::uniform_int_distribution<int> wait(50, 1100);
    constexpr int kKills = 6;
    for (int k = 0; k < kKills; ++k) {
        // Every answer comes 1.2 s late, so most kills land while a batch is out: first the
        // back end refuses the batches (a batch out at the kill is lost unless the game kept it),
        // then it stores them before its late answer (a batch out at the kill comes again).
        if (k == 0 || k == kKills / 2)
            Hooks(
                {{"fault",
                  {{"path", "tracking/events"}, {"status", 503}, {"delayMs", 1200}, {"count", 100000}, {"handle", k > 0}}}});
        const int before = FaultsLeft();
        const pid_t game = StartGame();
        // Killed while a batch is out: some time after the back end got it, before its answer.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (FaultsLeft() == before && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(wait(rng)));
        Stop(game, SIGKILL);
        // Whatever moment the kill came, the file is whole (or gone when everything was delivered).
        const fs::path file = data_.Path() / Marrowick::TrackingManager::TRACKING_SAVE;
        if (fs::exists(file)) {
            EXPECT_NO_THROW(Quillfen::Utilities::Utils::LoadFileFullPath<TrackingEventList>(file)) << "after kill " << k;
        }
    }
    const size_t beforeLast = Seeded().size();
    EXPECT_GT(beforeLast, 0u) << ReadText(data_.Path() / "game.log");
    EXPECT_LT(beforeLast, static_cast<size_t>(kEvents)) << "the kills came before the end";

    // The back end answers at once again; one more run delivers the rest.
    Hooks({{"fault", {{"path", "tracking/events"}, {"count", 0}}}});
    const pid_t game = StartGame();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (Seeded().size() < static_cast<size_t>(kEvents) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Stop(game, SIGTERM);

    const auto kept = Seeded();
    EXPECT_EQ(kept.size(), static_cast<size_t>(kEvents)) << ReadText(data_.Path() / "game.log");
    for (const auto& [name, count] : kept) EXPECT_EQ(count, 1) << name;
    // Only a batch that was out at a kill may come again: at most one batch per kill.
    const nlohmann::json back = ReadBack();
    EXPECT_LE(back["copies"].get<int>(), 5 * kKills);
    int batches = 0;
    for (const auto& n : back["batches"]) batches += n.get<int>() > 0;
    EXPECT_GE(batches, kEvents / 5);
}
