// The speech bubble's typing, its markup steps and the character's line.
#include "StoryFixture.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "levels/story/Character.h"
#include "levels/story/Dialog.h"

namespace Marrowick::storytest {
namespace {

// Every step of typing `line`, as the shown texts.
std::vector<std::string> Steps(const std::string& line) {
    std::vector<std::string> out;
    size_t cursor = 0;
    // The guard ends the loop after 1000 rounds, so a step that does not advance fails the test
    // instead of hanging it.
    for (int guard = 0; cursor < line.size() && guard < 1000; ++guard) {
        size_t next = Dialog::NextStep(line, cursor);
        EXPECT_GT(next, cursor) << "a step always advances";
        EXPECT_LE(next, line.size()) << "a step never reads past the line";
        cursor = next;
        // Each entry is the whole text shown so far, not just the piece that was added. The cursor
        // counts bytes, not letters.
        out.push_back(line.substr(0, cursor));
    }
    return out;
}

TEST(DialogSteps, MarkupRunsBackslashPairsAndBrokenMarkupStayInsideTheLine) {
    const std::string coloured = "a <color=#FC3B3B>lamp</color>!";
    // The cursor goes 1, 2, 29, 30: the third step takes the 15 bytes of the opening tag, the 4 of
    // the word and the 8 of the closing tag together.
    EXPECT_EQ(Steps(coloured), (std::vector<std::string>{"a", "a ", "a <color=#FC3B3B>lamp</color>", coloured}))
        << "the coloured word appears with both tags in one step";
    EXPECT_EQ(Steps("<b>x"), (std::vector<std::string>{"<b>", "<b>x"})) << "any other tag alone in one step";
    // The C++ literal holds four characters: a, a backslash, n and b. The backslash and the n
    // count as one step, so a lone backslash is not shown in between.
    EXPECT_EQ(Steps("a\\nb"), (std::vector<std::string>{"a", "a\\n", "a\\nb"}));
    EXPECT_EQ(Steps("x\\"), (std::vector<std::string>{"x", "x\\"})) << "a trailing backslash";
    EXPECT_EQ(Steps("x<"), (std::vector<std::string>{"x", "x<"})) << "a stray < at the end";
    EXPECT_EQ(Steps("<color=#FFF>never closed"), (std::vector<std::string>{"<color=#FFF>never closed"}))
        << "an unclosed tag ends with the line";
    EXPECT_EQ(Steps("</"), (std::vector<std::string>{"</"}));
    // Each of these letters takes two bytes in UTF-8, so the cursor goes 2, 4. A step of one byte
    // would show half a letter.
    EXPECT_EQ(Steps("жё"), (std::vector<std::string>{"ж", "жё"})) << "a multi-byte letter in one step";
}

class DialogTest : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        auto* root = engine::GameObject::Create("Canvas");
        auto* canvasRect = root->AddComponent<engine::RectTransform>();
        canvasRect->SetSizeDelta({1080, 1920});
        auto* bubble = engine::GameObject::Create("Bubble", root->transform());
        auto* text = engine::GameObject::Create("Text", bubble->transform());
        auto* icon = engine::GameObject::Create("Waiting", bubble->transform());
        auto* dialogObject = engine::GameObject::Create("Dialog", root->transform());
        dialog = dialogObject->AddComponent<Dialog>();
        dialog->ContentDialog = engine::Ref<engine::GameObject>(bubble);
        dialog->Content = text->AddComponent<engine::Text>();
        dialog->waitingIcon = engine::Ref<engine::GameObject>(icon);
        dialog->CanvasRectTransform = canvasRect;
        dialog->OnTextWaiting = &waiting;
        // The bubble starts hidden, so a test has to call Show, or let a character do it, before
        // any text types.
        bubble->SetActive(false);
    }
    std::string Shown() const { return dialog->Content->GetText(); }

    Dialog* dialog = nullptr;
    BasicEvent waiting;
};

TEST_F(DialogTest, TypesOneStepPerTickWaitsForATapThenCallsBackOnce) {
    int done = 0;
    // SetContent returns whether the line was taken. The refused line below would add 100 to done,
    // so its callback could not go unnoticed in the final count.
    ASSERT_TRUE(dialog->SetContent("ab", [&] { ++done; }));
    EXPECT_TRUE(dialog->isInTextRunning) << "running from the moment the line is given";
    EXPECT_FALSE(dialog->SetContent("other", [&] { done += 100; })) << "a second line while one runs is ignored";
    Frames(6);
    EXPECT_EQ(Shown(), "") << "nothing types while the bubble is hidden";
    dialog->Show({0, 0, 0}, false);
    std::vector<std::string> seen;
    // Stops as soon as the line is fully typed and waits for a tap; 20 frames is only the upper
    // bound.
    for (int i = 0; i < 20 && !dialog->waitForInput; ++i) {
        // A frame of 0.21 s is slightly longer than the 0.2 s typing step, so rounding cannot
        // leave a frame just short of a step.
        Frames(1, 0.21f);
        // Records changes only, so frames that show the same text again do not add entries.
        if (!Shown().empty() && (seen.empty() || seen.back() != Shown())) seen.push_back(Shown());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "ab"})) << "one character per step of 0.2 s";
    EXPECT_TRUE(dialog->waitForInput);
    EXPECT_TRUE(dialog->waitingIcon->activeSelf());
    EXPECT_EQ(done, 0);
    // The tap is what ends the line: it hides the bubble and runs the callback, which has not run
    // while the icon was showing.
    Tap();
    Frames(2);
    EXPECT_EQ(done, 1) << "the ignored line's callback never runs";
    EXPECT_FALSE(dialog->isInTextRunning);
    EXPECT_FALSE(dialog->ContentDialog->activeSelf());
    ASSERT_TRUE(dialog->SetContent("c", [&] { ++done; })) << "the next line is taken once the first is read";
}

