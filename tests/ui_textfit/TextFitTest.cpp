// Every screen and popup in each of the ten languages: no label's text is cut or leaves its box.
// With MW_TEXTFIT_SHOTS=DIR set, each screen is also written as DIR/<language>_<nn>_<screen>.png
// (scripts/contact_sheet.sh makes the contact sheet from them).
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>
#include <sstream>

#include "boot/Boot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "levels/ResultMenu.h"
#include "levels/story/Dialog.h"
#include "levels/story/MenuLevel.h"
#include "progress/ShopData.h"
#include "scenario_levels/GameFixture.h"
#include "ui/ColorItemsGroup.h"
#include "ui/Localization.h"

using namespace Marrowick;
namespace fs = std::filesystem;

namespace {

// One label that does not fit, held as copies so that it stays valid after the screen it came from
// has been destroyed.
struct Misfit {
    std::string path, text;
    int fontSize = 0;
    engine::Vector2 box, needs;
};

// Walks from the object up to its root and puts each name in front, giving a path such as
// /Canvas/Panel/Title. The path tells apart labels that share a name, and it is half of the key by
// which Check drops repeats.
std::string PathOf(engine::Transform* t) {
    std::string p;
    for (; t; t = t->parent()) p = "/" + t->gameObject()->name() + p;
    return p;
}

// Labels on screen whose text needs more room than their box gives.
std::vector<Misfit> Misfits() {
    // Goes through the live components rather than one screen's tree, so popups, overlays and
    // toasts that are up at the moment are measured along with the menu beneath them.
    std::vector<Misfit> out;
    for (engine::Component* c : engine::AllComponents()) {
        auto* text = dynamic_cast<engine::Text*>(c);
        if (!text || !text->IsAlive() || !text->enabled() || !text->gameObject()->activeInHierarchy()) continue;
        // Empty labels and those faded to almost nothing cannot look cut, so they are passed over.
        // A label that gets its text later is covered only if Check runs again then.
        if (text->text.empty() || text->color.a <= 0.01f) continue;
        auto* rect = text->gameObject()->GetComponent<engine::RectTransform>();
        if (!rect) continue;
        const engine::Rect r = rect->rect();
        const engine::Vector2 need = text->PreferredSize();
        // The measured height counts the lines' leading: a few pixels of it past the box are not seen.
        const float leading = 0.3f * static_cast<float>(text->fontSize);
        // At font size 40 the allowance is 12, so in a box 50 high a need of 62 passes and 63 is
        // reported. Below about size 7 the minimum of 2 takes over. Width has no such leading, so
        // it gets a flat 2.
        const bool tooTall = need.y > r.height + std::max(2.0f, leading);
        const bool tooWide = need.x > r.width + 2;
        if (tooTall || tooWide)
            out.push_back({PathOf(text->transform()), text->text, text->fontSize, {r.width, r.height}, need});
    }
    return out;
}

}  // namespace

// The parameter is the language code. Misfits are gathered as lines of text instead of failing at
// once, so one run lists the problems of the whole tour through the game.
class TextFitTest : public scenario::GameTest, public ::testing::WithParamInterface<std::string> {
protected:
    // Waits up to 8 seconds for the UI manager to finish its transitions. The second condition is
    // never true, so that wait runs its full time and lets remaining motion die down before labels
    // are measured.
    void Settle(double extra = 0.3) {
        driver->WaitFor(8, [] { return !UIManager::Instance()->IsBusy(); });
        driver->WaitFor(extra, [] { return false; });
    }
    // A label with the same path and text is reported once, under the screen where it was first
    // seen, so a header shared by several screens does not fill the list. Another text in the same
    // label counts as new.
    void Check(const std::string& screen, bool shot = true) {
        for (const Misfit& m : Misfits())
            if (seen_.insert(m.path + "|" + m.text).second) {
                std::ostringstream line;
                line << GetParam() << " " << screen << ": " << m.path << " \"" << m.text << "\" box " << m.box.x << "x"
                     << m.box.y << " needs " << m.needs.x << "x" << m.needs.y << " at size " << m.fontSize;
                misfits_.push_back(line.str());
            }
        // The first picture of the English run is EN_00_main_menu.png. The counter moves on only
        // when a picture is written, so the numbers follow the tour without gaps, and checks that
        // pass false for the shot leave it alone.
        if (const char* dir = std::getenv("MW_TEXTFIT_SHOTS"); dir && shot) {
            std::string name = screen;
            std::replace(name.begin(), name.end(), ' ', '_');
            char index[8];
            std::snprintf(index, sizeof index, "%02d", shot_++);
            fs::create_directories(dir);
            app->SaveScreenshot((fs::path(dir) / (GetParam() + "_" + index + "_" + name + ".png")).string());
        }
    }
    // Shows one popup, measures it and takes it down again. If another popup or none is on top,
    // measuring would cover the wrong screen, so a line is recorded instead: the test goes on but
    // fails at the end.
    void Popup(MenuType type, const std::string& name) {
        UIManager::Instance()->PushPopUp(type);
        Settle();
        if (UIManager::Instance()->GetTopPopup() && UIManager::Instance()->GetTopPopup()->GetMenuType() == type)
            Check(name);
        else misfits_.push_back(GetParam() + " " + name + ": the popup did not show");
        UIManager::Instance()->PopPopup(false, {});
        Settle();
    }
    // GoogleTest builds a new fixture object for each language, so the seen labels, the list and
    // the picture number start afresh every time.
    std::set<std::string> seen_;
    std::vector<std::string> misfits_;
    int shot_ = 0;
};

