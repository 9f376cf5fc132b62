// One soak script inside the game's process: random events chosen from the screen, the
// answer probe after them and the state checks around a kill.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Soak.h"
#include "boot/Boot.h"
#include "boot/StartupScreens.h"
#include "drawing/DrawingFiles.h"
#include "drawing/Points.h"
#include "engine/app/Application.h"
#include "engine/core/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Camera.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Widgets.h"
#include "sdk/services/ads/AdMediation.h"
#include "core/GameSettings.h"
#include "levels/InGameMenus.h"
#include "progress/RoundInfo.h"
#include "levels/Tutorial.h"
#include "levels/story/Dialog.h"
#include "progress/LocalClock.h"
#include "progress/SaveGameData.h"
#include "progress/ShopData.h"
#include "ui/ScriptedInput.h"
#include "ui/Transition.h"
#include "ui/UIManager.h"
#include "ui/widgets/AnimationButton.h"

namespace Marrowick::Soak {
namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Plays one script in the running game and judges what it leaves. Script::Run advances the game by
// frames, compares the state after boot with the expected one, then replays a file or asks Choose
// repeatedly for an event that suits the present screen. A chosen event is text that goes both to
// ScriptedInput::Parse and to the record, so a replay takes the same path. Afterwards a probe
// looks for a button that answers, and Take gathers the state to write. One Chooser supplies the
// random draws, so their order is part of what a seed means.
constexpr float W = ScriptedInput::REFERENCE_WIDTH, H = ScriptedInput::REFERENCE_HEIGHT;

// A place a tap can press: a button's centre in reference pixels (top-left origin).
struct Target {
    // Borrowed; Choose and the probe use it in the same frame in which it was found.
    engine::GameObject* object = nullptr;
    engine::Vector2 reference;
    // The path from the root, used for sorting and as the remark beside a tap in the script.
    std::string name;
};

// Scales to the reference size and turns y over: a point on the top edge, whose y is the screen
// height, gets H - H = 0.
engine::Vector2 ToReference(engine::Vector2 screen) {
    return {screen.x * W / static_cast<float>(engine::Screen::width()),
            H - screen.y * H / static_cast<float>(engine::Screen::height())};
}

// Walks up to the root and puts each parent in front, which gives paths such as
// "Root/Panel/Button". go must not be null.
std::string PathOf(engine::GameObject* go) {
    std::string path = go->name();
    for (engine::Transform* t = go->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

// Clear means that no fade runs or waits and that the fade's graphic cannot be seen. Without a
// Transition nothing of the kind can cover the screen, so that is clear too.
bool FadeClear() {
    Transition* fade = Transition::Instance();
    if (!fade) return true;
    if (fade->IsInTransition() || fade->QueuedFades() > 0) return false;
    // The graphic may be absent or destroyed, so null and life are tested before its game object
    // is touched; the order of the terms below matters.
    engine::Graphic* screen = fade->Screen.Get();
    return !screen || !engine::IsAlive(screen) || !screen->gameObject()->activeInHierarchy() ||
           screen->EffectiveColor().a <= 0.001f;
}

// The front-most screen: the top popup, else the top menu.
MenuItem* TopScreen() {
    // Null before a manager exists and while nothing is stacked, so callers have to allow for no
    // screen.
    UIManager* ui = UIManager::Instance();
    if (!ui) return nullptr;
    if (MenuItem* p = ui->GetTopPopup()) return p;
    return ui->GetCurrentMenu();
}

// The loop body returns at once, so this is the first intro found, or null when there is none.
engine::GameObject* Intro() {
    for (IntroScreen* intro : engine::FindObjectsOfType<IntroScreen>()) return intro->gameObject();
    return nullptr;
}

// Every button that a tap at its centre reaches through the event system now: active,
// interactable, visible, on screen, and the front-most hit there hands the click to it.
std::vector<Target> ReachableButtons() {
    std::vector<Target> out;
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return out;
    // Two button classes are searched, and an object may turn up in both searches; seen lets it
    // through once.
    std::vector<engine::GameObject*> candidates;
    for (engine::Button* b : engine::FindObjectsOfType<engine::Button>())
        if (b->enabled() && b->IsInteractable()) candidates.push_back(b->gameObject());
    for (AnimationButton* b : engine::FindObjectsOfType<AnimationButton>())
        if (b->enabled()) candidates.push_back(b->gameObject());
    std::set<engine::GameObject*> seen;
    for (engine::GameObject* go : candidates) {
        if (!seen.insert(go).second) continue;
        auto* rt = dynamic_cast<engine::RectTransform*>(go->transform());
        if (!rt) continue;
        engine::Graphic* g = go->GetComponent<engine::Graphic>();
        // An object with no graphic of its own is not ruled out here; the raycast below decides.
        if (g && g->EffectiveColor().a <= 0.01f) continue;
        const engine::Rect r = rt->WorldRect();
        const engine::Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
        // The centre is what gets tapped, so a button partly off the screen still counts while its
        // centre is at least one pixel inside.
        if (centre.x < 1 || centre.y < 1 || centre.x > engine::Screen::width() - 1 ||
            centre.y > engine::Screen::height() - 1)
            continue;
        // The front hit may be a label inside the button, so it is the click handler found from
        // that hit which has to be this object. Something in front that leads elsewhere makes the
        // test fail.
        const auto hits = events->RaycastAll(centre);
        if (hits.empty() || !hits.front().isUI) continue;
        if (engine::GetEventHandlerClick(hits.front().gameObject) != go) continue;
        out.push_back({go, ToReference(centre), PathOf(go)});
    }
    // Sorting by path frees the list from the order in which objects are found, so that the same
    // random index means the same button when a seed is run again.
    std::sort(out.begin(), out.end(), [](const Target& a, const Target& b) { return a.name < b.name; });
    return out;
}

// Either pointer may be null, which counts as not under.
bool Under(engine::GameObject* go, MenuItem* screen) {
    return go && screen && go->transform()->IsChildOf(screen->transform());
}

// A rewarded video covers every screen until its close button is tapped: that button is the
// front screen's then.
bool UnderVideo(engine::GameObject* go) {
    // Looked up by name on each call; while no video is up there is no such object and the answer
    // is false.
    engine::GameObject* video = engine::GameObject::Find(Quillfen::SDK::LocalAdMediation::SCREEN_NAME);
    return go && video && go->transform()->IsChildOf(video->transform());
}

// Where the player is: the stacks, the intro, the fade.
std::string ScreenSignature() {
    // A menu with a popup reads like "MENU>|POPUP>", so opening or closing one changes the text.
    // The probe compares two of these to see whether the back key or a tap did anything; a fade
    // alone leaves the text as it is.
    std::string s;
    if (UIManager* ui = UIManager::Instance()) {
        for (auto& m : ui->menusStack) s += (m ? MenuTypeName(m->GetMenuType()) : "<dead>") + ">";
        s += "|";
        for (auto& p : ui->popupStack) s += (p ? MenuTypeName(p->GetMenuType()) : "<dead>") + ">";
    }
    if (Intro()) s += "|INTRO";
    return s;
}

std::string TopName() {
    // The intro goes first, even when a menu is already stacked. "NONE" is kept out of the list of
    // screens reached.
    if (Intro()) return "INTRO";
    MenuItem* top = TopScreen();
    return top ? MenuTypeName(top->GetMenuType()) : "NONE";
}

// --- state ---------------------------------------------------------------------------

struct State {
    // A count, so the finished levels have the indexes 0 to levels - 1.
    int levels = 0;
    int hearts = 0;
    // The refill time as the save holds it; with an empty text Refilled adds nothing.
    std::string countdown;
    int pendingHearts = 0;                           // heart rewards announced and not yet collected
    std::set<int> unlocked;                          // colour IDs that the counters unlock
    std::map<std::string, std::string> itemColours;  // ColorStrings
    std::set<int> findable;                          // finished level indexes whose drawing the level select finds
    // Needed by Losses, which works out the hearts refilled up to the kill and up to the restart.
    std::string clock;                               // the local time when taken
};

State Take(engine::Application& app) {
    State s;
    auto* save = app.engine().assets().Get<SaveGameData>("SaveGameData");
    // With no save the state keeps its defaults, which read as nothing finished and nothing held.
    if (!save) return s;
    const SyncGameData& d = save->LocalData();
    s.levels = d.LevelsUnlocked;
    s.hearts = d.Hearts;
    s.countdown = d.CountDownTime;
    if (ShopData* shop = save->shopData) {
        // Adds 1 for a heart reward and 0 for another kind. How many hearts a reward will give is
        // not kept, which is why Losses works with a range.
        for (const UnlockItem& a : shop->announcements) s.pendingHearts += a.type == RewardType::HEARTS;
        // Colours of the HAVE_FRIENDS group are left out, so a change in those is not reported as
        // a loss.
        for (const ColorItem& c : shop->colorItems)
            if (c.targetGroup != TargetGroup::HAVE_FRIENDS && shop->IsUnlocked(c, *save)) s.unlocked.insert(c.ID);
    }
    std::stringstream entries(d.ColorStrings);
    std::string entry;
    // Entries look like "key,colour" with semicolons between them: "3,red;5,blue" gives two. A
    // piece with no comma is passed over, and a repeated key keeps its last colour.
    while (std::getline(entries, entry, ';')) {
        const auto comma = entry.find(',');
        if (comma != std::string::npos) s.itemColours[entry.substr(0, comma)] = entry.substr(comma + 1);
    }
    // Bounded by the level table as well as by the saved count, because the count alone could run
    // past the end of the table.
    if (GameSettings::Levels)
        for (int i = 0; i < s.levels && i < static_cast<int>(GameSettings::Levels->size()); ++i)
            if (DrawingFiles::FindPicture((*GameSettings::Levels)[i].ItemName)) s.findable.insert(i);
    s.clock = ToLongDateString(LocalNow());
    return s;
}

// The keys have to match those in FromJson; one that differs would come back as its default with
// no error.
json ToJson(const State& s) {
    return {{"levels", s.levels},       {"hearts", s.hearts},
            {"countdown", s.countdown}, {"pendingHearts", s.pendingHearts},
            {"unlocked", s.unlocked},   {"itemColours", s.itemColours},
            {"findable", s.findable},   {"clock", s.clock}};
}

// An absent key takes the default given here, but a value of the wrong type throws.
State FromJson(const json& j) {
    State s;
    s.levels = j.value("levels", 0);
    s.hearts = j.value("hearts", 0);
    s.countdown = j.value("countdown", "");
    s.pendingHearts = j.value("pendingHearts", 0);
    s.unlocked = j.value("unlocked", std::set<int>{});
    s.itemColours = j.value("itemColours", std::map<std::string, std::string>{});
    s.findable = j.value("findable", std::set<int>{});
    s.clock = j.value("clock", "");
    return s;
}

// Counts from 1 for the reader: index 2 is "level 3". With no table, or an index past its end, the
// item shows as "?".
std::string LevelName(int index) {
    std::string item = GameSettings::Levels && index < static_cast<int>(GameSettings::Levels->size())
                           ? (*GameSettings::Levels)[index].ItemName
                           : "?";
    return "level " + std::to_string(index + 1) + " (" + item + ")";
}

// Hearts after the refill clock has run from the countdown `countdown` until `now`.
int Refilled(int hearts, const std::string& countdown, DateTime now) {
    // Hearts at or above the cap get no refill, and they are not cut down to the cap either.
    const int cap = GameSettings::HeartCap();
    if (countdown.empty() || hearts >= cap) return hearts;
    DateTime m;
    // A countdown that does not parse leaves t at 0, which falls through to the last lines: n is 0
    // and one heart is added.
    double t = 0;
    if (TryParseLongDate(countdown, m)) t = SecondsBetween(now, m);
    // A t in this range means that the wait is still on. A larger one is handled like time gone
    // by, since fabs drops the sign below.
    if (t > 0 && t <= GameSettings::MaxHearts * GameSettings::BonusHeartTime) return hearts;
    // If BonusHeartTime were 600 and t were -1300, n would be 1300 / 600 = 2 and three hearts
    // would be added: one for the countdown that ended and two for the full periods since then.
    const int n = static_cast<int>(std::trunc(std::fabs(t))) / GameSettings::BonusHeartTime;
    return std::min(hearts + n + 1, cap);
}

// What was lost between the state at the kill and the state loaded after it.
std::vector<std::string> Losses(const State& before, const State& after) {
    std::vector<std::string> out;
    if (after.levels < before.levels)
        out.push_back("finished levels went from " + std::to_string(before.levels) + " to " +
                      std::to_string(after.levels));
    // The test against after.levels leaves out a level that is no longer finished, as the lines
    // above have already reported it.
    for (int i : before.findable)
        if (!after.findable.count(i) && i < after.levels)
            out.push_back(LevelName(i) + ": its drawing is no longer found");
    DateTime killed, loaded;
    if (!TryParseLongDate(before.clock, killed)) killed = LocalNow();
    if (!TryParseLongDate(after.clock, loaded)) loaded = LocalNow();
    const int reward = std::max(GameSettings::TutorialRewarded, GameSettings::ExtraHeartsRewarded);
    // The least the player should hold: refill up to the kill, and the smaller reward for each one
    // waiting. high is the most: refill up to the restart and the larger reward. With 4 hearts, no
    // countdown, one reward waiting and rewards of 2 and 3, low is 4 + 2 = 6 and high is 4 + 3 =
    // 7.
    const int low = Refilled(before.hearts, before.countdown, killed) +
                    before.pendingHearts * std::min(GameSettings::TutorialRewarded, GameSettings::ExtraHeartsRewarded);
    const int high = Refilled(before.hearts, before.countdown, loaded) + before.pendingHearts * reward;
    // Rewards still waiting after the restart are valued leniently: at the larger reward when
    // looking for lost hearts, at the smaller when looking for extra ones. In the example above,
    // with no reward left, 5 hearts are a loss, 6 or 7 pass and 8 are too many.
    const int held = after.hearts + after.pendingHearts * reward;
    if (after.hearts + after.pendingHearts * std::min(GameSettings::TutorialRewarded, GameSettings::ExtraHeartsRewarded) >
        high)
        out.push_back("hearts came back: " + std::to_string(before.hearts) + " shown (countdown \"" + before.countdown +
                      "\") became " + std::to_string(after.hearts) + " after the restart");
    else if (held < low)
        out.push_back("hearts lost: " + std::to_string(before.hearts) + " shown and " +
                      std::to_string(before.pendingHearts) + " heart rewards waiting became " +
                      std::to_string(after.hearts) + " hearts and " + std::to_string(after.pendingHearts) +
                      " rewards waiting after the restart");
    for (int id : before.unlocked)
        if (!after.unlocked.count(id)) out.push_back("unlocked colour " + std::to_string(id) + " is locked again");
    // Looks at the key alone; an item that now has another colour is not a loss.
    for (const auto& [key, colour] : before.itemColours)
        if (!after.itemColours.count(key)) out.push_back("the colour of item " + key + " is gone");
    return out;
}

// Finished levels whose drawing the level select cannot find: the tile shows no drawing and
// a tap starts the level again for a heart.
std::vector<std::string> Unfindable(const State& s) {
    std::vector<std::string> out;
    // Needs no earlier state to compare with, so it also works for the first script on a folder.
    for (int i = 0; i < s.levels && GameSettings::Levels && i < static_cast<int>(GameSettings::Levels->size()); ++i)
        if (!s.findable.count(i)) out.push_back(LevelName(i) + " is finished but the level select finds no drawing");
    return out;
}

// --- events --------------------------------------------------------------------------

class Chooser {
public:
    // Gives the scripts of a run different streams: with seed 1, script 0 starts from 1000003 and
    // script 2 from 1000005.
    Chooser(unsigned long long seed, int script) : rng_(seed * 1000003ULL + static_cast<unsigned long long>(script)) {}
    double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
    // n has to be at least 1, because with 0 the unsigned n - 1 wraps round to the largest value.
    // Callers test their lists for empty first.
    int Index(size_t n) { return static_cast<int>(std::uniform_int_distribution<size_t>(0, n - 1)(rng_)); }
    bool Chance(double p) { return Uniform(0, 1) < p; }

private:
    std::mt19937_64 rng_;
};

// f has to hold exactly one conversion, and it has to be for a double.
std::string Fmt(const char* f, double a) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, a);
    return buf;
}

// Clamped to the screen, so a stroke aimed past the edge is written as ending on it.
std::string Point(engine::Vector2 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f %.1f", std::clamp(p.x, 0.f, W), std::clamp(p.y, 0.f, H));
    return buf;
}

// Reference pixels of a world point on the drawing board.
std::optional<engine::Vector2> BoardPoint(engine::Vector2 world) {
    // Without a main camera nothing can be converted; a random stroke then falls back to screen
    // points, and Prepared gives up.
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return std::nullopt;
    // The world point counts from the position of the DrawingArea, or from the origin when there
    // is no such object.
    engine::GameObject* area = engine::GameObject::Find("DrawingArea");
    const engine::Vector3 c = area ? area->transform()->position() : engine::Vector3{0, 0, 0};
    const engine::Vector3 s = cam->WorldToScreenPoint({world.x + c.x, world.y + c.y, 0});
    return ToReference({s.x, s.y});
}

// What is going on at one instant. The defaulted == compares all the fields, so Run notices when
// one of them changes.
struct Moment {
    bool fading = false, moving = false, talking = false, counting = false, tutorial = false;
    std::string top;
    bool operator==(const Moment&) const = default;
};

Moment Now() {
    Moment m;
    m.fading = !FadeClear();
    UIManager* ui = UIManager::Instance();
    m.moving = ui && ui->IsMenuInTransition();
    Dialog* d = Dialog::Instance();
    m.talking = d && d->waitForInput;
    // Asks the current menu even when a popup lies over it, so the countdown is noticed there too.
    if (ui)
        if (auto* draw = dynamic_cast<MenuDraw*>(ui->GetCurrentMenu())) m.counting = draw->IsCountdownShowing();
    m.tutorial = Tutorial::IsOverlayShowing();
    m.top = TopName();
    return m;
}

class Script {
public:
    // Keeps references to both arguments, so they have to outlive the object.
    Script(engine::Application& app, const ScriptOptions& o) : app_(app), o_(o), pick_(o.seed, o.script) {}

