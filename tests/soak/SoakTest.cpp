// The soak through the real executable: the instrument reports what it must (a crashing
// script with its seed and a replayable copy, a state lost across a kill), and the small
// run with fixed seeds finds no crash, freeze or loss while it reaches the game's screens.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "harness/Game.h"
#include "harness/Process.h"

namespace fs = std::filesystem;

namespace {

const fs::path kExe = harness::GameExe();

struct Ran {
    int status = -1;
    std::string out;
};

Ran Game(const std::string& args) {
    Ran r;
    std::string cmd;
    for (const auto& e : harness::HeadlessEnv()) cmd += e + " ";
    cmd += kExe.string() + " " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return r;
}

fs::path Fresh(const std::string& name) {
    const fs::path dir = fs::path(MW_BINARY_DIR) / "soak-tests" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void Write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

// A script whose process dies of a signal is a crash, named with its seed and script, saved
// with its data folder and a replay line, and the run goes on to the next script.
TEST(SoakInstrument, ACrashingScriptIsReportedWithItsSeedAndSavedAndTheRunGoesOn) {
    const fs::path dir = Fresh("crash");
    const fs::path fake = dir / "crashes-on-script-1.sh";
    Write(fake, "#!/bin/sh\ncase \"$2\" in *:1) kill -SEGV $$ ;; esac\nexit 0\n");
    fs::permissions(fake, fs::perms::owner_all);
    const Ran r = Game("--soak 77 --scripts 3 --jobs 1 --data " + (dir / "data").string() + " --out " +
                       (dir / "out").string() + " --soak-exe " + fake.string());
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_THAT(r.out, ::testing::HasSubstr("script 1 (carried over): crash\n    signal Segmentation fault"));
    EXPECT_THAT(r.out, ::testing::HasSubstr("script 2 (carried over): ok"));
    EXPECT_THAT(r.out, ::testing::HasSubstr("3 scripts of 30 events, 1 crashes, 0 freezes, 0 losses"));
    const fs::path saved = dir / "out" / "failed" / "77-1-crash";
    EXPECT_TRUE(fs::is_directory(saved / "data-before"));
    std::ifstream replay(saved / "replay.sh");
    std::stringstream text;
    text << replay.rdbuf();
    EXPECT_THAT(text.str(), ::testing::HasSubstr("--soak-script 77:1 --input script.txt"));
}

// The state loaded after a kill is checked against what the previous script left: fewer
// finished levels, hearts back that were spent, a colour locked again and an item's colour
// gone are each a loss (here a fresh folder stands for a save that lost everything).
TEST(SoakInstrument, WhatTheLastScriptLeftAndTheRestartLacksIsALoss) {
    const fs::path dir = Fresh("loss");
    Write(dir / "expect.json", R"({"levels":2,"hearts":1,"countdown":"","pendingHearts":0,"unlocked":[0,999],)"
                               R"("itemColours":{"apple":"3"},"findable":[0,1],"clock":""})");
    Write(dir / "none.txt", "# no events\n");
    const Ran r = Game("--soak-script 5:0 --input " + (dir / "none.txt").string() + " --data " +
                       (dir / "data").string() + " --expect " + (dir / "expect.json").string());
    EXPECT_EQ(r.status, 4) << r.out;
    EXPECT_THAT(r.out, ::testing::HasSubstr("soak\tloss\tafter the restart: finished levels went from 2 to 0"));
    EXPECT_THAT(r.out, ::testing::HasSubstr("soak\tloss\tafter the restart: hearts came back: 1 shown"));
    EXPECT_THAT(r.out, ::testing::HasSubstr("soak\tloss\tafter the restart: unlocked colour 999 is locked again"));
    EXPECT_THAT(r.out, ::testing::HasSubstr("soak\tloss\tafter the restart: the colour of item apple is gone"));
    EXPECT_THAT(r.out, ::testing::Not(::testing::HasSubstr("soak\tfreeze")));
}

// The small run: a fixed seed, 12 scripts of 30 events from new and returning players and
// folders carried over across kills. It fails on any crash, freeze or loss, and when the
// random scripts did not get around the game.
TEST(SoakRun, TwelveScriptsFindNoCrashFreezeOrLossAndReachTheScreens) {
    const fs::path dir = Fresh("run");
    const Ran r = Game("--soak 4 --scripts 12 --events 30 --jobs 2 --out " + dir.string());
    std::printf("%s", r.out.c_str());
    EXPECT_EQ(r.status, 0) << "failing scripts are in " << (dir / "failed").string();
    for (const char* screen : {"INTRO", "MENU_MAIN", "MENU_LEVEL_SELECT", "MENU_INGAME", "MENU_DRAW", "MENU_RESULT",
                               "POPUP_SETTINGS", "POPUP_PAUSE"})
        EXPECT_THAT(r.out, ::testing::ContainsRegex(std::string(" ") + screen + " [0-9]+")) << screen << " never reached";
}

}  // namespace