TEST_P(TextFitTest, EveryScreenAndPopup) {
    const std::string code = GetParam();
    auto* loc = Localization::Instance();
    ASSERT_NE(loc, nullptr);
    bool done = false;
    // The callback writes to a local variable, so the test must wait for it here; it gives up
    // after 10 seconds.
    loc->LoadLanguage(code, true, [&] { done = true; });
    ASSERT_TRUE(driver->WaitFor(10, [&] { return done; }));
    // As the language popup does: every screen made again in the new language.
    UIManager* ui = UIManager::Instance();
    bool reset = false;
    ui->ResetAllUI([&] { reset = true; });
    ASSERT_TRUE(driver->WaitFor(10, [&] { return reset; }));
    ASSERT_TRUE(WaitMenu(MenuType::MENU_MAIN));
    Settle(0.5);

    // A heart below the cap: the header counts down to the next one.
    save->AddHearts(GameSettings::HeartCap() - 1 - save->Hearts());
    Settle();
    // An empty countdown would be skipped by Misfits and its label would go unmeasured without
    // notice, so its text is checked first.
    ASSERT_FALSE(save->CountDownTime().empty());
    Check("main menu");
    const std::pair<MenuType, const char*> popups[] = {
        {MenuType::POPUP_SETTINGS, "settings"}, {MenuType::POPUP_LANGUAGE, "languages"},
        {MenuType::POPUP_SHOP, "colours"},      {MenuType::POPUP_HEARTS, "hearts"},
        {MenuType::POPUP_NAME, "name"},         {MenuType::POPUP_RATE, "rate"},
        {MenuType::POPUP_EXIT, "exit"},         {MenuType::POPUP_CONNECT, "connect"},
        {MenuType::POPUP_UPDATE, "update"},
    };
    for (const auto& [type, name] : popups) Popup(type, name);
    // The colours popup with each locked colour's goal shown.
    ui->PushPopUp(MenuType::POPUP_ITEMS);
    Settle();
    const auto groups = engine::FindObjectsOfType<ColorItemsGroup>(false);
    // Exactly one group is expected while the popup is up; any other count means it did not show
    // and is recorded as such.
    if (groups.size() == 1) {
        for (const auto& cell : groups[0]->items)
            if (cell && cell->isLocked) {
                // Clicking a locked colour puts its goal on show, and two frames pass before it is
                // measured. The texts differ by cell, so each is checked, but without a picture.
                groups[0]->OnShopItemClicked(cell.Get());
                driver->Frame();
                driver->Frame();
                Check("colour goal " + std::to_string(cell->position), false);
            }
    } else {
        misfits_.push_back(GetParam() + " colours: the popup did not show");
    }
    ui->PopPopup(false, {});
    Settle();
    ui->ShowPopupNotification(Localization::GetTextWithID("UI_STORAGE_TITLE"),
                              Localization::GetTextWithID("UI_STORAGE_DESCRIPTION"));
    Settle();
    Check("notification");
    ui->PopPopup(false, {});
    Settle();
    ui->Notify(Localization::GetTextWithID("UI_NO_VIDEO"));  // the grey hint button's answer
    driver->WaitFor(0.5, [] { return false; });
    Check("toast");
    // The number is put into the text before it is measured, since it is the finished sentence
    // that has to fit.
    ui->ShowPopupConfirmation(Localization::Format(Localization::GetTextWithID("UI_EPISODE_ERROR"), "4"),
                              Localization::GetTextWithID("UI_CANNOT_CONNECT_TO_SERVER"), {}, {});
    Settle();
    Check("confirmation");
    ui->PopPopup(false, {});
    Settle();

    // The intro's three pages, all at once (each shows alone in the game).
    if (engine::GameObject* intro = engine::Template::InstantiateNamed(Boot::INTRO_TEMPLATE, ui->GetOverlayTransform())) {
        Settle(0.5);
        Check("intro");
        // The intro was created directly and not pushed as a popup, so it is destroyed by hand
        // before the tour goes on to the menu beneath it.
        engine::Object::Destroy(intro);
        Settle();
    }

    ASSERT_TRUE(driver->TapButton("Levels"));
    ASSERT_TRUE(WaitMenu(MenuType::MENU_LEVEL_SELECT));
    Check("level select");
    // The key press is scripted a little ahead of the current time, and the wait on the next line
    // runs the frames in which it arrives.
    app->script().Key(driver->Now() + 0.02, engine::KeyCode::Escape);
    ASSERT_TRUE(WaitMenu(MenuType::MENU_MAIN));

    // Level 1: the character's line, the tutorial's overlays, the drawing screen, the result.
    ASSERT_TRUE(driver->TapButton("Play"));
    // A tap is useful only once the dialog is waiting for input, so the test holds on for that
    // state and not just for the dialog to exist.
    ASSERT_TRUE(driver->WaitFor(30, [] { return Dialog::Instance() && Dialog::Instance()->waitForInput; }));
    Check("line");
    driver->Tap({270, 430});
    ASSERT_TRUE(WaitMenu(MenuType::MENU_DRAW));
    // Handles up to two overlays and stops early when none is showing. Each is measured, then
    // tapped, and 1.5 seconds are left for the next one to appear before the condition is tried
    // again.
    for (int overlay = 1; overlay <= 2 && Tutorial::IsOverlayShowing(); ++overlay) {
        Settle(0.8);
        Check("tutorial " + std::to_string(overlay));
        driver->Tap({270, 430});
        driver->WaitFor(1.5, [] { return false; });
    }
    Settle();
    Check("drawing");
    Popup(MenuType::POPUP_PAUSE, "pause");
    // Draw gives the time at which the scripted strokes end, on the driver's clock. With an end at
    // 12 and the clock at 10 the wait is 2.5 seconds, which puts the check half a second after the
    // last stroke.
    const double end = driver->Draw(scenario::PreparedDrawing("apple"));
    driver->WaitFor(end - driver->Now() + 0.5, [] { return false; });
    Check("guessed");
    ASSERT_TRUE(WaitMenu(MenuType::MENU_RESULT, 30));
    Settle(1.5);
    Check("result");
    // The card's phrase is drawn at random: every one of them fits.
    auto* result = dynamic_cast<ResultMenu*>(ui->GetCurrentMenu());
    ASSERT_TRUE(result && result->ResultPhrase);
    // Phrases are numbered from 1, and the limit itself is not a phrase number here: a limit of 4
    // would check 1, 2 and 3.
    for (int i = 1; i < GameSettings::MAX_ENDING_PHRASE; ++i) {
        result->ResultPhrase->SetText(Localization::GetTextWithID(Localization::NumberedKey("ENDING_PHRASE_", i)));
        driver->Frame();
        driver->Frame();
        Check("result phrase " + std::to_string(i), false);
    }

    // The other player's drawing, as a logged-in player sees it.
    {
        auto& token = UIManagerHooks::Get().hasFacebookToken;
        // This has to be a copy while token is a reference to the shared hook. As a reference it
        // would see the replacement too, and putting it back would change nothing.
        const auto saved = token;
        token = [] { return true; };
        result->OnWatchNowButtonPressed();
        driver->WaitFor(0.6, [] { return false; });
        Check("watch others");
        result->OnHideOtherDrawingPressed();
        driver->WaitFor(0.6, [] { return false; });
        token = saved;
    }

    // The level select with level 1 won and level 2 next, then level 1's replay.
    ASSERT_TRUE(driver->TapButton("Row/Home"));
    ASSERT_TRUE(WaitMenu(MenuType::MENU_MAIN));
    Settle();
    ASSERT_TRUE(driver->TapButton("Levels"));
    ASSERT_TRUE(WaitMenu(MenuType::MENU_LEVEL_SELECT));
    Settle();
    Check("level select won");
    LevelItem* first = nullptr;
    // Level indices start at 0, so level 1 is the item with index 0. The search order does not
    // matter, as the whole list is looked through.
    for (LevelItem* item : engine::FindObjectsOfType<LevelItem>(false))
        if (item->levelIndex == 0) first = item;
    ASSERT_NE(first, nullptr);
    first->OnButtonPressed();
    Settle(1.0);
    if (ui->GetTopPopup() && ui->GetTopPopup()->GetMenuType() == MenuType::POPUP_REPLAY) Check("replay");
    else misfits_.push_back(GetParam() + " replay: the popup did not show");
    ui->PopPopup(false, {});
    Settle();
    // The reward popups: a new colour, and the hearts of finishing the tutorial.
    auto* shop = app->engine().assets().Get<ShopData>("ShopData");
    ASSERT_NE(shop, nullptr);
    // The reward is put into the shared shop data before the popup is pushed. Both rewards use the
    // same popup type, so the data is what sets the two checks apart.
    shop->unlockedItem = {"#3BB273", RewardType::COLOR, 1};
    Popup(MenuType::POPUP_UNLOCKED, "colour unlocked");
    shop->unlockedItem = {"", RewardType::HEARTS, 0, GameSettings::TutorialRewarded, true};
    Popup(MenuType::POPUP_UNLOCKED, "hearts reward");

    // The lines are printed before the single expectation that fails the test. The list also holds
    // popups that did not show, so its count can be larger than the number of labels.
    for (const std::string& m : misfits_) std::cout << m << "\n";
    EXPECT_TRUE(misfits_.empty()) << misfits_.size() << " labels do not fit (listed above)";
}

// The language code becomes the end of the test name, so one language can be picked with a filter.
// GoogleTest wants such names to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Languages, TextFitTest,
                         ::testing::Values("EN", "VN", "FR", "SP", "PT", "DE", "JP", "ZH", "KO", "RU"),
                         [](const auto& info) { return info.param; });
