// A compressed answer that unpacks to hundreds of megabytes (a few MB on the wire) is cut at
// its cap as it unpacks: the process's peak memory stays low, the download fails with a log
// line, and the game goes on with its fallback.
#include <fstream>

#include "GzipBomb.h"
#include "RawBackEndTest.h"
#include "engine/platform/Log.h"

using namespace boottest;
using namespace netsafety;
using Marrowick::AssetBundleMgr;
using Marrowick::GameConfig;
using Marrowick::RemoteConfig;

namespace {
constexpr uint64_t kUnpacked = uint64_t(600) << 20;
constexpr long kPeakLimitKb = 300 * 1024;

const std::string& Bomb() {
    static const std::string bytes = GzipZeros(kUnpacked);
    return bytes;
}
// Peak resident memory from now on: the high-water mark is reset to the current size.
bool ResetPeak() { return static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5"); }
long PeakKb() {
    std::ifstream in("/proc/self/status");
    std::string key;
    long value = -1;
    while (in >> key)
        if (key == "VmHWM:" && in >> value) return value;
        else in.ignore(1 << 10, '\n');
    return -1;
}
}  // namespace

class GzipBombTest : public RawBackEndTest {
protected:
    RawListener& BackEnd() override { return backEnd; }
    bool Run(engine::Routine r) { return RunToEnd(std::move(r), 60); }
    int Bombs() {
        int n = 0;
        for (const std::string& h : backEnd.Heads())
            n += PathOf(h).rfind(bombed, 0) == 0 || PathOf(h).rfind("/game/proxy", 0) == 0;
        return n;
    }

    std::string bombed;  // paths starting with it get the bomb, as does the proxy
    RawListener backEnd{[this](int fd, const std::string& head, const auto&) {
        const std::string path = PathOf(head);
        if (path.rfind(bombed, 0) == 0 || path.rfind("/game/proxy", 0) == 0) {
            RawListener::Send(fd,
                              "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Type: application/json\r\n"
                              "Content-Length: " +
                                  std::to_string(Bomb().size()) + "\r\nConnection: close\r\n\r\n");
            RawListener::Send(fd, Bomb());
        } else if (path == "/rc/config") {
            RawListener::Send(fd,
                              Answer("200 OK", "", nlohmann::json{{"message", backEnd.Url("files/cfg.json")}}.dump()));
        } else {
            RawListener::Send(fd, Answer("404 Not Found", "", ""));
        }
    }};
};

TEST_F(GzipBombTest, ACompressedBombIsCutAtItsCapAndThePeakMemoryStaysLow) {
    ASSERT_GT(Bomb().size(), 3u << 20);
    AssetBundleMgr* mgr = EpisodeFourBundles();

    struct Case {
        const char* name;
        const char* bombed;
        std::function<void()> run;
    };
    std::vector<GameConfig> delivered;
    auto collect = [&delivered](GameConfig c) { delivered.push_back(std::move(c)); };
    const Case cases[] = {
        {"bundle", "/b/",
         [&] {
             bool ok = true;
             std::string error;
             ASSERT_TRUE(Run(mgr->StartDownloadEpisode(4, [&](bool o, std::string e) { ok = o, error = e; })));
             EXPECT_FALSE(ok);
             EXPECT_EQ(error, "storage");
             EXPECT_FALSE(mgr->IsAssetBundleReady(4));
         }},
        {"configuration file, then through the proxy", "/files/",
         [&] {
             RemoteConfig::Instance().Reset();
             delivered.clear();
             ASSERT_TRUE(Run(RemoteConfig::Instance().StartLoadingConfig(info, collect)));
             ASSERT_EQ(delivered.size(), 1u);
             EXPECT_EQ(delivered[0].cfgId, "packaged");
         }},
        {"configuration answer", "/rc/",
         [&] {
             RemoteConfig::Instance().Reset();
             delivered.clear();
             ASSERT_TRUE(Run(RemoteConfig::Instance().StartLoadingConfig(info, collect)));
             ASSERT_EQ(delivered.size(), 1u);
             EXPECT_EQ(delivered[0].cfgId, "packaged");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bombed = c.bombed;
        const int before = Bombs();
        engine::LogCapture log;
        ASSERT_TRUE(ResetPeak()) << "cannot reset the peak memory mark";
        c.run();
        const long peak = PeakKb();
        EXPECT_GT(Bombs(), before) << "the bomb was not asked for";
        EXPECT_GT(peak, 0);
        EXPECT_LT(peak, kPeakLimitKb) << "peak " << peak / 1024 << " MB";
        EXPECT_TRUE(log.Contains("answer larger than")) << "no log line says why";
    }
}