TEST_F(DialogTest, CancelForgetsTheLineAndItsCallback) {
    int done = 0;
    int owner = 0;
    engine::GameObject* speaker = engine::GameObject::Create("Speaker");
    dialog->SetContent(
        "abc", [&] { ++done; }, speaker);
    dialog->Show({0, 0, 0}, false);
    Frames(3, 0.21f);
    dialog->Cancel(reinterpret_cast<engine::Object*>(&owner));
    EXPECT_TRUE(dialog->isInTextRunning) << "another owner's cancel leaves the line";
    dialog->Cancel(speaker);
    EXPECT_FALSE(dialog->isInTextRunning);
    Frames(20, 0.21f);
    Tap();
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(dialog->SetContent("next", [&] { ++done; }));
}

class CharacterTest : public DialogTest {
protected:
    Character* MakeSpeaker() {
        auto* go = engine::GameObject::Create("Girl");
        // The object is inactive while autoTriggerDialog is set, so the character is already
        // configured when it is switched on.
        go->SetActive(false);
        auto* c = go->AddComponent<Character>();
        c->autoTriggerDialog = true;
        go->SetActive(true);
        return c;
    }
};

TEST_F(CharacterTest, LineOfTheLevelColoursTheItemAndOpensTheDrawingScreenOnce) {
    // The level is chosen before the speaker is made; level 1 has the light bulb as its item.
    roundInfo.SetLevel(1);
    Character* girl = MakeSpeaker();
    // ProcessContent turns the backslash and n into a real newline and puts the item, wrapped in
    // colour tags, in place of {0}. The dialog later shows that tagged item in one step.
    EXPECT_EQ(girl->ProcessContent("The lamp is broken.\\nIt needs a new {0}!"),
              "The lamp is broken.\nIt needs a new <color=#FC3B3B>light bulb</color>!");
    // Focus on the in-game menu makes the character speak, because autoTriggerDialog is set.
    menuFocus.Raise(MenuType::MENU_INGAME);
    menuFocus.Raise(MenuType::MENU_INGAME);  // a second focus while typing starts nothing new
    EXPECT_TRUE(dialog->ContentDialog->activeSelf());
    // 60 frames of 0.21 s give 12.6 s, which at 0.2 s a step is room for about 60 steps. The tap
    // then ends the line, and its callback pushes the drawing screen.
    Frames(60, 0.21f);
    Tap();
    Frames(2);
    ASSERT_EQ(pushed.size(), 1u) << "two triggers push the drawing screen once";
    EXPECT_EQ(pushed[0].type, MenuType::MENU_DRAW);
    EXPECT_TRUE(pushed[0].popOld);
}

TEST_F(CharacterTest, LeavingTheLevelMidLineFreesTheBubbleForTheNextLevel) {
    Character* first = MakeSpeaker();
    menuFocus.Raise(MenuType::MENU_INGAME);
    Frames(3, 0.21f);
    // Focus moving to another menu cancels the line, which frees the dialog before the speaker is
    // destroyed.
    menuFocus.Raise(MenuType::MENU_LEVEL_SELECT);  // the player left
    EXPECT_FALSE(dialog->isInTextRunning);
    engine::Object::Destroy(first->gameObject());
    Frames(1);
    MakeSpeaker();
    menuFocus.Raise(MenuType::MENU_INGAME);
    Frames(60, 0.21f);
    Tap();
    Frames(2);
    // The count also covers the first speaker: had its callback survived, there would be two
    // pushes.
    ASSERT_EQ(pushed.size(), 1u) << "the next level's line runs and opens the drawing screen";
}

TEST_F(CharacterTest, DefocusOfTheInGameMenuStopsTheLineAndTheNextFocusSaysItAgain) {
    MenuTypeEvent& defocus = menuDefocus;
    // Built by hand because MakeSpeaker does not set MenuDefocus, which has to be in place before
    // the object is switched on.
    auto* go = engine::GameObject::Create("Cook");
    go->SetActive(false);
    auto* cook = go->AddComponent<Character>();
    cook->autoTriggerDialog = true;
    cook->MenuDefocus = &defocus;
    go->SetActive(true);
    menuFocus.Raise(MenuType::MENU_INGAME);
    Frames(2, 0.21f);
    // The event carries the menu that lost focus, and only the in-game menu stops the line.
    defocus.Raise(MenuType::MENU_MAIN);
    EXPECT_TRUE(dialog->isInTextRunning) << "another menu's defocus leaves the line";
    defocus.Raise(MenuType::MENU_INGAME);  // the pause popup
    EXPECT_FALSE(dialog->isInTextRunning);
    menuFocus.Raise(MenuType::MENU_INGAME);
    Frames(60, 0.21f);
    Tap();
    Frames(2);
    // One push in all: the interrupted line adds none, and the line said again after the new focus
    // adds one.
    EXPECT_EQ(pushed.size(), 1u);
}

TEST_F(CharacterTest, DestroyedSpeakerTakesItsCallbackWithIt) {
    Character* first = MakeSpeaker();
    menuFocus.Raise(MenuType::MENU_INGAME);
    // Destroyed while its line is still running and with no menu event to cancel it, so the line
    // has to go with the speaker.
    engine::Object::Destroy(first->gameObject());
    // The same frames and tap finish a line in the tests above, so an empty list means that the
    // callback was dropped, not that it is still to come.
    Frames(60, 0.21f);
    Tap();
    Frames(2);
    EXPECT_TRUE(pushed.empty());
    EXPECT_FALSE(dialog->isInTextRunning);
}

}  // namespace
}  // namespace Marrowick::storytest
