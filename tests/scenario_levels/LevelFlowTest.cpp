// Levels played through the whole game from the main menu, headless, with touches.
#include <filesystem>

#include "GameFixture.h"
#include "ads/MopubMediation.h"
#include "core/OfflineData.h"
#include "drawing/DrawingData.h"
#include "drawing/DrawingModule.h"
#include "drawing/LineRenderersPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/gfx/Renderers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/Widgets.h"
#include "levels/InGameMenus.h"
#include "levels/ResultMenu.h"
#include "progress/ShopData.h"
#include "ui/widgets/Ticker.h"

using namespace Marrowick;
namespace fs = std::filesystem;

namespace {
// Scripts touches and key presses against the running game, lets frames pass, then compares what
// the screen shows with the hearts, progress and files behind it. A typical test picks a level,
// reaches the drawing screen, draws a prepared item and follows the countdown to the win and the
// result screen. Menus are looked up again after a change of screen, because these helpers cast
// whichever menu is current and give null for another type. Waits come between steps, since a
// scripted touch acts only as the game runs on. Level numbers come in two forms: the round counts
// from 0, the spawner from 1.
MenuDraw* DrawScreen() { return dynamic_cast<MenuDraw*>(UIManager::Instance()->GetCurrentMenu()); }
ResultMenu* ResultScreen() { return dynamic_cast<ResultMenu*>(UIManager::Instance()->GetCurrentMenu()); }
// Walks from the menu to the named child and its text component. A null menu, an unknown path or a
// child without text gives an empty string, so a comparison fails with a readable message instead
// of a crash.
std::string TextAt(MenuItem* menu, const std::string& path) {
    engine::Transform* t = menu ? menu->transform()->Find(path) : nullptr;
    auto* text = t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "";
}
// Stands in for the menu manager's notification widget and keeps what it was told to show.
class NoticeRecorder : public engine::Behaviour {
public:
    std::vector<std::string> said;
    void ShowNotification(std::string content) { said.push_back(std::move(content)); }
};
// Registers the method under its name first, then hands the manager the object that carries the
// recorder. The returned reference points into that component, so later notices show up in it
// without another call, and it is valid only while the component exists.
std::vector<std::string>& RecordNotices() {
    engine::ComponentRegistry::Instance()
        .Register<NoticeRecorder>("NoticeRecorder")
        .Method("ShowNotification", &NoticeRecorder::ShowNotification);
    auto* recorder = engine::GameObject::Create("Notices")->AddComponent<NoticeRecorder>();
    UIManager::Instance()->notification = engine::Ref<engine::GameObject>(recorder->gameObject());
    return recorder->said;
}
// Keeps the pool's order and leaves out lines whose object, or a parent of it, is inactive.
// Without a pool the result is empty, the same as a clear board.
std::vector<engine::LineRenderer*> ActiveLines() {
    std::vector<engine::LineRenderer*> out;
    if (auto* pool = LineRenderersPool::Instance())
        for (auto* l : pool->Pools())
            if (l->gameObject()->activeInHierarchy()) out.push_back(l);
    return out;
}
}  // namespace

using LevelFlowTest = scenario::GameTest;

