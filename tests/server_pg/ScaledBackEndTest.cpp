// Three instances over one PostgreSQL behind nginx (scripts/backend-scale.sh, TLS),
// a short load run of the day's mix, one instance killed with SIGKILL half way:
// no request fails, every acknowledged save reads back.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ServerChild.h"

using namespace servertest;

namespace {

bool Have(const char* program) {
    return std::system(
               ("command -v " + std::string(program) + " >/dev/null 2>&1 || test -x /usr/sbin/" + program).c_str()) == 0;
}

TEST(ScaledBackEnd, ShortLoadThroughNginxSurvivesAKilledInstance) {
    if (!Have("nginx")) GTEST_SKIP() << "skipped: nginx is not installed (apt-get install nginx)";
    if (std::system("bash -c 'ls /usr/lib/postgresql/*/bin/initdb >/dev/null 2>&1 || command -v initdb >/dev/null'") != 0)
        GTEST_SKIP() << "skipped: PostgreSQL is not installed (apt-get install postgresql)";
    const fs::path dir = FreshDir("scaled");
    const fs::path summary = dir / "summary.json";
    // The first instance dies at 2 s of 5. Enough players that each sends a few requests a second,
    // as many as a device's quota allows.
    const std::string load =
        std::string(MW_LOAD_BIN) +
        " --url \"$MW_SCALE_TLS_URL\" --ca \"$MW_SCALE_CA\" --token-file \"$MW_SCALE_TOKEN_FILE\""
        " --players 4000 --connections 8 --seconds 5 --kill-pid \"${MW_SCALE_PIDS%% *}\" --kill-at 2"
        " --summary " +
        summary.string();
    const std::string command = "MW_PG_FAST=1 bash " + std::string(MW_SOURCE_DIR) +
                                "/scripts/backend-scale.sh --scale 3 --tls" + " --build " + std::string(MW_BINARY_DIR) +
                                " --run " + (dir / "run").string() + " --settings " + (dir / "backend.json").string() +
                                " -- bash -c '" + load + "' > " + (dir / "out.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    const std::string out = ReadAll(dir / "out.txt");
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << out;
    ASSERT_TRUE(fs::exists(summary)) << out;
    const nlohmann::json s = nlohmann::json::parse(ReadAll(summary));
    EXPECT_TRUE(s["killed"].get<bool>()) << out;
    EXPECT_EQ(s["errors"], 0) << s["firstErrors"].dump();
    EXPECT_GT(s["requestsAfterKill"].get<long>(), 100) << "the other instances went on answering";
    EXPECT_EQ(s["playersSeen"], 4000);
    EXPECT_GT(s["savesChecked"].get<long>(), 50);
    EXPECT_EQ(s["savesLost"], 0);
    for (const char* kind :
         {"player/auth", "rc/config", "config file", "tracking/events", "player/data/save", "player/messages"})
        EXPECT_GT(s["byKind"][kind].get<long>(), 0) << kind;
    // The game's settings name nginx's TLS address, and nothing is left running.
    const nlohmann::json settings = nlohmann::json::parse(ReadAll(dir / "backend.json"));
    EXPECT_TRUE(settings["apiURL"].get<std::string>().starts_with("https://127.0.0.1:")) << settings.dump();
    EXPECT_FALSE(fs::exists(dir / "run/nginx/nginx.pid"));
    EXPECT_FALSE(fs::exists(dir / "run/pg/data/postmaster.pid"));
    fs::remove_all(dir);
}

// The read-back finds a save that was acknowledged and not kept: a server whose
// saves answer "ok" without storing (a test hook) fails the run.
TEST(LoadClient, CountsAcknowledgedSavesThatAreNotThere) {
    const fs::path dir = FreshDir("load-check");
    ServerChild server(dir, "sqlite", {"--test-hooks"});
    ASSERT_GT(server.Port(), 0) << server.Log();
    ASSERT_FALSE(
        server
            .PostJson(
                "/test/hooks",
                {{"fault",
                  {{"path", "/player/data/save"}, {"status", 200}, {"body", R"({"message":"ok"})"}, {"count", 100000}}}})
            .is_null());
    std::ofstream(dir / "load-token") << kPgToken << "\n";
    const std::string command = std::string(MW_LOAD_BIN) + " --url http://127.0.0.1:" + std::to_string(server.Port()) +
                                "/ --token-file " + (dir / "load-token").string() +
                                " --players 40 --connections 4 --seconds 1 --summary " +
                                (dir / "summary.json").string() + " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
    const nlohmann::json s = nlohmann::json::parse(ReadAll(dir / "summary.json"));
    EXPECT_EQ(s["errors"], 0);
    EXPECT_GT(s["savesChecked"].get<long>(), 0);
    EXPECT_EQ(s["savesLost"], s["savesChecked"]);
    fs::remove_all(dir);
}

}  // namespace