    // Chooses the next event from the screen now and queues it; returns the lines written.
    std::vector<std::string> Choose(double at, std::string& kind) {
        // What follows produces text and nothing more; Run parses it, and that is what puts it in
        // the game's queue.
        std::vector<std::string> lines;
        const auto buttons = ReachableButtons();
        MenuItem* top = TopScreen();
        std::vector<Target> own;
        for (const Target& t : buttons)
            if (Under(t.object, top)) own.push_back(t);
        auto* ui = UIManager::Instance();
        // Strokes are meant for the board, so they are considered when the draw menu is current
        // and no popup lies over it.
        const bool drawing = ui && ui->GetCurrentMenu() && ui->GetCurrentMenu()->GetMenuType() == MenuType::MENU_DRAW &&
                             !ui->GetTopPopup();
        // One draw picks the kind of event. On the board, below 0.40 means drawing. Otherwise it
        // is a button of the front screen below 0.62, a reachable button of whatever screen below
        // 0.70, the back key below 0.82, a random tap below 0.92 and a random drag above. With no
        // reachable button, r = 0.5 slips through both button tests and becomes the back key.
        const double r = pick_.Uniform(0, 1);
        const std::string t = Fmt("%.3f", at);
        if (drawing && r < 0.40) {
            // When no prepared drawing can be had, this falls through to a random stroke, so the
            // event is still used.
            if (pick_.Chance(0.55) && Prepared(at, lines)) {
                kind = "drawing";
                return lines;
            }
            // A random stroke across the board (and sometimes off it).
            const int n = 2 + pick_.Index(5);
            std::string line = t + " drag " + Fmt("%.2f", pick_.Uniform(0.1, 0.9));
            for (int i = 0; i < n; ++i) {
                // About four points in five stay within 7 world units of the board's middle on
                // each axis; the others may go as far as 12.
                const float span = pick_.Chance(0.8) ? 7.f : 12.f;
                auto p = BoardPoint(
                    {static_cast<float>(pick_.Uniform(-span, span)), static_cast<float>(pick_.Uniform(-span, span))});
                // With no camera the point is taken from the whole screen instead.
                if (!p)
                    p = engine::Vector2{static_cast<float>(pick_.Uniform(0, W)), static_cast<float>(pick_.Uniform(0, H))};
                line += "  " + Point(*p);
            }
            kind = "stroke";
            lines.push_back(line);
            return lines;
        }
        if (r < 0.62 && !own.empty()) {
            const Target& b = own[pick_.Index(own.size())];
            kind = "tap " + b.name;
            // The tap goes by position; the path after the # tells a reader of the script which
            // button was meant.
            lines.push_back(t + " tap " + Point(b.reference) + "  # " + b.name);
            return lines;
        }
        if (r < 0.70 && !buttons.empty()) {
            const Target& b = buttons[pick_.Index(buttons.size())];
            kind = "tap " + b.name;
            lines.push_back(t + " tap " + Point(b.reference) + "  # " + b.name);
            return lines;
        }
        if (r < 0.82) {
            kind = "back";
            lines.push_back(t + " key back");
            return lines;
        }
        if (r < 0.92) {
            kind = "tap";
            lines.push_back(t + " tap " +
                            Point({static_cast<float>(pick_.Uniform(0, W)), static_cast<float>(pick_.Uniform(0, H))}));
            return lines;
        }
        std::string line = t + " drag " + Fmt("%.2f", pick_.Uniform(0.1, 0.8));
        for (int i = 0; i < 2 + pick_.Index(3); ++i)
            line += "  " + Point({static_cast<float>(pick_.Uniform(0, W)), static_cast<float>(pick_.Uniform(0, H))});
        kind = "drag";
        lines.push_back(line);
        return lines;
    }