TEST_F(LevelFlowTest, LevelOneFromTheMainMenuToTheResultScreenAndOnToLevelTwo) {
    // Read before Play is pressed, so that later checks compare with the player's own starting
    // number and not with a fixed one.
    const int heartsAtStart = save->Hearts();
    ASSERT_TRUE(driver->TapButton("Play"));
    ASSERT_TRUE(WaitMenu(MenuType::MENU_INGAME));
    EXPECT_EQ(save->Hearts(), heartsAtStart) << "the first showing of the run costs no heart";

    // The character's line types itself out, then waits for a tap.
    Dialog* dialog = Dialog::Instance();
    ASSERT_NE(dialog, nullptr);
    // Catches the line in the middle of typing: some text is there, but more is to come. Sampling
    // its length here makes the later, longer length proof that it was typed out bit by bit.
    ASSERT_TRUE(driver->WaitFor(5, [&] { return dialog->isInTextRunning && !dialog->Content->text.empty(); }));
    const size_t early = dialog->Content->text.size();
    ASSERT_TRUE(driver->WaitFor(15, [&] { return dialog->waitForInput; }));
    EXPECT_GT(dialog->Content->text.size(), early);
    // The closing tag right after the word shows that the item's name is coloured within the
    // sentence, not just mentioned.
    EXPECT_NE(dialog->Content->text.find("apple</color>"), std::string::npos) << dialog->Content->text;
    driver->Tap({270, 430});

    // The drawing screen with the two tutorial overlays, one tap each; the marker is stored.
    ASSERT_TRUE(WaitMenu(MenuType::MENU_DRAW));
    ASSERT_TRUE(Tutorial::IsOverlayShowing());
    driver->Tap({270, 430});
    // The first tap moves on to the second overlay, so one must be showing again within two
    // seconds. The stored marker is checked while this second overlay is still open.
    ASSERT_TRUE(driver->WaitFor(2, [] { return Tutorial::IsOverlayShowing(); }));
    EXPECT_TRUE(Quillfen::Utilities::OfflineData::ContainsKey("BASIC_TUTORIAL"));
    // The back key closes the overlay like a tap, and only the overlay: the level stays.
    app->script().Key(driver->Now() + 0.02, engine::KeyCode::Escape);
    // A condition that is false throughout turns the wait into a plain pause of the given length.
    // The tests use this wherever they need time to pass and not an event.
    driver->WaitFor(1, [] { return false; });
    EXPECT_FALSE(Tutorial::IsOverlayShowing());
    EXPECT_EQ(Current(), MenuType::MENU_DRAW);
    MenuDraw* draw = DrawScreen();
    ASSERT_NE(draw, nullptr);
    // Checked before the first stroke, so the countdown seen later must come from the drawing.
    EXPECT_FALSE(draw->IsCountdownShowing()) << "no countdown before a correct guess";
    EXPECT_NE(TextAt(draw, "TopBar/InfoContent").find("apple"), std::string::npos);

    // Draw the apple: the bubble cheers and the countdown runs, a touch sets it back.
    const double end = driver->Draw(scenario::PreparedDrawing("apple"));
    // Draw returns the time at which its last stroke ends, so the limit is the time left plus a
    // margin. With an end at 20 s and the clock at 12 s, this waits up to 11 s. It can return
    // while strokes are still to come, because the item may be recognised early.
    ASSERT_TRUE(driver->WaitFor(end - driver->Now() + 3, [&] { return draw->IsCountdownShowing(); }));
    const std::string cheer = TextAt(draw, "Bubble/Label");
    // The bubble has more than one cheer, so either wording passes.
    EXPECT_TRUE(cheer == "Yes! It's an apple!" || cheer == "Bingo! That's an apple!") << cheer;
    auto* ticker = draw->Countdown->GetComponent<Ticker>();
    ASSERT_NE(ticker, nullptr);
    // The remaining strokes are touches too and would keep setting the count back, so the pause
    // below starts only after the last one.
    driver->WaitFor(end - driver->Now() + 0.1, [] { return false; });  // the last stroke has ended
    // Long enough for the count to drop below its full value, short enough that the win has not
    // come yet. Both are checked next, as the restart can be seen only on a count that has begun
    // to fall.
    driver->WaitFor(1.6, [] { return false; });
    ASSERT_FALSE(GameHandler::Instance()->HasWon());
    EXPECT_LT(ticker->currentTicker, GameSettings::ExtraSeconds);
    app->script().Stroke(driver->Now() + 0.02, {{900, 300}, {905, 305}}, 1.0 / 60);  // a touch outside the board
    // Kept short on purpose: the value must be read after the touch has arrived but before the
    // restarted count falls again.
    driver->WaitFor(0.1, [] { return false; });
    EXPECT_EQ(ticker->currentTicker, GameSettings::ExtraSeconds) << "a touch restarts the count";

    // The win: progress and files at once, then the overlay, then the result screen.
    ASSERT_TRUE(driver->WaitFor(10, [] { return GameHandler::Instance()->HasWon(); }));
    // Read straight after the win, before the result screen is waited for, so progress that was
    // stored only on that screen would fail here.
    EXPECT_EQ(save->LevelsUnlock(), 1) << "recorded when the win is raised";
    EXPECT_TRUE(fs::exists(roots->Persistent() / "apple.points"));
    EXPECT_TRUE(fs::exists(roots->Persistent() / "apple.img"));
    // A colour number of 0 or more means that the item has been given a colour; 0 is itself a
    // valid one.
    EXPECT_GE(round->GetItemColor("apple"), 0);
    ASSERT_TRUE(WaitMenu(MenuType::MENU_RESULT, 20));
    ResultMenu* result = ResultScreen();
    ASSERT_NE(result, nullptr);
    // Must hold before the comparison below, which two missing pictures would also satisfy.
    ASSERT_TRUE(round->ShareImage);
    EXPECT_EQ(result->picture->texture, round->ShareImage) << "the result shows the player's drawing";
    EXPECT_EQ(TextAt(result, "Card/Unlocked"), "1 / " + std::to_string(GameSettings::Levels->size()));
    // A made-up player's apple replays for the replay camera (beside the scene, at x + 100).
    ASSERT_TRUE(driver->WaitFor(3, [] { return !ActiveLines().empty(); }));
    // The replay's lines lie about 100 units to the right of the scene. An x above 50 tells them
    // from strokes on the player's own board.
    EXPECT_GT(ActiveLines().front()->GetPosition(0).x, 50);
    EXPECT_EQ(Count("completed_level_1"), 1);

    // Next: level 2, a heart spent.
    ASSERT_TRUE(driver->TapButton("Next"));
    ASSERT_TRUE(WaitMenu(MenuType::MENU_INGAME));
    // The round counts from 0 and the spawner from 1, so 1 here and level 2 below are the same
    // level.
    EXPECT_EQ(round->CurrentLevel(), 1);
    EXPECT_EQ(save->Hearts(), heartsAtStart - 1);
    EXPECT_TRUE(LevelSpawner::Instance()->HasLevel(2));
    EXPECT_TRUE(ActiveLines().empty()) << "a new attempt starts with an empty board";
}

