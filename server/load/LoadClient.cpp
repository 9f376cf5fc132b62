// marrowick-load: a day's mix of the game's requests from many simulated players
// against a back end (one instance or nginx in front of several), for a fixed
// time, on keep-alive connections. Optionally kills one process (SIGKILL) part
// way through. Afterwards it reads back the last acknowledged save of every
// player and counts the ones that are not there.
//   marrowick-load --url BASE --token-file F [--ca FILE] [--players N] [--connections C]
//                  [--seconds S] [--kill-pid P --kill-at S] [--summary FILE]
// Exit status: 0 when no request failed and no acknowledged save was lost.
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;
constexpr const char* kBundle = "com.quillfen.marrowick";

// killPid 0 means that nothing is killed. The killAt default of -1 means "not given", which Parse
// refuses once a process id is set.
struct Options {
    std::string url, tokenFile, ca, summary;
    int players = 10000, connections = 64;
    double seconds = 60, killAt = -1;
    int killPid = 0;
};

// The share of each request in a player's day (auth and configuration at each
// start of the game, tracking batches through play, saves at level ends).
enum Kind { kAuth, kConfig, kConfigFile, kBuild, kEvents, kImpression, kFetchSave, kStoreSave, kInbox, kSend, kKinds };
// Indexed by Kind, as is kWeights: a new request needs its entry at the same position in all three
// lists.
constexpr const char* kKindNames[kKinds] = {
    "player/auth",         "rc/config",         "config file",      "rc/build",        "tracking/events",
    "tracking/impression", "player/data/fetch", "player/data/save", "player/messages", "player/messages/send"};
// The weights add up to 100, so each reads as a percentage: 30 of 100 random picks are event
// batches and 16 are saves.
constexpr int kWeights[kKinds] = {6, 8, 2, 4, 30, 8, 10, 16, 12, 4};

// An empty qfUid marks a player that has not been identified yet. Versions start at 1, which
// leaves savedVersion 0 free to mean that no save was acknowledged. There is no lock, because a
// player is touched by one worker only.
struct Player {
    std::string qfUid;
    long savedVersion = 0;  // the last version the server acknowledged
    long nextVersion = 1;
};

// Each worker fills its own copy without locking, and main adds them up once the threads are
// joined.
struct WorkerResult {
    std::vector<float> latencyMs;
    long requests = 0, errors = 0, marks = 0, afterKill = 0;
    long byKind[kKinds] = {};
    std::vector<std::string> firstErrors;
};

// One simulated connection and the players that belong to it. main calls SetKillTime first if a
// kill is planned, then Run on a thread, then CountLost on another thread after all Run threads
// have ended.
class Worker {
public:
    // The seed depends on the index alone, so a worker draws from the same random sequence in
    // every run: index 0 seeds with 17, index 1 with 7936.
    Worker(const Options& o, const std::string& token, int index)
        : options_(o), token_(token), index_(index), random_(static_cast<unsigned>(index) * 7919u + 17u) {}

    // Players index, index + C, index + 2C, ...: each player's writes come from one worker, in order.
    void Run(Clock::time_point end, std::vector<Player>& players) {
        // One client serves the whole run, so its requests share a keep-alive connection.
        httplib::Client client = Client();
        std::discrete_distribution<int> pick(std::begin(kWeights), std::end(kWeights));
        // The number of players this worker owns, rounded up. With 10 players on 4 connections,
        // index 0 gets 13 / 4 = 3 (players 0, 4, 8) and index 3 gets 10 / 4 = 2 (players 3, 7).
        // With more connections than players the later workers get 0 and must leave here, since
        // the range 0 to -1 is not valid for the distribution below.
        const int mine = (options_.players - index_ + options_.connections - 1) / options_.connections;
        if (mine <= 0) return;
        std::uniform_int_distribution<int> who(0, mine - 1);
        // Each player's day starts with its device id (auth), then the mix in random order.
        for (long n = 0; Clock::now() < end; ++n) {
            // The first rounds visit each owned player once, in order, and later ones pick at
            // random. For index 3 of 4 connections, n = 1 gives 3 + 1 * 4 = player 7.
            const int p = index_ + (n < mine ? static_cast<int>(n) : who(random_)) * options_.connections;
            Player& player = players[static_cast<size_t>(p)];
            // The other requests need the id that auth returns. A player whose auth failed still
            // has none, so it tries auth again the next time it is picked.
            const Kind kind = player.qfUid.empty() ? kAuth : static_cast<Kind>(pick(random_));
            Request(client, kind, p, player);
        }
    }
    WorkerResult& Result() { return result_; }
    // killTime_ is a plain field that Timed reads on the worker's thread, so it has to be set
    // before that thread starts.
    void SetKillTime(Clock::time_point t) { killTime_ = t; }

