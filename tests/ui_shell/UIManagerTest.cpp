// The menu and popup manager: dropped requests and their callbacks, popping old menus,
// focus between popups and menus, the back key and transitions, the reset order and the
// errors of the template table.
#include "ShellFixture.h"

namespace shelltest {

using ::testing::ElementsAre;

// Both requests come before any step. The second is dropped rather than queued, and the 30 extra
// steps give a late callback time to show itself.
TEST_F(ShellTest, SecondPushInTheSameFrameIsDroppedAndItsCallbackNeverRuns) {
    int first = 0, second = 0;
    ui->PushMenu(MenuType::MENU_MAIN, [&] { ++first; });
    ui->PushMenu(MenuType::MENU_LEVEL_SELECT, [&] { ++second; });
    Settle();
    Step(30);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_THAT(Names(ui->menusStack), ElementsAre("Main"));
}

TEST_F(ShellTest, PopOldMenuHidesEveryMenuInTurnAndHoldsTheFlagForTheWholePush) {
    for (MenuType t : {MenuType::MENU_MAIN, MenuType::MENU_LEVEL_SELECT, MenuType::MENU_INGAME}) {
        // The third argument is false, so each push leaves the earlier menus on the stack and
        // builds up three to be popped.
        ui->PushMenu(t, {}, false);
        Settle();
    }
    ASSERT_THAT(Names(ui->menusStack), ElementsAre("Main", "Levels", "InGame"));
    Record().clear();
    bool done = false;
    ui->PushMenu(
        MenuType::MENU_RESULT, [&] { done = true; }, true);
    int frames = 0;
    // The limit of 300 frames makes a push that never finishes fail at the ASSERT below instead of
    // hanging. The first check comes before any step, so PushMenu has to set the flag itself.
    while (!done && frames < 300) {
        // The back key and a second push stay locked out from the first step to the last.
        EXPECT_TRUE(ui->IsMenuInTransition()) << "frame " << frames;
        Step();
        ++frames;
    }
    ASSERT_TRUE(done);
    EXPECT_THAT(Only(".hide"), ElementsAre("InGame.hide", "Levels.hide", "Main.hide"));
    EXPECT_THAT(Only(".show"), ElementsAre("Result.show"));
    EXPECT_THAT(Names(ui->menusStack), ElementsAre("Result"));
    EXPECT_FALSE(ui->IsMenuInTransition());
}

// Leaving out the third argument means the old menu is kept. Popups differ: pushing one over a
// menu does take the focus from that menu.
TEST_F(ShellTest, PushWithoutPopOldMenuKeepsTheOldMenuBelowWithoutDefocusingIt) {
    ui->PushMenu(MenuType::MENU_MAIN);
    Settle();
    Record().clear();
    ui->PushMenu(MenuType::MENU_LEVEL_SELECT);
    Settle();
    EXPECT_THAT(Names(ui->menusStack), ElementsAre("Main", "Levels"));
    EXPECT_TRUE(Only(".defocus").empty());
    EXPECT_THAT(Record(), ElementsAre("Levels.show", "Levels.focus"));
}

// The first popup takes the focus from the top menu, and the next takes it from the popup below. A
// refused push changes neither the stack nor the focus, and its callback never runs.
TEST_F(ShellTest, PopupsStackWithDefocusAndTheSameTypeOrACachedPopupAnywhereIsNotPushedTwice) {
    ui->PushMenu(MenuType::MENU_MAIN);
    Settle();
    Record().clear();
    ui->PushPopUp(MenuType::POPUP_SETTINGS);
    Settle();
    ui->PushPopUp(MenuType::POPUP_SETTINGS);  // on top already
    Settle();
    EXPECT_THAT(Names(ui->popupStack), ElementsAre("Settings"));
    ui->PushPopUp(MenuType::POPUP_LANGUAGE);
    Settle();
    EXPECT_THAT(Names(ui->popupStack), ElementsAre("Settings", "Languages"));
    EXPECT_THAT(Only(".defocus"), ElementsAre("Main.defocus", "Settings.defocus"));
    EXPECT_THAT(defocus.values, ElementsAre(MenuType::MENU_MAIN, MenuType::POPUP_SETTINGS));
    // The settings popup is cached and lower in the stack: a second entry would wait forever.
    int called = 0;
    ui->PushPopUp(MenuType::POPUP_SETTINGS, [&] { ++called; });
    // PushPopup takes an item and PushPopUp takes a type; both ways must refuse a popup that is
    // already on the stack.
    ui->PushPopup(ui->GetMenuItem(MenuType::POPUP_SETTINGS), [&] { ++called; });
    Settle();
    EXPECT_THAT(Names(ui->popupStack), ElementsAre("Settings", "Languages"));
    EXPECT_EQ(called, 0);
    // Both still close in order and the stack stays usable.
    ui->PopPopup();
    Settle();
    ui->PopPopup();
    Settle();
    EXPECT_TRUE(ui->popupStack.empty());
    ui->PushPopUp(MenuType::POPUP_RATE);
    Settle();
    EXPECT_THAT(Names(ui->popupStack), ElementsAre("Rate"));
}

TEST_F(ShellTest, ClosingTheLastPopupGivesFocusBackToTheTopMenu) {
    ui->PushMenu(MenuType::MENU_MAIN);
    Settle();
    ui->PushPopUp(MenuType::POPUP_SETTINGS);
    Settle();
    ui->PushPopUp(MenuType::POPUP_RATE);
    Settle();
    // Both logs are emptied once the popups are open, so what follows comes from the two pops
    // alone.
    focus.values.clear();
    Record().clear();
    ui->PopPopup();
    Settle();
    ui->PopPopup();
    Settle();
    EXPECT_THAT(Only(".focus"), ElementsAre("Settings.focus", "Main.focus"));
    EXPECT_THAT(focus.values, ElementsAre(MenuType::POPUP_SETTINGS, MenuType::MENU_MAIN));
    // A parked popup is inactive: nothing of it runs while it is not shown.
    EXPECT_FALSE(ui->GetMenuItem(MenuType::POPUP_RATE)->transform()->parent()->gameObject()->activeSelf());
}

TEST_F(ShellTest, BackKeyIsIgnoredDuringTransitionsAndGoesToTheTopPopupOrMenu) {
    ui->PushMenu(MenuType::MENU_MAIN);
    Step();
    PressBack();
    Step();
    // Proves that the key was pressed during the transition; otherwise the empty list below would
    // say nothing. The press is not kept for later either, since the list is read after settling.
    ASSERT_TRUE(ui->IsMenuInTransition());
    Settle();
    EXPECT_TRUE(Only(".back").empty());

    ui->PushPopUp(MenuType::POPUP_SETTINGS);
    Step(2);
    PressBack();
    Step();
    Settle();
    EXPECT_TRUE(Only(".back").empty());
    ASSERT_THAT(Names(ui->popupStack), ElementsAre("Settings"));

    PressBack();  // the popup closes itself
    Step();
    Settle();
    EXPECT_THAT(Only(".back"), ElementsAre("Settings.back"));
    EXPECT_TRUE(ui->popupStack.empty());
    // With the popup gone, the same key now reaches the menu. Before that the popup alone received
    // it, so Main.back appears just once, at the end.
    PressBack();
    Step();
    EXPECT_THAT(Only(".back"), ElementsAre("Settings.back", "Main.back"));
}

// The flag has to stay off as well: if it were left on, later pushes would be dropped as if a
// transition were running.
TEST_F(ShellTest, PopMenuOnAnEmptyStackDoesNothing) {
    int called = 0;
    ui->PopMenu(false, [&] { ++called; });
    Settle();
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(ui->IsMenuInTransition());
}

// Screens are hidden from the top down, popups before menus, and shown again from the bottom up,
// so both stacks end as they were. The flag stays on through all of it, which is why the Rate
// popup is dropped and not added at the end.
TEST_F(ShellTest, ResetShowsEveryScreenAgainInItsFormerOrder) {
    ui->PushMenu(MenuType::MENU_MAIN);
    Settle();
    ui->PushMenu(MenuType::MENU_LEVEL_SELECT);
    Settle();
    ui->PushPopUp(MenuType::POPUP_SETTINGS);
    Settle();
    ui->PushPopUp(MenuType::POPUP_NAME);
    Settle();
    Record().clear();
    bool done = false;
    ui->ResetAllUI([&] { done = true; });
    // Nothing else gets in while it runs.
    ui->PushPopUp(MenuType::POPUP_RATE);
    for (int i = 0; i < 600 && !done; ++i) {
        EXPECT_TRUE(ui->IsMenuInTransition());
        Step();
    }
    ASSERT_TRUE(done);
    EXPECT_THAT(Only(".hide"), ElementsAre("Name.hide", "Settings.hide", "Levels.hide", "Main.hide"));
    EXPECT_THAT(Only(".show"), ElementsAre("Main.show", "Levels.show", "Settings.show", "Name.show"));
    EXPECT_THAT(Names(ui->menusStack), ElementsAre("Main", "Levels"));
    EXPECT_THAT(Names(ui->popupStack), ElementsAre("Settings", "Name"));
    EXPECT_EQ(ui->GetTopPopup()->GetMenuType(), MenuType::POPUP_NAME);
    EXPECT_FALSE(ui->IsMenuInTransition());
}

TEST_F(ShellTest, UnknownTypesAndBrokenTemplatesFailWithTheirMessages) {
    engine::LogCapture log;
    EXPECT_EQ(ui->GetMenuItem(MenuType::POPUP_GIFT), nullptr);
    // The message is matched word for word, so a change to its text in the manager has to be made
    // here too.
    EXPECT_TRUE(log.Contains("Should add infomation for menu Type POPUP_GIFT in Menus elements from the inspector"));
    // This type has an entry in the table but its template does not exist, so the failure comes
    // later than for a type with no entry. The result is null in both cases.
    ui->menus.push_back({MenuType::POPUP_EXIT, "NoSuchTemplate"});
    EXPECT_EQ(ui->GetMenuItem(MenuType::POPUP_EXIT), nullptr);
    EXPECT_TRUE(log.Contains("[UIManager]"));
    int called = 0;
    ui->PushPopUp(MenuType::POPUP_EXIT, [&] { ++called; });
    ui->PushMenu(MenuType::MENU_DRAW, [&] { ++called; });
    Settle();
    EXPECT_EQ(called, 0);
    // A push that cannot get its item must leave the flag off, or it would lock out later
    // requests.
    EXPECT_FALSE(ui->IsMenuInTransition());
}

TEST_F(ShellTest, ForceDestroyRemovesTheItemFromTheCacheAndAPushOfItBuildsItAgain) {
    ui->PushMenu(MenuType::MENU_MAIN);
    Settle();
    MenuItem* first = ui->GetMenuItem(MenuType::MENU_MAIN);
    // The Ref turns false once its object is destroyed, whereas the plain pointer would dangle.
    // Comparing addresses would prove little, because a new item may be placed where the old one
    // was.
    engine::Ref<MenuItem> old(first);
    bool done = false;
    // The two flags ask for the old menu to be popped and the item to be destroyed. Old and new
    // are the same type here, so the push has to build a fresh item instead of taking the one
    // being destroyed from the cache.
    ui->PushMenu(
        MenuType::MENU_MAIN, [&] { done = true; }, true, true);
    Settle();
    ASSERT_TRUE(done) << ::testing::PrintToString(Record()) << ui->IsMenuInTransition();
    EXPECT_FALSE(old);
    ASSERT_EQ(ui->menusStack.size(), 1u);
    // The entry is checked for being alive before it is used, since a stack still holding the
    // destroyed item would also have size 1.
    EXPECT_TRUE(ui->menusStack[0]);
    EXPECT_EQ(ui->menusStack[0]->GetMenuType(), MenuType::MENU_MAIN);
}

}  // namespace shelltest