TEST_F(LevelFlowTest, UndoEraseThePickerAndOneWinPerAttempt) {
    auto* shop = app->engine().assets().Get<ShopData>("ShopData");
    ASSERT_NE(shop, nullptr);
    // Fixes what the picker offers, so that the second slot is known to exist whatever the
    // packaged shop holds. It is set before the drawing screen opens.
    shop->pickerItems = {0, 3, 5};
    // Index 1 is level 2. The round and the spawner are set separately and must agree, or the item
    // asked for would not belong to the loaded scene.
    round->SetLevel(1);
    LevelSpawner::Instance()->LoadLevel(2);
    PlayToDrawingScreen(false);
    EXPECT_FALSE(Tutorial::IsOverlayShowing()) << "no tutorial after level 1";

    // Undo takes one stroke back, erase takes them all.
    auto stroke = [&](float y) {
        const double end = app->script().Stroke(driver->Now() + 0.02, {{200, y}, {300, y}, {400, y + 20}}, 1.0 / 60);
        driver->WaitFor(end - driver->Now() + 0.1, [] { return false; });
    };
    stroke(700);
    stroke(600);
    ASSERT_EQ(ActiveLines().size(), 2u);
    ASSERT_TRUE(driver->TapButton("BottomBar/EraseGroup/Undo"));
    EXPECT_EQ(ActiveLines().size(), 1u);
    // Brings the board back to two strokes after the undo, so that erasing has to remove more than
    // the last one to leave it empty.
    stroke(500);
    ASSERT_TRUE(driver->TapButton("BottomBar/EraseGroup/Erase"));
    EXPECT_TRUE(ActiveLines().empty());

    // The picker: open it, choose the second colour; the next stroke draws in it.
    ASSERT_TRUE(driver->TapButton("BottomBar/Picker"));
    driver->WaitFor(0.5, [] { return false; });
    ASSERT_TRUE(driver->TapButton("Picker/PickerPanel/Slot1"));
    // Looked up by slot position, counted from 0, so Slot1 is position 1 and the second entry of
    // the list set above. The save keeps the colour's ID, which need not equal the position.
    const ColorItem* chosen = shop->GetColorItemFromPickerIndex(1);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(save->ColorIndex(), chosen->ID);

    // Adds 1 for a push of the result screen and 0 for another menu. The listener goes on before
    // the drawing starts, so an early push is counted too.
    int resultPushes = 0;
    auto* pushes = app->engine().assets().Get<MenuTypeEvent>("PushMenuEvent");
    ListenAtRunTime<MenuTypeEventListener>(LevelSpawner::Instance(), pushes,
                                           [&](MenuType t) { resultPushes += t == MenuType::MENU_RESULT; });
    const double end = driver->Draw(scenario::PreparedDrawing("house"));
    ASSERT_TRUE(driver->WaitFor(end - driver->Now() + 10, [] { return GameHandler::Instance()->HasWon(); }));
    // The stroke must carry the colour picked earlier, which shows that the choice reached the
    // lines and not only the save.
    EXPECT_EQ(ActiveLines().front()->startColor(), chosen->color);
    // A second raise (a hint after the countdown) and the back key during the win change nothing.
    app->engine().assets().Get<BoolEvent>("ResultRaise")->Raise(true);
    app->script().Key(driver->Now() + 0.02, engine::KeyCode::Escape);
    ASSERT_TRUE(WaitMenu(MenuType::MENU_RESULT, 20));
    // Leaves a second for a late extra push, which would raise the counter after the result screen
    // has already come.
    driver->WaitFor(1, [] { return false; });
    EXPECT_EQ(resultPushes, 1);
    EXPECT_EQ(Count("completed_level_2"), 1);

    // The scene's house takes the colour it was drawn with.
    EXPECT_EQ(round->GetItemColor("house"), chosen->ID);
    auto* placed = engine::GameObject::Find("LevelSpawner/Level_02/PlacedItem");
    ASSERT_NE(placed, nullptr);
    auto* paint = placed->GetComponent<engine::SpriteRenderer>();
    EXPECT_TRUE(paint->enabled());
    // A colour item has two shades: lines take its color, the item placed in the scene takes its
    // paintColor. The stored ID links the two.
    EXPECT_EQ(paint->color, chosen->paintColor);

    // Home: the main menu, with the next level made current and loaded.
    ASSERT_TRUE(driver->TapButton("Row/Home"));
    ASSERT_TRUE(WaitMenu(MenuType::MENU_MAIN));
    // The level just won was index 1, so index 2 is next, which the spawner knows as level 3.
    EXPECT_EQ(round->CurrentLevel(), 2);
    EXPECT_TRUE(LevelSpawner::Instance()->HasLevel(3));
}