    // The stored save of each player of this worker against what was acknowledged.
    long CountLost(std::vector<Player>& players, long& checked) {
        httplib::Client client = Client();
        long lost = 0;
        for (int p = index_; p < options_.players; p += options_.connections) {
            const Player& player = players[static_cast<size_t>(p)];
            // Without an acknowledged save there is nothing that could be lost, so the player is
            // not counted as checked either.
            if (player.savedVersion == 0) continue;
            ++checked;
            const auto r = client.Post("/player/data/fetch", Headers(),
                                       json{{"qfUid", player.qfUid}, {"bundleId", kBundle}}.dump(), "application/json");
            // Stays -1 when there is no answer, another status or no readable save. That is below
            // every acknowledged version, so all these cases count as lost. With version 7
            // acknowledged, a stored 6 is lost, while 7 or 8 is not.
            long stored = -1;
            if (r && r->status == 200) {
                const json answer = json::parse(r->body, nullptr, false);
                // The save is a JSON text held in a string field of the JSON answer, hence the
                // second parse. "v" is the version that Request wrote into it.
                const json data = json::parse(answer.value("data", ""), nullptr, false);
                if (data.is_object()) stored = data.value("v", -1L);
            }
            // A later version than the acknowledged one is fine: sent, stored, its answer lost.
            if (stored < player.savedVersion) ++lost;
        }
        return lost;
    }

private:
    httplib::Client Client() const {
        httplib::Client client(options_.url.substr(0, options_.url.find('/', options_.url.find("//") + 2)));
        client.set_keep_alive(true);
        // Otherwise the second small write could wait for the acknowledgement of the first, and
        // that delay would show up in the measured latencies.
        client.set_tcp_nodelay(true);  // headers and body go out in two writes
        // Both limits are in seconds. They turn a server that no longer answers into a counted
        // error instead of a worker that hangs.
        client.set_connection_timeout(5);
        client.set_read_timeout(30);
        if (!options_.ca.empty()) client.set_ca_cert_path(options_.ca.c_str());
        return client;
    }
    httplib::Headers Headers() const { return {{"Quillfen-Token", token_}}; }
    std::string Path(const std::string& rest) const {
        const size_t host = options_.url.find('/', options_.url.find("//") + 2);
        return (host == std::string::npos ? "/" : options_.url.substr(host)) + rest;
    }

