// The soak run: one subprocess per script, chains of scripts on one data folder, the figures.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <ostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Soak.h"

#ifndef W_EXITCODE  // not in the browser build's C library (which starts no processes)
// Plans chains of scripts from one seed, runs each script as a child process and turns its exit
// status and output into an outcome. Run draws the chains first, then worker threads take whole
// chains off a shared index. Within a chain the scripts go in order, because a later one inherits
// the data folder, and mostly the expected state, of the one before. Spawn starts and times a
// child, Classify reads what it left, and a failing script's folder is copied aside. Shrink takes
// such a folder and repeats Spawn and Classify with fewer events while the failure stays the same.
#define W_EXITCODE(ret, sig) ((ret) << 8 | (sig))
#endif

// Handed to posix_spawn so that a child gets this process's environment.
extern char** environ;

namespace Marrowick::Soak {
namespace fs = std::filesystem;

namespace {

// How a script's data folder begins: emptied, copied from the returning player's, or used as it
// lies. In the chains drawn at random, NEW and RETURNING stand at the front and CARRIED after it.
enum class Start { NEW, RETURNING, CARRIED };

// Ctrl-C or a TERM signal: no further script starts; the figures so far are printed.
std::atomic<bool> stopping{false};
// Does nothing but set the flag, since little else is allowed inside a signal handler; the workers
// look at the flag between scripts.
extern "C" void OnStop(int) { stopping = true; }

// One step of a chain. The script number also picks the child's random stream and names its work
// folder.
struct Planned {
    int script = 0;
    Start start = Start::NEW;
};

// What became of one script. An empty kind means it passed; the first line of what is also the one
// Shrink compares.
struct Outcome {
    int script = 0;
    std::string kind;  // "", "crash", "freeze", "loss"
    std::vector<std::string> what;
    std::set<std::string> screens;
    // Stays empty unless the script failed and its folder was copied aside.
    fs::path saved;
};

// A file that cannot be opened reads as an empty string, so a child that left no output file looks
// the same as one that printed nothing.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs `args` with stdout and stderr to files; the wait status, or -1 after a time-out (killed).
int Spawn(const std::vector<std::string>& args, const fs::path& out, const fs::path& err, double timeout) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Standard input comes from /dev/null, so a child that reads it gets end of file instead of
    // waiting on the terminal.
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    // The pointers borrow from args, which outlives the call. posix_spawn wants char* with a null
    // at the end, and it takes argv[0] as a path without searching PATH.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    // A failed start is given the form of exit code 127: 127 << 8 is 32512, from which WEXITSTATUS
    // gets 127 back, and Classify then calls it a crash.
    if (rc != 0) return W_EXITCODE(127, 0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
    int status = 0;
    while (true) {
        // WNOHANG keeps the wait from blocking, so the loop can watch the clock as well; the end
        // of a child is noticed after about 50 ms at the latest.
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return status;
        if (r < 0) return W_EXITCODE(127, 0);
        if (std::chrono::steady_clock::now() > until) {
            kill(pid, SIGKILL);
            // The killed child still has to be reaped, or it would stay behind as a zombie. Its
            // status is dropped, because -1 is what tells a time-out from a death by signal.
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// Keeps the lines that begin with prefix and cuts it off, so a loss line comes back as just the
// text after its second tab.
std::vector<std::string> Lines(const std::string& text, const std::string& prefix) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
    return out;
}

// The first sanitizer or runtime report in the error output, if any.
std::string Report(const std::string& err) {
    // The marks are tried in this order and not by their place in the text, so an AddressSanitizer
    // line is chosen even when a "runtime error:" line stands above it.
    for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "terminate called",
                             "SUMMARY: UndefinedBehaviorSanitizer"}) {
        const auto at = err.find(mark);
        if (at == std::string::npos) continue;
        // Cuts out the whole line around the mark. A mark on the first or last line has no newline
        // on that side, hence the two npos cases.
        const auto start = err.rfind('\n', at);
        const auto end = err.find('\n', at);
        return err.substr(start == std::string::npos ? 0 : start + 1,
                          end == std::string::npos ? std::string::npos : end - start - 1);
    }
    return {};
}

void CopyFolder(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    // The target is cleared first, so files of an earlier copy do not linger. A missing source
    // leaves the target as an empty folder.
    fs::remove_all(to, ec);
    fs::create_directories(to, ec);
    if (fs::exists(from)) fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
}

// What a script's process did: its wait status (-1: killed after `timeout`) and its output.
Outcome Classify(int st, const fs::path& dir, double timeout) {
    const std::string sout = Read(dir / "stdout.txt"), serr = Read(dir / "stderr.txt");
    Outcome r;
    // The child prints its screens as one line with commas, so "A,B" becomes two entries.
    for (const auto& l : Lines(sout, "soak\tscreens\t")) {
        std::stringstream s(l);
        std::string name;
        while (std::getline(s, name, ',')) r.screens.insert(name);
    }
    const std::string report = Report(serr);
    // Tested first, because -1 is not a wait status and the WIF macros below would misread it.
    if (st < 0) {
        r.kind = "freeze";
        r.what.push_back("no exit within " + std::to_string(static_cast<int>(timeout)) + " s (killed)");
    } else if (WIFSIGNALED(st)) {
        r.kind = "crash";
        r.what.push_back(std::string("signal ") + strsignal(WTERMSIG(st)) + (report.empty() ? "" : ": " + report));
    } else if (!report.empty() || (WEXITSTATUS(st) != OK && WEXITSTATUS(st) != FROZEN && WEXITSTATUS(st) != LOST &&
                                   WEXITSTATUS(st) != FROZEN_AND_LOST)) {
        // Reached by a sanitizer report, even one with exit code 0, and by a code outside
        // ExitCode. A script whose input does not parse returns 2, for instance, and shows up here
        // as "exit 2".
        r.kind = "crash";
        r.what.push_back("exit " + std::to_string(WEXITSTATUS(st)) + (report.empty() ? "" : ": " + report));
    } else {
        // Both sorts of line are collected whatever the code is, so a FROZEN_AND_LOST script has
        // the kind "freeze" and still lists its losses.
        for (const auto& l : Lines(sout, "soak\tfreeze\t")) r.what.push_back("freeze: " + l);
        for (const auto& l : Lines(sout, "soak\tloss\t")) r.what.push_back("loss: " + l);
        const int code = WEXITSTATUS(st);
        r.kind = code == FROZEN || code == FROZEN_AND_LOST ? "freeze" : code == LOST ? "loss" : "";
    }
    return r;
}

}  // namespace

int Run(const fs::path& exe, const RunOptions& o, std::ostream& out) {
    const auto started = std::chrono::steady_clock::now();
    std::error_code ec;
    const fs::path work = o.out / "work", failed = o.out / "failed";
    // Clears what an earlier run left here; the returning player's folder lies outside both and is
    // kept.
    fs::remove_all(work, ec);
    fs::remove_all(failed, ec);
    fs::create_directories(work);

    // Chains: a script starts on an empty folder (a new player), on a copy of a returning
    // player's folder, or on the folder the previous script of its chain left after its kill.
    std::mt19937_64 rng(o.seed);
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    // The plan is drawn in full before a worker starts, so it depends on the seed and the number
    // of scripts and not on the number of jobs.
    std::vector<std::vector<Planned>> chains;
    for (int s = 0; s < o.scripts; ++s) {
        // A given data folder means one single chain, which one worker runs in order; with several
        // chains, two children could write to that folder at once.
        if (!o.data.empty()) {
            if (chains.empty()) chains.emplace_back();
            chains.back().push_back({s, s == 0 ? Start::CARRIED : Start::CARRIED});
            continue;
        }
        // A new chain starts with the first script, after six in a row, or by a 45% draw. The
        // tests go from left to right and the draw is made when the first two are false, so
        // changing their order would change the plan a seed gives.
        if (chains.empty() || chains.back().size() >= 6 || chance(0.45))
            chains.push_back({{s, chance(0.55) ? Start::NEW : Start::RETURNING}});
        else chains.back().push_back({s, Start::CARRIED});
    }
    const bool needReturning = std::any_of(chains.begin(), chains.end(),
                                           [](auto& c) { return c.front().start == Start::RETURNING; });

    // A returning player: the first levels played through the real game, once per run.
    const fs::path returning = o.out / "returning-player";
    // The mark is written last, after a clean exit, so a folder left half made by a failed or
    // interrupted attempt is thrown away and built again. A marked one is reused, also by a later
    // run with the same output folder.
    if (needReturning && !fs::exists(returning / ".ready")) {
        fs::remove_all(returning, ec);
        fs::create_directories(returning / "data");
        const int st = Spawn(
            {exe.string(), "--play-levels", "1-5", "--hearts", "8", "--data", (returning / "data").string()},
            returning / "play.out", returning / "play.err", 900);
        if (st < 0 || !WIFEXITED(st) || WEXITSTATUS(st) != 0) {
            out << "soak: the returning player's folder could not be made (see " << (returning / "play.out").string()
                << ")" << std::endl;
            return 2;
        }
        std::ofstream(returning / ".ready") << "levels 1-5\n";
    }

    // Installed after the returning player is made, so Ctrl-C during that step keeps the effect it
    // had before.
    std::signal(SIGINT, OnStop);
    std::signal(SIGTERM, OnStop);
    // Guards nextChain, outcomes and the output stream, which the workers share.
    std::mutex m;
    size_t nextChain = 0;
    std::vector<Outcome> outcomes;
    auto runChain = [&](const std::vector<Planned>& chain, int chainIndex) {
        // Unless a folder was given, a chain has one of its own, so chains can run side by side.
        const fs::path data = o.data.empty() ? work / ("chain" + std::to_string(chainIndex)) / "data" : o.data;
        fs::path expect;  // the previous script's state on this folder
        for (const Planned& p : chain) {
            if (stopping) return;
            const fs::path dir = work / ("script" + std::to_string(p.script));
            fs::create_directories(dir);
            if (p.start == Start::NEW) {
                fs::remove_all(data, ec);
                fs::create_directories(data);
            } else if (p.start == Start::RETURNING) {
                CopyFolder(returning / "data", data);
            }
            // Taken before the child touches the folder, because a replay has to begin where this
            // script began.
            CopyFolder(data, dir / "data-before");
            // With its own copy the script's folder is complete, and can be copied aside and
            // replayed from there.
            if (!expect.empty()) fs::copy_file(expect, dir / "expect.json", fs::copy_options::overwrite_existing, ec);
            std::vector<std::string> args = {exe.string(),
                                             "--soak-script",
                                             std::to_string(o.seed) + ":" + std::to_string(p.script),
                                             "--events",
                                             std::to_string(o.events),
                                             "--data",
                                             data.string(),
                                             "--record",
                                             (dir / "script.txt").string(),
                                             "--state",
                                             (dir / "state.json").string(),
                                             "--screenshot",
                                             (dir / "frozen.png").string()};
            if (!expect.empty()) {
                args.push_back("--expect");
                args.push_back((dir / "expect.json").string());
            }
            const int st = Spawn(args, dir / "stdout.txt", dir / "stderr.txt", o.timeout);
            Outcome r = Classify(st, dir, o.timeout);
            r.script = p.script;
            // A script cut short by the stop is not counted.
            if (stopping && (st < 0 || (WIFSIGNALED(st) && (WTERMSIG(st) == SIGINT || WTERMSIG(st) == SIGTERM))))
                return;
            // The next script on this folder expects what this one left; after a crash or a hang
            // nothing is known of it.
            const fs::path previous = expect.empty() ? fs::path{} : expect.parent_path();
            // A script that ended with a loss still hands its state on, since it ran to its end.
            expect = r.kind == "crash" || r.kind == "freeze" || !fs::exists(dir / "state.json") ? fs::path{}
                                                                                                : dir / "state.json";
            if (!r.kind.empty()) {
                // Shrink takes the seed and the script number back out of this name, so its form
                // matters: seed 7, script 12 and a loss give "7-12-loss".
                const fs::path keep = failed / (std::to_string(o.seed) + "-" + std::to_string(p.script) + "-" + r.kind);
                fs::create_directories(failed);
                fs::remove_all(keep, ec);
                fs::copy(dir, keep, fs::copy_options::recursive, ec);
                // A loss found when the game restarts comes from the script before, which ran on this folder.
                if (!previous.empty()) fs::copy(previous, keep / "previous", fs::copy_options::recursive, ec);
                // The commands use relative paths, so they have to be run from inside the saved
                // folder. They work on a fresh copy of data-before, as a replay changes the data
                // it runs on.
                std::ofstream(keep / "replay.sh")
                    << "# a crash: plain replay\n"
                    << "#   rm -rf /tmp/replay && cp -r data-before /tmp/replay && " << exe.string()
                    << " --headless --data /tmp/replay --input script.txt\n"
                    << "# with the soak's checks (the answer probe and the state after the kill):\n"
                    << "rm -rf /tmp/replay && cp -r data-before /tmp/replay && " << exe.string() << " --soak-script "
                    << o.seed << ":" << p.script << " --input script.txt --data /tmp/replay"
                    << (fs::exists(dir / "expect.json") ? " --expect expect.json" : "") << "\n";
                r.saved = keep;
            }
            // Taken after the copying, which can be slow, and held to the end of this pass so that
            // the lines of two scripts do not mix.
            std::lock_guard lock(m);
            out << "script " << p.script << " ("
                << (p.start == Start::NEW         ? "new player"
                    : p.start == Start::RETURNING ? "returning player"
                                                  : "carried over")
                << "): " << (r.kind.empty() ? "ok" : r.kind);
            for (const auto& w : r.what) out << "\n    " << w;
            if (!r.saved.empty()) out << "\n    saved in " << r.saved.string();
            out << std::endl;
            outcomes.push_back(std::move(r));
        }
    };
    std::vector<std::thread> workers;
    for (int j = 0; j < std::max(1, o.jobs); ++j)
        workers.emplace_back([&] {
            while (true) {
                size_t c;
                {
                    // The lock ends with this block: runChain locks m itself, and one thread must
                    // not lock a std::mutex twice.
                    std::lock_guard lock(m);
                    if (stopping || nextChain >= chains.size()) return;
                    c = nextChain++;
                }
                runChain(chains[c], static_cast<int>(c));
            }
        });
    // From here on the outcomes are read without the lock, as no worker is left.
    for (auto& w : workers) w.join();

    int crashes = 0, freezes = 0, losses = 0;
    std::map<std::string, int> screens;
    for (const Outcome& r : outcomes) {
        // One script can count twice: if it froze and also lost something, it adds one to freezes
        // and one to losses, so failures may exceed the number of saved folders.
        crashes += r.kind == "crash";
        freezes += r.kind == "freeze" || std::any_of(r.what.begin(), r.what.end(), [&](auto& w) {
                       return r.kind == "loss" && w.rfind("freeze", 0) == 0;
                   });
        losses += r.kind == "loss" || (r.kind == "freeze" && std::any_of(r.what.begin(), r.what.end(), [](auto& w) {
                                           return w.rfind("loss", 0) == 0;
                                       }));
        for (const auto& s : r.screens) ++screens[s];
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (stopping) out << "soak: stopped after " << outcomes.size() << " of " << o.scripts << " scripts\n";
    out << "soak seed " << o.seed << ": " << outcomes.size() << " scripts of " << o.events << " events, " << crashes
        << " crashes, " << freezes << " freezes, " << losses << " losses, " << static_cast<int>(seconds) << " s\n";
    out << "screens reached (scripts):";
    for (const auto& [name, n] : screens) out << " " << name << " " << n;
    out << std::endl;
    const int failures = crashes + freezes + losses;
    if (failures) out << "failing scripts saved in " << failed.string() << std::endl;
    // Differs from the 2 above, which means that no script was started.
    return failures ? 1 : 0;
}

int Shrink(const fs::path& exe, const fs::path& failedDir, std::ostream& out) {
    const std::string name = failedDir.filename().string();
    const auto dash = name.find('-');
    // "7-12-loss" becomes "7:12", the form that --soak-script takes.
    const std::string seedScript = name.substr(0, dash) + ":" +
                                   name.substr(dash + 1, name.find('-', dash + 1) - dash - 1);
    std::vector<std::string> events, comments;
    {
        std::istringstream in(Read(failedDir / "script.txt"));
        std::string line;
        while (std::getline(in, line))
            if (!line.empty() && line[0] != '#') events.push_back(line);
    }
    const bool hasExpect = fs::exists(failedDir / "expect.json");
    const fs::path tries = failedDir / "shrink";
    fs::create_directories(tries);
    int attempt = 0;
    // A std::function and not a plain lambda, because a failure at the restart puts another way of
    // trying in its place further down.
    std::function<Outcome(const std::vector<std::string>&)> runWith = [&](const std::vector<std::string>& lines) {
        const fs::path dir = tries / ("try" + std::to_string(attempt++));
        fs::create_directories(dir);
        std::ofstream script(dir / "script.txt");
        for (const auto& l : lines) script << l << "\n";
        script.close();
        // A try starts from a fresh copy, or the changes made by one would leak into the next.
        CopyFolder(failedDir / "data-before", dir / "data");
        std::vector<std::string> args = {
            exe.string(), "--soak-script",        seedScript, "--input", (dir / "script.txt").string(),
            "--data",     (dir / "data").string()};
        if (hasExpect) {
            args.push_back("--expect");
            args.push_back((failedDir / "expect.json").string());
        }
        Outcome r = Classify(Spawn(args, dir / "stdout.txt", dir / "stderr.txt", 240), dir, 240);
        std::error_code ec;
        // Just the data goes; the script and the output of the try stay for reading.
        fs::remove_all(dir / "data", ec);
        return r;
    };
    // A loss found at the restart: the events to cut are the previous script's, each try
    // followed by a restart with no events that checks what it left.
    const bool atRestart = fs::exists(failedDir / "previous" / "script.txt") &&
                           Read(failedDir / "stdout.txt").find("soak\tloss\tafter the restart: ") != std::string::npos;
    if (atRestart) {
        // The failing script's own events are dropped, since the loss was there before it played
        // one.
        events.clear();
        std::istringstream in(Read(failedDir / "previous" / "script.txt"));
        std::string line;
        while (std::getline(in, line))
            if (!line.empty() && line[0] != '#') events.push_back(line);
        std::string prevName = Read(failedDir / "previous" / "script.txt");
        // The record opens with a line such as "# soak seed 7 script 12"; at + 8 steps over "
        // script " and atoi stops after the digits, which gives 12.
        const auto at = prevName.find(" script ");
        const std::string prevScript = at == std::string::npos ? "0"
                                                               : std::to_string(std::atoi(prevName.c_str() + at + 8));
        const std::string seed = seedScript.substr(0, seedScript.find(':'));
        // prevScript and seed are copied in because they end with this block, while runWith is
        // still called after it.
        runWith = [&, prevScript, seed](const std::vector<std::string>& lines) {
            const fs::path dir = tries / ("try" + std::to_string(attempt++));
            fs::create_directories(dir);
            std::ofstream script(dir / "script.txt");
            for (const auto& l : lines) script << l << "\n";
            script.close();
            // A script with a remark and no event. As --input is given, the child chooses no
            // events of its own: it restarts, checks and probes.
            std::ofstream(dir / "none.txt") << "# the restart\n";
            CopyFolder(failedDir / "previous" / "data-before", dir / "data");
            // How this first process ends is ignored; what counts is the state it leaves for the
            // second one to expect.
            Spawn({exe.string(), "--soak-script", seed + ":" + prevScript, "--input", (dir / "script.txt").string(),
                   "--data", (dir / "data").string(), "--state", (dir / "state.json").string()},
                  dir / "first.out", dir / "first.err", 240);
            // Without a state there is nothing to compare, so the kind stays empty and the try
            // counts as not failing.
            Outcome r;
            if (fs::exists(dir / "state.json"))
                r = Classify(Spawn({exe.string(), "--soak-script", seedScript, "--input", (dir / "none.txt").string(),
                                    "--data", (dir / "data").string(), "--expect", (dir / "state.json").string()},
                                   dir / "stdout.txt", dir / "stderr.txt", 240),
                             dir, 240);
            std::error_code ec;
            fs::remove_all(dir / "data", ec);
            return r;
        };
    }
    // The full list goes first, to see that the failure comes back and to fix what the shorter
    // lists are compared with.
    const Outcome first = runWith(events);
    if (first.kind.empty() || first.what.empty()) {
        out << "shrink: " << name << " does not fail again when replayed" << std::endl;
        return 1;
    }
    // The failure to keep: its kind and first line, up to the first detail that names numbers.
    auto key = [](const Outcome& r) { return r.kind + "|" + (r.what.empty() ? "" : r.what.front().substr(0, 40)); };
    const std::string want = key(first);
    out << "shrink: " << name << ": " << first.what.front() << " with " << events.size() << " events" << std::endl;
    // Chunks of events taken away, halves first, while the same failure stays.
    for (size_t chunk = std::max<size_t>(1, events.size() / 2); chunk >= 1; chunk /= 2) {
        for (size_t at = 0; at < events.size();) {
            // Leaves out the events from at up to at + chunk, or up to the end of the list if that
            // is nearer. Starting with 10 events, the chunk sizes are 5, 2 and 1.
            std::vector<std::string> fewer(events.begin(), events.begin() + static_cast<long>(at));
            fewer.insert(fewer.end(), events.begin() + static_cast<long>(std::min(events.size(), at + chunk)),
                         events.end());
            // An empty list is a fair try for a failure at the restart, where the second process
            // still does its check; otherwise it is passed over.
            if ((atRestart || !fewer.empty()) && key(runWith(fewer)) == want) {
                // at stays where it is, because the events behind the removed chunk have moved
                // down to that index.
                events = fewer;
                out << "shrink: " << events.size() << " events" << std::endl;
            } else {
                at += chunk;
            }
        }
        if (chunk == 1) break;
    }
    std::ofstream min(failedDir / "script-min.txt");
    min << "# " << first.what.front() << "\n";
    if (atRestart) min << "# (the events of the script before, on previous/data-before; then a restart)\n";
    for (const auto& l : events) min << l << "\n";
    out << "shrink: " << (failedDir / "script-min.txt").string() << ":\n";
    for (const auto& l : events) out << "    " << l << "\n";
    out << std::flush;
    return 0;
}

}  // namespace Marrowick::Soak
