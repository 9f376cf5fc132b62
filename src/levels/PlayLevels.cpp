/*
 * Plays a range of levels through the running game and writes a tab-separated line for the
 * outcome. GameDriver turns intentions into scripted touches and frames, and Runner holds the
 * scenario on top of it. Nothing advances unless a frame is run, so progress comes from WaitFor,
 * which runs frames until a condition holds, and from the few frames that follow a tap. Run needs
 * its order: main menu, hearts, episode content, first level, then the loop, which stops at the
 * first level that fails.
 */
#include "levels/PlayLevels.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>

#include "drawing/Points.h"
#include "engine/app/Application.h"
#include "engine/core/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "levels/ContentSource.h"
#include "levels/story/Dialog.h"
#include "levels/story/SOHolder.h"
#include "levels/story/StoryHooks.h"
#include "core/GameSettings.h"
#include "levels/InGameMenus.h"
#include "levels/LevelSpawner.h"
#include "progress/RoundInfo.h"
#include "levels/Tutorial.h"
#include "progress/SaveGameData.h"
#include "core/events/EventListener.h"
#include "ui/Transition.h"
#include "ui/UIManager.h"

namespace Marrowick {
namespace fs = std::filesystem;

// Reading one more character after the number is expected to fail; if it succeeds, there is
// trailing text and the range is refused. "5" gives (5, 5) and "3-7" gives (3, 7), while "5x",
// "7-3" and "0" give none. "-5" contains a dash, so it takes the second branch, where the stream
// reads -5 and then finds no dash. A number too large for int fails the read as well.
std::optional<std::pair<int, int>> ParseLevelRange(const std::string& text) {
    int a = 0, b = 0;
    char dash = 0, extra = 0;
    std::istringstream in(text);
    if (text.find('-') == std::string::npos) {
        if (!(in >> a) || (in >> extra)) return std::nullopt;
        b = a;
    } else if (!(in >> a >> dash >> b) || dash != '-' || (in >> extra)) {
        return std::nullopt;
    }
    if (a < 1 || b < a) return std::nullopt;
    return std::make_pair(a, b);
}

namespace {}  // namespace

double GameDriver::Now() const { return app_.engine().time().time; }

void GameDriver::Frame(int level) {
    app_.Frame();
    if (onFrame) onFrame(level);
}

MenuType GameDriver::Current() const {
    UIManager* ui = UIManager::Instance();
    MenuItem* m = ui ? ui->GetCurrentMenu() : nullptr;
    return m ? m->GetMenuType() : MenuType::MENU_DEFAULT;
}

// A popup on top makes this false, so a wait that includes Settled lasts until somebody closes the
// popup. Queued fades count too, since one may start over a screen that looks still now. A missing
// Transition or SOHolder is no obstacle, but a missing UIManager or menu is.
bool GameDriver::Settled() const {
    UIManager* ui = UIManager::Instance();
    MenuItem* m = ui ? ui->GetCurrentMenu() : nullptr;
    Transition* fade = Transition::Instance();
    // An announcement about to open over this screen: not settled yet.
    SOHolder* holder = SOHolder::Instance();
    const bool announcing = holder && holder->AnnouncementWaiting() && SOHolder::AnnouncementCanShow();
    return ui && m && !ui->IsMenuInTransition() && !m->IsInAnimation() && !ui->GetTopPopup() &&
           !(fade && (fade->IsInTransition() || fade->QueuedFades() > 0)) && !announcing;
}

// The condition is tested before the first frame, so one that already holds costs no time, and
// after each frame before the deadline is looked at. It may act as well as test: Run passes
// conditions that tap. A quit request ends the wait as a failure.
bool GameDriver::WaitFor(double seconds, const std::function<bool()>& done, int level) {
    const double until = Now() + seconds;
    while (!done()) {
        if (Now() > until || app_.engine().quitRequested()) return false;
        Frame(level);
    }
    return true;
}

std::optional<engine::Vector2> GameDriver::ButtonCentre(const std::string& path) const {
    UIManager* ui = UIManager::Instance();
    MenuItem* m = ui ? ui->GetCurrentMenu() : nullptr;
    engine::Transform* t = m ? m->transform()->Find(path) : nullptr;
    auto* rt = t ? dynamic_cast<engine::RectTransform*>(t) : nullptr;
    if (!rt || !rt->gameObject()->activeInHierarchy()) return std::nullopt;
    // Corners 0 and 2 are opposite, so their mean is the centre: (100, 40) and (300, 100) give
    // (200, 70).
    engine::Vector3 c[4];
    rt->GetWorldCorners(c);
    return engine::Vector2{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

// The touch is queued slightly ahead of now, so frames have to run for it to reach the game. These
// frames report level 0 to onFrame, even when the tap happens inside a wait for a level.
void GameDriver::Tap(engine::Vector2 p) {
    app_.script().Tap(Now() + 0.02, p);
    for (int i = 0; i < 4; ++i) Frame();
}

bool GameDriver::TapButton(const std::string& path) {
    auto p = ButtonCentre(path);
    if (!p) return false;
    Tap(*p);
    return true;
}

bool GameDriver::TapPopupButton(MenuType popup, const std::string& path) {
    UIManager* ui = UIManager::Instance();
    MenuItem* top = ui ? ui->GetTopPopup() : nullptr;
    if (!top || top->GetMenuType() != popup || ui->IsMenuInTransition()) return false;
    auto* button = dynamic_cast<engine::RectTransform*>(top->transform()->Find(path));
    if (!button) return false;
    const engine::Rect r = button->WorldRect();
    Tap({r.x + r.width / 2, r.y + r.height / 2});
    return true;
}

// Callers poll this every frame, and a popup stays up for a while after its button is hit; the gap
// keeps it from being tapped again at once. After a tap at 10.0 the next may come at 10.5. A
// negative lastCollect_ means no tap so far.
bool GameDriver::CollectAnnouncement() {
    if (lastCollect_ >= 0 && Now() - lastCollect_ < 0.5) return false;
    if (!TapPopupButton(MenuType::POPUP_UNLOCKED, "Panel/Collect")) return false;
    lastCollect_ = Now();
    return true;
}

// Strokes are queued in the input script, not played here; the caller has to run frames until the
// returned time. Without a camera nothing is queued and a time just ahead of now comes back, which
// is why Runner::Draw checks the camera itself.
double GameDriver::Draw(const PointsInfo& drawing) {
    engine::Camera* cam = engine::Camera::main();
    engine::GameObject* area = engine::GameObject::Find("DrawingArea");
    double t = Now() + 0.05;
    if (!cam) return t;
    const engine::Vector3 centre = area ? area->transform()->position() : engine::Vector3{0, 0, 0};
    for (const Points& stroke : drawing.data) {
        std::vector<engine::Vector2> screen;
        for (const auto& p : stroke.points) {
            engine::Vector3 s = cam->WorldToScreenPoint({p.x + centre.x, p.y + centre.y, 0});
            screen.push_back({s.x, s.y});
        }
        if (screen.empty()) continue;
        // A dot becomes a stroke from a point to itself, so it has a start and an end.
        if (screen.size() == 1) screen.push_back(screen.front());
        // Strokes end more than a second apart, so each one is guessed.
        t = app_.script().Stroke(t, screen, 1.0 / 60) + 1.1;
    }
    return t;
}

namespace {

// The order of the members matters: the first three are filled by position in PlayLevels, and d is
// built from app, which therefore has to come before it.
struct Runner {
    engine::Application& app;
    const PlayLevelsOptions& opt;
    std::ostream& out;
    GameDriver d{app};
    int guesses = 0;

    double Now() { return d.Now(); }
    MenuType Current() { return d.Current(); }
    bool Settled() { return d.Settled(); }
    UIManager* UI() { return UIManager::Instance(); }
    bool WaitFor(int level, double seconds, const std::function<bool()>& done) {
        return d.WaitFor(seconds, done, level);
    }
    std::optional<engine::Vector2> ButtonCentre(const std::string& path) { return d.ButtonCentre(path); }
    void Tap(engine::Vector2 p) { d.Tap(p); }

    // A given directory replaces the content source completely: a file missing there yields empty
    // text, which Run reports as no drawing, and there is no fallback.
    std::string DrawingText(const std::string& key) {
        if (!opt.drawings.empty()) {
            std::ifstream in(opt.drawings / (key + ".points"), std::ios::binary);
            std::ostringstream s;
            if (in) s << in.rdbuf();
            return s.str();
        }
        std::string text;
        // The callback has to run before GetDrawingData returns, because text is a local that is
        // handed back right after.
        ContentSource::Current().GetDrawingData(key, [&](const std::string& t) { text = t; });
        return text;
    }
    bool Draw(const PointsInfo& drawing, double& end) {
        end = d.Draw(drawing);
        return engine::Camera::main() != nullptr;
    }

    bool HeartsPopupOnTop() {
        MenuItem* top = UI() ? UI()->GetTopPopup() : nullptr;
        return top && top->GetMenuType() == MenuType::POPUP_HEARTS && !UI()->IsMenuInTransition();
    }
    // Settled refuses popups, so waiting for a settled result screen also waits until this popup
    // is gone.
    bool CloseHeartsPopup(int level) {
        if (!d.TapPopupButton(MenuType::POPUP_HEARTS, "Panel/Close")) return false;
        return WaitFor(level, 10, [&] { return Current() == MenuType::MENU_RESULT && Settled(); });
    }

    // std::endl flushes, so a line can be read as soon as its level is over.
    void Line(int level, const std::string& item, bool won, double seconds) {
        char secs[32];
        std::snprintf(secs, sizeof secs, "%.2f", seconds);
        out << level << '\t' << item << '\t' << (won ? "won" : "lost") << '\t' << guesses << '\t' << secs << std::endl;
    }

    int Run() {
        auto* save = app.engine().assets().Get<SaveGameData>("SaveGameData");
        auto* round = app.engine().assets().Get<RoundInfo>("RoundInfo");
        if (!save || !round) {
            out << "error\tno save record or round record" << std::endl;
            return 1;
        }
        // The main menu first, then the level to start from.
        if (!WaitFor(0, 20, [&] { return Current() == MenuType::MENU_MAIN && Settled() && LevelSpawner::Instance(); })) {
            out << "error\tthe main menu did not appear" << std::endl;
            return 1;
        }
        if (opt.hearts) {
            save->LocalData().Hearts = *opt.hearts;
            save->SaveLocal();
        }
        const int count = GameSettings::Levels ? static_cast<int>(GameSettings::Levels->size()) : 0;
        // A missing level table counts as 0 levels and ends here too.
        if (opt.last > count) {
            out << "error\tthe level table has " << count << " levels" << std::endl;
            return 1;
        }
        // RoundInfo counts from 0, while LoadLevel below takes the level number: for level 5 these
        // are SetLevel(4) and LoadLevel(5).
        round->SetLevel(opt.first - 1);
        // A level of another episode than the one loaded at boot needs that episode's content.
        auto contentReady = std::make_shared<bool>(false);
        // The flag is shared with the callback because the callback may come after the wait below
        // has given up and Run has returned. It goes back to the main menu if another screen is
        // current, since that wait wants the main menu as well as the content.
        if (UIManager* ui = UIManager::Instance())
            ui->StartCheckingEpisode(
                GameSettings::EpisodeOfLevel(opt.first - 1),
                [contentReady] {
                    *contentReady = true;
                    UIManager* u = UIManager::Instance();
                    if (u && u->GetCurrentMenu() && u->GetCurrentMenu()->GetMenuType() != MenuType::MENU_MAIN)
                        u->PushMenu(MenuType::MENU_MAIN, {}, true);
                },
                true, false);
        if (!WaitFor(0, 120, [&] { return *contentReady && Current() == MenuType::MENU_MAIN && Settled(); })) {
            out << "error\tthe content of episode " << GameSettings::EpisodeOfLevel(opt.first - 1) << " did not load"
                << std::endl;
            return 1;
        }
        LevelSpawner::Instance()->LoadLevel(opt.first);
        // Hooked up after loading, so the observer does not see the frames spent on the menu and
        // the episode's content.
        if (opt.onFrame) d.onFrame = opt.onFrame;
        auto* hub = AIGuessing::EventListener::Instance();
        // The address of token identifies this listener, and Remove needs the same one. The
        // listener captures this, so it has to be gone before the Runner is; for that reason the
        // loop below leaves with break and not with return.
        const int token = 0;
        if (hub) hub->OnPredictionReturn.Add(&token, "play-levels", [this](std::string, bool) { ++guesses; });
        int status = 0;
        for (int level = opt.first; level <= opt.last; ++level) {
            guesses = 0;
            // Run sets the round for the first level alone. On later passes this reads the item of
            // the level that Next has moved on to.
            std::string item = round->GetExactCurrentItemName();
            const double start = Now();
            // Later levels have already been entered by the Next tap at the end of the previous
            // pass.
            if (level == opt.first) {
                auto play = ButtonCentre("Play");
                if (!play) {
                    out << level << '\t' << item << "\tlost\t0\t0.00\t(no Play button)" << std::endl;
                    status = 1;
                    break;
                }
                Tap(*play);
            }
            // Through the character's line and the tutorial's overlays to the drawing screen.
            bool lineSeen = false;
            // The condition also does the tapping: while a line waits for input or an overlay
            // shows, it taps the middle of the screen at 45% of its height. lineSeen keeps the
            // "line" stage to one report per level, although waitForInput can hold over several
            // checks.
            const bool onDraw = WaitFor(level, opt.levelTimeout, [&] {
                if (Current() == MenuType::MENU_DRAW && Settled() && !Tutorial::IsOverlayShowing()) return true;
                // This d is the dialog and hides the driver of the same name inside the lambda.
                Dialog* d = Dialog::Instance();
                if (d && d->waitForInput && !lineSeen) {
                    lineSeen = true;
                    if (opt.onStage) opt.onStage(level, "line");
                }
                if ((d && d->waitForInput) || Tutorial::IsOverlayShowing())
                    Tap({engine::Screen::width() * 0.5f, engine::Screen::height() * 0.45f});
                return false;
            });
            if (!onDraw) {
                Line(level, item, false, Now() - start);
                status = 1;
                break;
            }
            if (opt.onStage) opt.onStage(level, "draw");
            PointsInfo drawing;
            std::string error;
            const std::string text = DrawingText(RoundInfo::ItemKey(item));
            double end = 0;
            // The order counts: strokes are queued only once the text has been found and parsed.
            if (text.empty() || !PointsInfo::FromJson(text, drawing, &error) || !Draw(drawing, end)) {
                out << level << '\t' << item << "\tlost\t0\t0.00\t(no drawing)" << std::endl;
                status = 1;
                break;
            }
            GameHandler* game = GameHandler::Instance();
            // The limit runs from the end of the queued strokes: if they end 6 seconds from now,
            // the wait is 14 seconds.
            const bool won = WaitFor(level, std::max(5.0, end - Now() + 8), [&] { return game && game->HasWon(); });
            if (!won) {
                Line(level, item, false, Now() - start);
                status = 1;
                break;
            }
            if (opt.onStage) opt.onStage(level, "won");
            // The countdown, the win sequence, then the result screen.
            // An unlock announced on the way (a colour, a heart milestone) is collected as a player would.
            const bool result = WaitFor(level, 30, [&] {
                // An announcement left open would keep Settled false until the wait runs out.
                d.CollectAnnouncement();
                return Current() == MenuType::MENU_RESULT && Settled();
            });
            // Won means that the result screen came up; a win without it is written as lost.
            Line(level, item, result, Now() - start);
            if (result && opt.onStage) opt.onStage(level, "result");
            if (!result) {
                status = 1;
                break;
            }
            if (level == opt.last) break;
            auto next = ButtonCentre("Next");
            if (!next) {
                status = 1;
                break;
            }
            Tap(*next);
            // A popup ends this wait as well, so true does not yet mean that the next level
            // opened. The check of the current screen after the heart loop decides that.
            auto enteredOrPopup = [&] {
                return WaitFor(level, 20,
                               [&] { return UI() && UI()->GetTopPopup() ? true : Current() == MenuType::MENU_INGAME; });
            };
            bool entered = enteredOrPopup();
            // Out of hearts: wait for one as a player would, close the popup, Next again.
            for (int waits = 0; entered && opt.waitForHeart && waits < opt.maxHeartWaits && HeartsPopupOnTop(); ++waits) {
                opt.waitForHeart(level + 1);
                // The button is located again after the popup has closed. Leaving here keeps
                // entered true, but the screen is still the result screen, so the check below
                // reports the failure.
                if (!CloseHeartsPopup(level) || !(next = ButtonCentre("Next"))) break;
                Tap(*next);
                entered = enteredOrPopup();
            }
            if (!entered || Current() != MenuType::MENU_INGAME) {
                const bool noHearts = save->Hearts() <= 0;
                // The line of this level is already written, so the failure goes to the next one:
                // after level 4 it starts with 5.
                out << level + 1 << '\t' << round->GetExactCurrentItemName() << "\tlost\t0\t0.00\t("
                    << (noHearts ? "no heart left" : "the next level did not open") << ", screen "
                    << MenuTypeName(Current()) << ")" << std::endl;
                status = 1;
                break;
            }
        }
        if (hub) hub->OnPredictionReturn.Remove(&token, "play-levels");
        return status;
    }
};

}  // namespace

int PlayLevels(engine::Application& app, const PlayLevelsOptions& options, std::ostream& out) {
    Runner r{app, options, out};
    return r.Run();
}

}  // namespace Marrowick