    // The switch only prepares path and body. Timed sends them, and the player's state changes
    // after that, from a successful answer. Some kinds then send a second request, which is timed
    // and counted on its own.
    void Request(httplib::Client& client, Kind kind, int p, Player& player) {
        const std::string id = std::to_string(p);
        std::string path, body;
        long version = 0;
        switch (kind) {
            case kAuth:
                path = "player/auth";
                body = json{{"developerDeviceId", "load-device-" + id},
                            {"bundleId", kBundle},
                            {"platform", "Android"},
                            {"country", "FR"},
                            {"device", "Pixel"},
                            {"osVersion", "14"},
                            {"qfUid", player.qfUid}}
                           .dump();
                break;
            case kConfig:
            // Both kinds ask for the configuration in the same way. They differ after the answer,
            // where kConfigFile also downloads the file that the answer points to.
            case kConfigFile:
                path = "rc/config";
                body = json{{"bundleId", kBundle}, {"qfUid", player.qfUid}, {"platform", "Android"}, {"buildNumber", 105}}
                           .dump();
                break;
            case kBuild:
                path = "rc/build";
                body = json{{"bundleId", kBundle}, {"platform", "Android"}}.dump();
                break;
            case kEvents: {
                path = "tracking/events";
                json events = json::array();
                // Five events go into one batch, with times one millisecond apart. The level is p
                // % 80, so it stays between 0 and 79.
                for (int i = 0; i < 5; ++i)
                    events.push_back({{"eventName", "level_progress"},
                                      {"value", std::to_string(i)},
                                      {"timeInMs", 1766500000000 + i},
                                      {"id", "s"},
                                      {"cfgId", "c"},
                                      {"appVersion", "1.0-105"},
                                      {"level", std::to_string(p % 80)}});
                body = json{{"bundleId", kBundle},     {"country", "FR"},       {"device", "Pixel"},
                            {"platform", "Android"},   {"qfUid", player.qfUid}, {"osVersion", "14"},
                            {"qfSdkVersion", "0.1.5"}, {"subMessages", events}}
                           .dump();
                break;
            }
            case kImpression:
                path = "tracking/impression";
                body = json{{"adUnitId", "u"},
                            {"revenue", 0.01},
                            {"adgroupPriority", -1},
                            {"impressions", 1},
                            {"timestamp", 1766500000000.0},
                            {"userId", player.qfUid}}
                           .dump();
                break;
            case kFetchSave:
                path = "player/data/fetch";
                body = json{{"qfUid", player.qfUid}, {"bundleId", kBundle}}.dump();
                break;
            case kStoreSave:
                path = "player/data/save";
                // The number is used up before the request goes out and is not taken again if it
                // fails. If 4 fails and 5 succeeds, savedVersion goes from 3 to 5, so a stored
                // version always points to one particular request.
                version = player.nextVersion++;
                // The inner dump() makes the save a string inside the body, which is the form
                // CountLost unpacks.
                body = json{{"qfUid", player.qfUid},
                            {"bundleId", kBundle},
                            {"data", json{{"v", version}, {"hearts", 3}, {"levelsUnlock", p % 80}}.dump()}}
                           .dump();
                break;
            case kInbox:
                path = "player/messages";
                body = json{{"bundleId", kBundle}, {"facebookId", "fb-" + id}, {"messageType", "gift"}}.dump();
                break;
            case kSend:
                path = "player/messages/send";
                // The recipient follows from the sender, and the remainder keeps it a valid player
                // number: with 10000 players, player 400 sends to 12407 % 10000 = 2407. Inbox
                // requests use the same "fb-" ids, so these messages can be found there.
                body = json{{"bundleId", kBundle},
                            {"fromFacebookId", "fb-" + id},
                            {"toFacebookId", "fb-" + std::to_string((p * 31 + 7) % options_.players)},
                            {"message", "1"},
                            {"messageType", "gift"},
                            {"text", "a heart"}}
                           .dump();
                break;
            // kKinds is the number of kinds and not a request. The random pick yields 0 to 9, so
            // it is not drawn.
            case kKinds: return;
        }
        const json answer = Timed(client, kind,
                                  [&] { return client.Post(Path(path), Headers(), body, "application/json"); });
        // A failed request leaves the player as it was. In particular savedVersion does not move,
        // so a save without a readable 200 answer is not expected to be there at the end.
        if (answer.is_discarded()) return;
        if (kind == kAuth) player.qfUid = answer.value("qfUid", "");
        // The worker sends one request at a time, so a player's acknowledged versions only grow
        // and the latest one can simply replace the one before.
        if (kind == kStoreSave) player.savedVersion = version;
        if (kind == kConfigFile && answer.value("message", "") != "") {
            // The configuration's address is under the base the client uses (the public one behind nginx).
            const std::string address = answer["message"];
            // An address outside the base URL would lead past the host under test, and the substr
            // below relies on this prefix. It counts as an error, without a second request.
            if (!address.starts_with(options_.url)) {
                ++result_.errors;
                if (result_.firstErrors.size() < 5) result_.firstErrors.push_back("configuration address " + address);
                return;
            }
            Timed(
                client, kConfigFile, [&] { return client.Get(Path(address.substr(options_.url.size())), Headers()); },
                false);
        }
        // Read what came in, as the game does.
        if (kind == kInbox && answer.is_array() && !answer.empty()) {
            // Only the first message of the answer is marked as read. The call is counted as
            // kInbox, because Kind has no entry for it.
            ++result_.marks;
            Timed(client, kInbox, [&] {
                return client.Post(Path("player/messages/mark"), Headers(),
                                   json{{"bundleId", kBundle}, {"messageId", answer[0]["messageId"]}}.dump(),
                                   "application/json");
            });
        }
    }