    // The level's item from the prepared drawings, one drag a stroke, strokes 1.1 s apart.
    bool Prepared(double at, std::vector<std::string>& lines) {
        // The item's key names the file. A missing round, a missing file or a drawing that cannot
        // be parsed returns false before a line is added.
        auto* round = app_.engine().assets().Get<RoundInfo>("RoundInfo");
        if (!round) return false;
        const std::string key = RoundInfo::ItemKey(round->GetExactCurrentItemName());
        const fs::path root = fs::path(MW_ASSETS_DIR).parent_path();
        std::ifstream in(root / "content" / "drawings" / "prepared" / (key + ".points"));
        std::stringstream text;
        text << in.rdbuf();
        PointsInfo drawing;
        if (!in || !PointsInfo::FromJson(text.str(), drawing)) return false;
        double t = at;
        for (const Points& stroke : drawing.data) {
            if (stroke.points.empty()) continue;
            // Drawn at 60 points a second, counting at least 2 points: a stroke of 30 takes 0.50
            // s, and the next one starts 0.5 + 1.1 = 1.6 s after it began.
            std::string line = Fmt("%.3f", t) + " drag " + Fmt("%.2f", std::max<size_t>(stroke.points.size(), 2) / 60.0);
            for (const auto& p : stroke.points) {
                auto r = BoardPoint(p);
                if (!r) return false;
                line += "  " + Point(*r);
            }
            // A stroke of a single point is written twice, so that the drag has both a start and
            // an end.
            if (stroke.points.size() == 1) line += "  " + Point(*BoardPoint(stroke.points.front()));
            lines.push_back(line);
            t += std::max<size_t>(stroke.points.size(), 2) / 60.0 + 1.1;
        }
        lines.front() += "  # " + key;
        // Read by Gap; it lies 1.1 s after the end of the last stroke.
        drawingEnd_ = t;
        return !lines.empty();
    }