TEST_F(LevelFlowTest, UndoingTheGuessedDrawingTakesTheWinBackAndRedrawingItGivesItAgain) {
    round->SetLevel(1);
    LevelSpawner::Instance()->LoadLevel(2);
    PlayToDrawingScreen(false);
    MenuDraw* draw = DrawScreen();
    ASSERT_NE(draw, nullptr);
    const PointsInfo house = scenario::PreparedDrawing("house");
    // With no strokes the undo loop below would not run, and the test would check nothing.
    ASSERT_GE(house.LinesCount(), 1);

    double end = driver->Draw(house);
    ASSERT_TRUE(driver->WaitFor(end - driver->Now() + 3, [&] { return draw->IsCountdownShowing(); }));
    // Every stroke taken back, the last one first.
    for (int i = 0; i < house.LinesCount(); ++i) ASSERT_TRUE(driver->TapButton("BottomBar/EraseGroup/Undo"));
    EXPECT_TRUE(ActiveLines().empty());
    EXPECT_FALSE(draw->IsCountdownShowing()) << "nothing left on the board to count down for";
    // Waits two seconds longer than a full count. A countdown that was merely hidden, and not
    // stopped, would reach its win within that time; the wait ends early if it does.
    driver->WaitFor(GameSettings::ExtraSeconds + 2, [] { return GameHandler::Instance()->HasWon(); });
    EXPECT_FALSE(GameHandler::Instance()->HasWon()) << "won with a drawing that was taken back";

    // Drawn again, it is guessed again and wins.
    end = driver->Draw(house);
    ASSERT_TRUE(driver->WaitFor(end - driver->Now() + 3, [&] { return draw->IsCountdownShowing(); }));
    // The limit is the rest of the drawing, a full count after its last touch, and three seconds
    // to spare.
    EXPECT_TRUE(driver->WaitFor(end - driver->Now() + GameSettings::ExtraSeconds + 3,
                                [] { return GameHandler::Instance()->HasWon(); }));
}