    // One request: its latency, and its answer as JSON (discarded on any failure).
    template <typename Send>
    json Timed(httplib::Client&, Kind kind, Send send, bool parse = true) {
        const Clock::time_point start = Clock::now();
        // killTime_ is the largest time point unless a kill is planned, so this count stays 0 in
        // an ordinary run.
        if (start >= killTime_) ++result_.afterKill;
        const httplib::Result r = send();
        // Failed requests are timed as well, so a read that ran into its 30 second limit raises
        // the maximum and possibly p99.
        result_.latencyMs.push_back(std::chrono::duration<float, std::milli>(Clock::now() - start).count());
        ++result_.requests;
        ++result_.byKind[kind];
        // r is false when no HTTP answer arrived, for example on a refused connection or a
        // timeout. Only then is r.error() used for the text, otherwise the status and the first
        // 120 bytes of the body.
        if (!r || r->status != 200) {
            ++result_.errors;
            if (result_.firstErrors.size() < 5)
                result_.firstErrors.push_back(
                    std::string(kKindNames[kind]) + ": " +
                    (r ? std::to_string(r->status) + " " + r->body.substr(0, 120) : httplib::to_string(r.error())));
            return json::value_t::discarded;
        }
        // An empty object is not "discarded", so the caller can still tell this success from a
        // failure.
        if (!parse) return json::object();
        // With exceptions turned off, a body that is not JSON gives a discarded value, which
        // callers treat like a failed request.
        return json::parse(r->body, nullptr, false);
    }

    // Options and token belong to main, which declares them before the workers, so they outlive
    // these references.
    const Options& options_;
    const std::string& token_;
    int index_;
    std::mt19937 random_;
    WorkerResult result_;
    Clock::time_point killTime_ = Clock::time_point::max();
};

// Every option takes a value, so an option at the very end of the line is refused, and so is an
// unknown name.
bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return false;
        const std::string v = argv[++i];
        if (a == "--url") o.url = v;
        else if (a == "--token-file") o.tokenFile = v;
        else if (a == "--ca") o.ca = v;
        else if (a == "--summary") o.summary = v;
        else if (a == "--players") o.players = std::stoi(v);
        else if (a == "--connections") o.connections = std::stoi(v);
        else if (a == "--seconds") o.seconds = std::stod(v);
        else if (a == "--kill-at") o.killAt = std::stod(v);
        else if (a == "--kill-pid") o.killPid = std::stoi(v);
        else return false;
    }
    // The trailing slash matters: Path appends to the base as it stands, and the configuration
    // address is cut by the base's length. A process to kill also needs a time of 0 or later.
    return !o.url.empty() && o.url.back() == '/' && !o.tokenFile.empty() && o.players > 0 && o.connections > 0 &&
           o.seconds > 0 && (o.killPid == 0 || o.killAt >= 0);
}

// Expects ascending order. Five values with q = 0.5 give 2.5, cut to index 2, the middle one. The
// min keeps q = 1 on the last element instead of one past it.
double Percentile(const std::vector<float>& sorted, double q) {
    if (sorted.empty()) return 0;
    return sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * static_cast<double>(sorted.size())))];
}

}  // namespace