    // Gap before the next event.
    double Gap(const std::string& kind) {
        // A drawing goes on long after its first line, so the pause counts from its end. If it
        // began at 10 s and drawingEnd_ is 15, a pause of 6 gives a gap of 5 + 6 = 11 and the next
        // event comes at 21 s.
        if (kind == "drawing")
            return drawingEnd_ - lastAt_ + (pick_.Chance(0.7) ? pick_.Uniform(4, 9) : pick_.Uniform(0.1, 2));
        if (pick_.Chance(0.15)) return pick_.Uniform(2, 5);
        return pick_.Uniform(0.15, 1.4);
    }

    int Run(std::ostream& out) {
        // Times in a script count from here. Parse is given t0 to place them on the engine's
        // clock, and elapsed() is the same count.
        const double t0 = app_.engine().time().time;
        std::ofstream record;
        if (!o_.record.empty()) {
            record.open(o_.record);
            record << "# soak seed " << o_.seed << " script " << o_.script << "\n";
        }
        std::set<std::string> screens;
        std::optional<State> loaded;
        std::optional<State> expected;
        if (!o_.expect.empty()) {
            std::ifstream in(o_.expect);
            // Parsed without exceptions: a missing or broken file leaves expected empty, and the
            // comparison is skipped.
            json j = json::parse(in, nullptr, false);
            if (!j.is_discarded()) expected = FromJson(j);
        }
        bool lost = false;
        int bootFrames = 0;
        auto elapsed = [&] { return app_.engine().time().time - t0; };
        bool quit = false;  // the player left the game (the exit popup's yes)
        // All frames of the script go through here. Once the game has ended, quit stays set and
        // Frame is not called again.
        auto frame = [&] {
            if (quit || !app_.Frame()) {
                quit = true;
                return false;
            }
            if (TopName() != "NONE") screens.insert(TopName());
            // The record loads on boot's first step: check it before any event can change it.
            if (!loaded) {
                Boot* boot = Boot::Instance();
                // Boot has to be seen in two frames before the state is taken. After that loaded
                // is set, and this block is done for the rest of the script.
                if (boot && ++bootFrames >= 2) {
                    loaded = Take(app_);
                    if (expected) {
                        for (const std::string& loss : Losses(*expected, *loaded)) {
                            out << "soak\tloss\tafter the restart: " << loss << std::endl;
                            lost = true;
                        }
                    }
                }
            }
            return true;
        };

        int played = 0;
        if (!o_.input.empty()) {
            std::ifstream in(o_.input);
            std::stringstream text;
            text << in.rdbuf();
            std::string error;
            if (!in || !ScriptedInput::Parse(text.str(), engine::Screen::width(), engine::Screen::height(),
                                             app_.script(), error, t0)) {
                out << "soak\terror\t" << o_.input.string() << ": " << error << std::endl;
                // Not one of the ExitCode values, so the run that started this process reports a
                // crash and not a frozen or lost game.
                return 2;
            }
            const double end = app_.script().EndTime();
            // EndTime is compared with the engine's own time and not with elapsed(). The extra
            // 0.05 s gives the last event a little time to arrive.
            while (app_.engine().time().time <= end + 0.05)
                if (!frame()) break;
            // The events in the file are not counted; the figure printed later is the number that
            // was asked for.
            played = o_.events;
        } else {
            double next = pick_.Uniform(0.3, 3.0);
            Moment before = Now();
            while (played < o_.events) {
                if (!frame()) break;
                // Suppose next is 4.0 s and a fade begins at 2.0 s: with a chance of 40% the event
                // moves to somewhere from 2.02 to 2.45 s. The minimum lets it move earlier but not
                // later.
                const Moment m = Now();
                // An awkward moment begins: a fade, an animation, the character's line, the countdown.
                if (!(m == before) && pick_.Chance(0.4)) next = std::min(next, elapsed() + pick_.Uniform(0.02, 0.45));
                // Updated before the wait below, so one change gets one draw and not a new one in
                // each frame that follows.
                before = m;
                if (elapsed() < next) continue;
                // Rounded up to a full millisecond, because the text holds three decimals and the
                // time must lie ahead of now: 12.3456 s becomes 12.347.
                const double at = std::ceil((elapsed() + 0.001) * 1000) / 1000;
                // Has to be set before Gap runs, which measures a drawing from it.
                lastAt_ = at;
                std::string kind;
                std::vector<std::string> lines = Choose(at, kind);
                std::string text;
                for (const auto& l : lines) text += l + "\n";
                std::string error;
                // The text parsed here is the text recorded below, so a replay reads what was
                // played.
                if (!ScriptedInput::Parse(text, engine::Screen::width(), engine::Screen::height(), app_.script(), error,
                                          t0)) {
                    out << "soak\terror\tan event the soak made does not parse: " << error << "\n" << text;
                    return 2;
                }
                // Flushed with each event, before the next frame runs: if the game crashes on it,
                // the file already holds it. The remark line tells in which moment it was chosen.
                if (record)
                    record << "# " << m.top << (m.fading ? " fading" : "") << (m.moving ? " moving" : "")
                           << (m.talking ? " talking" : "") << (m.counting ? " countdown" : "") << "\n"
                           << text << std::flush;
                ++played;
                next = at + Gap(kind);
            }
            const double end = app_.script().EndTime();
            while (app_.engine().time().time <= end + 0.05)
                if (!frame()) break;
        }

        // The probe: within probeSeconds the fade is clear, nothing is in transition and a
        // button of the front screen answers a tap at its centre; else the back key, or a tap
        // at the screen's centre (a screen that takes a touch anywhere), has to change the screen.
        bool answered = quit;
        // Overwritten on each pass that fails, so in the end it names the last obstacle seen.
        std::string why;
        const double until = elapsed() + o_.probeSeconds;
        while (!answered && elapsed() < until) {
            if (!frame()) {
                answered = true;
                break;
            }
            UIManager* ui = UIManager::Instance();
            MenuItem* top = TopScreen();
            // An obstacle that passes is simply waited out, since continue goes on to the next
            // frame until the time is up.
            if (!FadeClear()) {
                why = "the fade screen is not clear";
                continue;
            }
            if (ui && ui->IsMenuInTransition()) {
                why = "the menu manager stays in transition";
                continue;
            }
            if (!top && !Intro()) {
                why = "no screen is shown";
                continue;
            }
            bool any = false;
            // A button that can be reached but belongs to a screen further back does not count.
            // With no menu or popup, top is null and Under answers false, so an intro alone goes
            // on to the back key and the tap.
            for (const Target& t : ReachableButtons()) any = any || Under(t.object, top) || UnderVideo(t.object);
            if (any) {
                answered = true;
                break;
            }
            why = "no button of " + TopName() + " answers a tap";
        }
        if (!answered) {
            const std::string was = ScreenSignature();
            // Key is given engine time, unlike the text parsed below, whose times count from t0.
            app_.script().Key(app_.engine().time().time + 0.01, engine::KeyCode::Back);
            const double wait = elapsed() + 3;
            while (elapsed() < wait && ScreenSignature() == was)
                if (!frame()) break;
            if (ScreenSignature() != was) answered = true;
            // A screen that takes a touch anywhere ("Touch to continue"): a tap at the centre moves it on.
            if (!answered) {
                // Taken before the tap, to compare with. Such a tap may just end the character's
                // line or close the overlay, which ScreenSignature does not show.
                const Moment m = Now();
                const bool overlay = Tutorial::IsOverlayShowing();
                std::string error;
                ScriptedInput::Parse(Fmt("%.3f", std::ceil((elapsed() + 0.001) * 1000) / 1000) + " tap 270 480\n",
                                     engine::Screen::width(), engine::Screen::height(), app_.script(), error, t0);
                const double tapWait = elapsed() + 3;
                while (elapsed() < tapWait && ScreenSignature() == was && Tutorial::IsOverlayShowing() == overlay &&
                       Now() == m)
                    if (!frame()) break;
                answered = ScreenSignature() != was || Tutorial::IsOverlayShowing() != overlay || !(Now() == m);
                if (!answered) why += "; a tap at the centre changes nothing";
            }
            if (!answered) {
                why += "; the back key changes nothing (" + was + ")";
                if (Transition* fade = Transition::Instance())
                    why += std::string("; fade ") + (fade->IsInTransition() ? "running" : "idle") + ", queued " +
                           std::to_string(fade->QueuedFades());
            }
        }
        std::string list;
        for (const auto& s : screens) list += (list.empty() ? "" : ",") + s;
        // Classify finds this line by its first two words and splits the names at the commas, so
        // its form has to change in both places together.
        out << "soak\tscreens\t" << list << std::endl;
        if (quit) out << "soak\tquit\tthe game was left through its own exit" << std::endl;
        out << "soak\tevents\t" << played << "\t" << Fmt("%.1f", elapsed()) << std::endl;
        if (!answered) {
            if (Tutorial::IsOverlayShowing()) why += "; the tutorial's overlay is up";
            if (Dialog* d = Dialog::Instance(); d && d->waitForInput) why += "; the character's line waits for a tap";
            out << "soak\tfreeze\t" << TopName() << ": " << why << std::endl;
            if (!o_.screenshot.empty()) app_.SaveScreenshot(o_.screenshot.string());
        }

        // Taken after the probe, whose key or tap may have changed something. No frame runs after
        // this, so it is the state in which the script ends.
        const State final = Take(app_);
        for (const std::string& loss : Unfindable(final)) {
            out << "soak\tloss\t" << loss << std::endl;
            lost = true;
        }
        // Written for a frozen game as well, though the run does not hand it to the next script
        // after a freeze.
        if (!o_.state.empty()) {
            std::ofstream s(o_.state);
            s << ToJson(final).dump(1) << "\n";
        }
        out << "soak\tstate\tlevels " << final.levels << " hearts " << final.hearts << " colours "
            << final.unlocked.size() << std::endl;
        // lost covers both the comparison after the restart and the finished levels without a
        // drawing.
        if (!answered && lost) return FROZEN_AND_LOST;
        if (!answered) return FROZEN;
        return lost ? LOST : OK;
    }

private:
    engine::Application& app_;
    const ScriptOptions& o_;
    Chooser pick_;
    // Both count from t0: Prepared sets the first and Run the second, and Gap takes their
    // difference as the length of a drawing.
    double drawingEnd_ = 0, lastAt_ = 0;
};

}  // namespace

// Builds a new Script for each call, so the random stream starts afresh from the seed and the
// script number.
int RunScript(engine::Application& app, const ScriptOptions& options, std::ostream& out) {
    Script s(app, options);
    return s.Run(out);
}

}  // namespace Marrowick::Soak