TEST_F(LevelFlowTest, WhileTheBackButtonIsHiddenTheBackKeySaysSoOncePerShowing) {
    round->SetLevel(1);
    LevelSpawner::Instance()->LoadLevel(2);
    PlayToDrawingScreen(false);
    MenuDraw* draw = DrawScreen();
    ASSERT_NE(draw, nullptr);
    // Installed after the drawing screen has opened, so notices from the way there are not in the
    // list.
    std::vector<std::string>& toasts = RecordNotices();
    draw->BackButton->SetActive(false);  // as while the screen comes in
    // Three separate presses, 0.3 s apart, so that each is handled before the next one comes.
    for (int i = 0; i < 3; ++i) {
        app->script().Key(driver->Now() + 0.02, engine::KeyCode::Escape);
        driver->WaitFor(0.3, [] { return false; });
    }
    ASSERT_EQ(toasts.size(), 1u) << "said once, not on every press";
    EXPECT_EQ(toasts[0], "You can't go back now.");
    EXPECT_EQ(Current(), MenuType::MENU_DRAW) << "the level stays";

    // The next showing of the drawing screen says it again.
    draw->BackButton->SetActive(true);
    draw->gameObject()->SetActive(false);
    draw->gameObject()->SetActive(true);
    draw->BackButton->SetActive(false);
    app->script().Key(driver->Now() + 0.02, engine::KeyCode::Escape);
    driver->WaitFor(0.3, [] { return false; });
    EXPECT_EQ(toasts.size(), 2u);
}

// The hint button is grey on an empty board or with no video ready; a tap on it says which, and
// only while the level is open.
TEST_F(LevelFlowTest, ATapOnTheGreyHintButtonSaysWhyItIsGrey) {
    round->SetLevel(1);
    LevelSpawner::Instance()->LoadLevel(2);
    PlayToDrawingScreen(false);
    MenuDraw* draw = DrawScreen();
    ASSERT_NE(draw, nullptr);
    ASSERT_NE(draw->HintButton, nullptr);
    // The button may appear a little after the screen does, and a tap needs it active.
    ASSERT_TRUE(driver->WaitFor(3, [&] { return draw->HintButton->gameObject()->activeInHierarchy(); }));
    ASSERT_FALSE(draw->HintButton->interactable) << "nothing is drawn yet";
    std::vector<std::string>& toasts = RecordNotices();
    MopubMediation* ads = MopubMediation::Instance();
    ASSERT_NE(ads, nullptr);
    // Kept so that the loop can set the flag freely and the mediation gets its own value back
    // afterwards.
    const bool realReady = ads->isRewardedVideoReady;
    struct Case {
        bool videoReady;
        const char* says;
    };
    // The board is empty in both cases. With a video ready the notice is about drawing; without
    // one it is about the video, so the missing video is named first when both reasons hold.
    for (const Case c : {Case{true, "Draw something first, then ask for a hint"},
                         Case{false, "No video right now, try again later"}}) {
        ads->isRewardedVideoReady = c.videoReady;
        // Emptied for each case, so the size of 1 below counts this tap alone.
        toasts.clear();
        ASSERT_TRUE(driver->TapButton("BottomBar/Hint"));
        driver->WaitFor(0.3, [] { return false; });
        ASSERT_EQ(toasts.size(), 1u) << c.says;
        EXPECT_EQ(toasts[0], c.says);
        EXPECT_EQ(Current(), MenuType::MENU_DRAW);
        EXPECT_FALSE(GameHandler::Instance()->HasWon()) << "the grey button wins nothing";
    }
    ads->isRewardedVideoReady = realReady;
    // Won: the grey button has nothing to explain.
    toasts.clear();
    // Tells the menu about the win directly, without playing one, and the press handler is then
    // called the same way. This checks the menu's own rule, whatever the button would let through
    // after a win.
    draw->OnWin(true);
    draw->OnDisabledHintPressed();
    EXPECT_TRUE(toasts.empty());
}