// Runs in three steps: the timed load, the read-back of the saves, then the merged report. The
// status is 2 for bad arguments or a missing token and 1 for a run that did not pass.
int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: marrowick-load --url BASE/ --token-file F [--ca FILE] [--players N] [--connections C]"
                     " [--seconds S] [--kill-pid P --kill-at S] [--summary FILE]\n");
        return 2;
    }
    std::string token;
    // Only the first line is the token. A file that cannot be opened leaves the string empty and
    // ends in the same message.
    std::getline(std::ifstream(o.tokenFile), token);
    if (token.empty()) {
        std::fprintf(stderr, "marrowick-load: no token in %s\n", o.tokenFile.c_str());
        return 2;
    }
    // Writing to a connection whose server was just killed would otherwise raise SIGPIPE and end
    // the load run. Now the write fails and is counted as an error.
    std::signal(SIGPIPE, SIG_IGN);

    // Sized once and never resized, so the threads can hold references into it. They need no lock
    // because each worker uses other elements.
    std::vector<Player> players(static_cast<size_t>(o.players));
    std::vector<std::unique_ptr<Worker>> workers;
    for (int i = 0; i < o.connections; ++i) workers.push_back(std::make_unique<Worker>(o, token, i));
    // The end of the run and the moment of the kill are both measured from this one start.
    const Clock::time_point start = Clock::now();
    const Clock::time_point end = start +
                                  std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.seconds));
    std::atomic<bool> killed{false};
    std::thread killer;
    if (o.killPid > 0)
        killer = std::thread([&] {
            std::this_thread::sleep_until(
                start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.killAt)));
            // True only if the signal could be sent. With a process id that no longer exists it
            // stays false, and the exit status becomes 1.
            killed = ::kill(o.killPid, SIGKILL) == 0;
        });
    if (o.killPid > 0)
        for (auto& w : workers)
            w->SetKillTime(start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.killAt)));
    std::vector<std::thread> threads;
    // wp is copied into the lambda because w refers to the next worker as soon as the loop moves
    // on.
    for (auto& w : workers) threads.emplace_back([&, wp = w.get()] { wp->Run(end, players); });
    for (std::thread& t : threads) t.join();
    // Taken after the joins, since a worker looks at the clock only between requests and its last
    // one may finish after end. The rate then covers the time really used.
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    // The read-back must come after the kill. If killAt is later than the end of the load, this
    // waits for it.
    if (killer.joinable()) killer.join();

    // Read back every acknowledged save.
    std::vector<long> lost(workers.size()), checked(workers.size());
    // The threads are joined by now. Clearing a vector with a joinable thread in it would end the
    // process.
    threads.clear();
    // Each thread writes only to its own slot of lost and checked, so neither needs a lock. i is
    // captured by value because the loop changes it.
    for (size_t i = 0; i < workers.size(); ++i)
        threads.emplace_back([&, i] { lost[i] = workers[i]->CountLost(players, checked[i]); });
    for (std::thread& t : threads) t.join();

    std::vector<float> latencies;
    long requests = 0, errors = 0, afterKill = 0, byKind[kKinds] = {};
    std::vector<std::string> firstErrors;
    for (auto& w : workers) {
        WorkerResult& r = w->Result();
        latencies.insert(latencies.end(), r.latencyMs.begin(), r.latencyMs.end());
        requests += r.requests;
        errors += r.errors;
        afterKill += r.afterKill;
        for (int k = 0; k < kKinds; ++k) byKind[k] += r.byKind[k];
        // Keeps at most 10 messages in all, taken in worker order. The error count above still
        // includes the rest.
        for (const std::string& e : r.firstErrors)
            if (firstErrors.size() < 10) firstErrors.push_back(e);
    }
    // Percentile and the maximum, read with back(), both depend on this order.
    std::sort(latencies.begin(), latencies.end());
    long savesChecked = 0, savesLost = 0;
    for (size_t i = 0; i < workers.size(); ++i) {
        savesChecked += checked[i];
        savesLost += lost[i];
    }
    long playersSeen = 0;
    // Counts the players that got an id. In a short run this can be fewer than o.players.
    for (const Player& p : players) playersSeen += p.qfUid.empty() ? 0 : 1;

    json summary = {{"seconds", elapsed},
                    {"connections", o.connections},
                    {"players", o.players},
                    {"playersSeen", playersSeen},
                    {"requests", requests},
                    {"requestsPerSecond", requests / elapsed},
                    {"errors", errors},
                    {"p50Ms", Percentile(latencies, 0.50)},
                    {"p99Ms", Percentile(latencies, 0.99)},
                    {"maxMs", latencies.empty() ? 0.0 : latencies.back()},
                    {"killed", killed.load()},
                    {"requestsAfterKill", afterKill},
                    {"savesChecked", savesChecked},
                    {"savesLost", savesLost},
                    {"firstErrors", firstErrors}};
    json kinds = json::object();
    for (int k = 0; k < kKinds; ++k) kinds[kKindNames[k]] = byKind[k];
    summary["byKind"] = kinds;
    std::printf(
        "%ld requests in %.1f s (%.0f/s) on %d connections from %ld players: %ld errors, p50 %.2f ms, p99 %.2f ms,"
        " max %.1f ms%s; %ld acknowledged saves read back, %ld lost\n",
        requests, elapsed, requests / elapsed, o.connections, playersSeen, errors, Percentile(latencies, 0.5),
        Percentile(latencies, 0.99), latencies.empty() ? 0.0 : latencies.back(),
        o.killPid > 0 ? (killed ? ", one instance killed (SIGKILL)" : ", the kill failed") : "", savesChecked, savesLost);
    for (const std::string& e : firstErrors) std::printf("  error: %s\n", e.c_str());
    if (!o.summary.empty()) std::ofstream(o.summary) << summary.dump(2) << "\n";
    // The whole && chain is the condition of the ?: operator. A planned kill that failed also
    // gives 1, because the run then did not test what was asked.
    return errors == 0 && savesLost == 0 && (o.killPid == 0 || killed) ? 0 : 1;
}