// Levels whose row would hold the cross-promotion (2, 3, 5, 6) show share when there is nothing
// to promote, so the row has no gap.
TEST_F(LevelFlowTest, TheResultRowOfLevelTwoShowsShareWhenThereIsNothingToPromote) {
    round->SetLevel(1);
    LevelSpawner::Instance()->LoadLevel(2);
    PlayToDrawingScreen(false);
    const double end = driver->Draw(scenario::PreparedDrawing("house"));
    driver->WaitFor(end - driver->Now() + 0.1, [] { return false; });
    // The long limit has to cover the countdown, the win and the change of screen.
    ASSERT_TRUE(WaitMenu(MenuType::MENU_RESULT, 30));
    ResultMenu* result = ResultScreen();
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(result->objShare && result->crossPromoButton);
    // Both states are needed: the two buttons share a place in the row, so exactly one of them may
    // be on.
    EXPECT_TRUE(result->objShare->activeSelf());
    EXPECT_FALSE(result->crossPromoButton->activeSelf());
    ASSERT_TRUE(driver->TapButton("Row/ShareGroup/Share"));
    EXPECT_TRUE(driver->WaitFor(5, [] {
        auto* top = UIManager::Instance()->GetTopPopup();
        // The popup may take a while to open, and until then there may be no top popup, hence the
        // null check before its type is read.
        return top && top->GetMenuType() == MenuType::POPUP_SHARE;
    })) << "the share button shares";
}

TEST_F(LevelFlowTest, TheRatingPromptComesAfterLevelNineOnce) {
    PlayLevelsOptions play;
    // The range includes both ends, so the same number twice plays just that one level. A result
    // of 0 means success; the text gathered in the stream explains a failure.
    play.first = play.last = 9;
    play.hearts = 10;
    std::ostringstream out;
    ASSERT_EQ(PlayLevels(*app, play, out), 0) << out.str();
    EXPECT_EQ(Count("rate_showing"), 1);
    EXPECT_TRUE(Quillfen::Utilities::OfflineData::GetBool("SHOWING_RATE_ONE_TIME", false));
    // The second run starts from the main menu like the first, so the same level is won twice in
    // one session.
    ASSERT_TRUE(driver->TapButton("Row/Home"));
    ASSERT_TRUE(WaitMenu(MenuType::MENU_MAIN));
    ASSERT_EQ(PlayLevels(*app, play, out), 0) << out.str();
    EXPECT_EQ(Count("rate_showing"), 1) << "not again when level 9 is won again";
    // The second win of level 9 does not move progress past 9.
    EXPECT_EQ(save->LevelsUnlock(), 9);
}

TEST_F(LevelFlowTest, ALevelWithACinematicPlayedFromTheMainMenuEndsOnTheResultScreen) {
    // Its episode scene, which holds the cinematic, must be loaded when Play is pressed.
    for (int level : {40, 48}) {
        PlayLevelsOptions play;
        play.first = play.last = level;
        play.hearts = 10;
        std::ostringstream out;
        ASSERT_EQ(PlayLevels(*app, play, out), 0) << out.str();
        ASSERT_TRUE(driver->TapButton("Row/Home"));
        ASSERT_TRUE(WaitMenu(MenuType::MENU_MAIN));
    }
}

namespace {
// Every level template is damaged.
class DamagedContent : public PackagedContent {
public:
    using PackagedContent::PackagedContent;
    // Answers at once with null, within the call itself. Only templates are affected; other
    // requests go to the packaged content as usual.
    void GetBundleTemplate(const std::string&, TemplateCallback done) override { done(nullptr); }
};

class DamagedLevelTest : public scenario::GameTest {
protected:
    // Runs before the game starts, so the first level it asks for already meets the damaged
    // source. The small drawing file is there to show whether a failed start removes the player's
    // earlier work.
    void BeforeBoot() override {
        ContentSource::SetCurrent(std::make_shared<DamagedContent>(scenario::Root() / "content", fs::path()));
        std::ofstream(roots->Persistent() / "apple.points") << R"({"style":0,"data":[]})";
    }
};
}  // namespace

TEST_F(DamagedLevelTest, ALevelWithoutItsTemplateReturnsToTheMainMenuAndLosesNothing) {
    const int hearts = save->Hearts();
    ASSERT_TRUE(driver->TapButton("Play"));
    // The main menu is also where the test begins, so without this pause the next wait could
    // succeed before Play has had an effect.
    driver->WaitFor(1, [] { return false; });
    ASSERT_TRUE(WaitMenu(MenuType::MENU_MAIN, 10));
    // Hearts, the saved drawing and progress must be just as they were before the attempt.
    EXPECT_EQ(save->Hearts(), hearts) << "no heart for a level that cannot be played";
    EXPECT_TRUE(fs::exists(roots->Persistent() / "apple.points"));
    EXPECT_EQ(save->LevelsUnlock(), 0);
}

TEST_F(LevelFlowTest, APausedPlayerDoesNotWinBehindThePausePopup) {
    round->SetLevel(2);
    LevelSpawner::Instance()->LoadLevel(3);
    PlayToDrawingScreen(false);
    MenuDraw* draw = DrawScreen();
    ASSERT_NE(draw, nullptr);
    const double end = driver->Draw(scenario::PreparedDrawing("ladder"));
    ASSERT_TRUE(driver->WaitFor(end - driver->Now() + 3, [&] { return draw->IsCountdownShowing(); }));
    // Touches set the count back, so the drawing has to be finished before the pause button is
    // tried.
    driver->WaitFor(end - driver->Now() + 0.1, [] { return false; });
    // The pause button of the in-game header.
    auto* pause = engine::GameObject::Find("HUDCanvas/InGameHUD/Pause");
    ASSERT_TRUE(pause && pause->activeInHierarchy()) << "the pause button is on the drawing screen";
    engine::Vector3 c[4];
    // Corners 0 and 2 lie opposite each other, so their average is the middle of the button.
    // Corners at x 10 and 50 give a tap at 30.
    static_cast<engine::RectTransform*>(pause->transform())->GetWorldCorners(c);
    driver->Tap({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
    ASSERT_TRUE(driver->WaitFor(2, [] { return UIManager::Instance()->GetTopPopup() != nullptr; }));
    EXPECT_FALSE(draw->IsCountdownShowing()) << "suspended while the screen is defocused";
    // Time passes with the popup open. A count still running behind it would use this time to win.
    driver->WaitFor(6, [] { return false; });
    EXPECT_FALSE(GameHandler::Instance()->HasWon()) << "no win behind the popup";
    app->script().Key(driver->Now() + 0.02, engine::KeyCode::Escape);
    ASSERT_TRUE(driver->WaitFor(3, [] { return UIManager::Instance()->GetTopPopup() == nullptr; }));
    ASSERT_TRUE(driver->WaitFor(2, [&] { return draw->IsCountdownShowing(); })) << "the count starts again on return";
    // The count starts afresh after the popup closes, so the win needs a full count again and not
    // just what was left before the pause.
    ASSERT_TRUE(driver->WaitFor(8, [] { return GameHandler::Instance()->HasWon(); }));
}

namespace {
using EndOfEpisodeTest = scenario::LastLevelOfEpisodeOneTest;
}  // namespace

TEST_F(EndOfEpisodeTest, HomeAfterAnEpisodesLastLevelThenPlayStartsTheNextEpisodesFirstLevelInItsOwnContent) {
    // Index 19 is level 20, the last of the first episode.
    ASSERT_EQ(round->CurrentLevel(), 19);
    PlayToDrawingScreen(false);
    const double end = driver->Draw(scenario::PreparedDrawing("moon"));
    // The condition also acts: on each check it takes an announcement that may be in the way,
    // which would otherwise keep the result screen from settling. Waiting for settled matters
    // because the next step taps a button.
    ASSERT_TRUE(driver->WaitFor(end - driver->Now() + 40, [&] {
        driver->CollectAnnouncement();
        return Current() == MenuType::MENU_RESULT && driver->Settled();
    })) << "no result screen";
    ASSERT_TRUE(driver->TapButton("Row/Home"));
    ASSERT_TRUE(WaitMenu(MenuType::MENU_MAIN, 20));
    EXPECT_EQ(round->CurrentLevel(), 20);
    PlayToDrawingScreen(false);
    // The spawner counts from 1, so 21 matches the round's index 20 above. Comparing both shows
    // that the level on screen is the one the round believes in.
    EXPECT_EQ(LevelSpawner::Instance()->AttemptedLevel(), 21) << "level 21's template, not level 20's left over";
    EXPECT_EQ(Count("level_attempts_21:"), 1);
    // Entry 20 of the level list belongs to level 21, so the item asked for comes from the new
    // episode too.
    EXPECT_EQ(round->GetExactCurrentItemName(), (*GameSettings::Levels)[20].ItemName);
}

TEST_F(LevelFlowTest, TheCardWearsItsLookAndWatchShowsAnotherPlayersDrawingOnceLoggedInElseTheLogin) {
    round->SetLevel(1);
    LevelSpawner::Instance()->LoadLevel(2);
    PlayToDrawingScreen(false);
    const double end = driver->Draw(scenario::PreparedDrawing("house"));
    driver->WaitFor(end - driver->Now() + 0.1, [] { return false; });
    ASSERT_TRUE(WaitMenu(MenuType::MENU_RESULT, 30));
    ResultMenu* result = ResultScreen();
    ASSERT_NE(result, nullptr);
    // The card's look: its colour, head and avatar, the hearts the player has, the badge.
    ASSERT_TRUE(result->imgBg && result->imgHead && result->imgAvata && result->objMoney && result->badge);
    EXPECT_EQ(result->imgBg->color, result->cardColor);
    EXPECT_EQ(result->imgHead->sprite, result->headSprite);
    // The sprite must exist as well as match, because two empty ones would be equal.
    EXPECT_TRUE(result->imgAvata->sprite && result->imgAvata->sprite == result->avatarSprite);
    EXPECT_TRUE(result->objMoney->activeInHierarchy() && result->badge->activeInHierarchy());
    std::string money = TextAt(result, "Card/Money/Count");
    // Strips the markup one tag at a time. "<b>4</b>/5" becomes "4</b>/5" and then "4/5", which
    // can be compared with the plain hearts and cap.
    for (size_t open; (open = money.find('<')) != std::string::npos;)
        money.erase(open, money.find('>', open) - open + 1);
    EXPECT_EQ(money, std::to_string(save->Hearts()) + "/" + std::to_string(GameSettings::HeartCap()));
    // Counts a popup only once its transition is over, so the step that follows does not hit one
    // still moving in.
    const auto topIs = [](MenuType t) {
        auto* top = UIManager::Instance()->GetTopPopup();
        return top && top->GetMenuType() == t && !UIManager::Instance()->IsMenuInTransition();
    };

    ASSERT_TRUE(driver->TapButton("Row/Watch"));
    ASSERT_TRUE(driver->WaitFor(5, [&] { return topIs(MenuType::POPUP_CONNECT); })) << "logged out: the login";
    UIManager::Instance()->PopPopup(false, {});
    // The popup must be gone and the screen at rest, or the next tap on Watch could be lost.
    ASSERT_TRUE(driver->WaitFor(5, [&] { return !UIManager::Instance()->GetTopPopup() && driver->Settled(); }));

    // A reference to the shared hook, so assigning to it changes what the game asks. The old
    // function is kept to be put back at the end.
    auto& token = UIManagerHooks::Get().hasFacebookToken;
    const auto saved = token;
    token = [] { return true; };
    ASSERT_TRUE(result->WatchOtherAnimator) << "the screen has no other-drawing panel";
    engine::Transform* panel = result->transform()->Find("WatchOther/Content");
    ASSERT_NE(panel, nullptr);
    // Checked before the tap, so that the panel showing afterwards is the work of the button.
    EXPECT_FALSE(panel->gameObject()->activeInHierarchy()) << "the panel starts hidden";
    ASSERT_TRUE(driver->TapButton("Row/Watch"));
    // Gives the panel's animation time to reach the state that is checked below.
    driver->WaitFor(0.6, [] { return false; });
    EXPECT_FALSE(UIManager::Instance()->GetTopPopup()) << "logged in: no login popup";
    EXPECT_TRUE(panel->gameObject()->activeInHierarchy());
    EXPECT_TRUE(result->WatchOtherAnimator->IsInState("Show"));
    ASSERT_TRUE(result->OtherTitle_01 && result->OtherTitle_02);
    EXPECT_FALSE(result->OtherTitle_02->text.empty());
    EXPECT_EQ(result->OtherTitle_02->text, result->OtherTitle_01->text);
    // Watch was tapped twice, but the tap that led to the login is not counted as opening a
    // drawing.
    EXPECT_EQ(Count("press_other_drawing"), 1);

    ASSERT_TRUE(driver->TapButton("WatchOther/Content/Panel/Close"));
    driver->WaitFor(0.6, [] { return false; });
    EXPECT_FALSE(panel->gameObject()->activeInHierarchy()) << "the close button hides it";
    EXPECT_EQ(Current(), MenuType::MENU_RESULT);
    // The hook is shared beyond this test, so the login state goes back to what it was.
    token = saved;
}
