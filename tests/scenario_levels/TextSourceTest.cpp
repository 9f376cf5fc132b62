// One text source for the whole game: a test that swaps it sees every screen change, the
// character's line and the popups as much as the guess bubble.
#include <regex>
#include <set>
#include <sstream>

#include "GameFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIGraphics.h"
#include "ui/Localization.h"

using namespace Marrowick;

namespace {

class TextSourceTest : public scenario::GameTest {
protected:
    // Every key reads back as "~KEY[{0}]", so a filled placeholder shows what went into it.
    void BeforeBoot() override {
        Localization::SetTextSource([](const std::string& key) { return "~" + key + "[{0}]"; });
    }
    void TearDown() override {
        GameTest::TearDown();
        Localization::SetTextSource(nullptr);
    }
};

TEST_F(TextSourceTest, ASwappedSourceReachesEveryScreenOfALevel) {
    // Level 4 ends the tutorial: its win opens the reward popup over the result screen.
    std::set<std::string> shown;
    PlayLevelsOptions play;
    play.first = play.last = 4;
    play.hearts = 10;
    play.onFrame = [&](int) {
        for (engine::Component* c : engine::AllComponents())
            if (auto* text = dynamic_cast<engine::Text*>(c); text && text->gameObject()->activeInHierarchy())
                shown.insert(text->text);
    };
    save->LocalData().LevelsUnlocked = 3;
    save->SaveLocal();
    std::ostringstream out;
    ASSERT_EQ(PlayLevels(*app, play, out), 0) << out.str();

    struct Route {
        const char* what;
        const char* pattern;
    };
    const Route routes[] = {
        {"the character's line, with the item", R"(~DIALOG_\w+\[<color=#\w+>~ITEM_\w+\[\{0\}\]</color>\])"},
        {"the bubble's prompt", R"(~UI_DRAW\[<color=#\w+>(\w+ )?~ITEM_\w+\[\{0\}\]</color>\])"},
        {"the bubble's cheer, with the guess", R"(~AI_TEXT_BINGO_\d\d\[~GUESS_ITEM_\w+\[\{0\}\]\])"},
        {"the level's number", R"(~UI_LEVEL\[\{0\}\] 4)"},
        {"the result's phrase", R"(~ENDING_PHRASE_\d\d\[\{0\}\])"},
        {"the reward popup's title", R"(~TUTORIAL_REWARDED\[\{0\}\])"},
        {"a label filled from its key", R"(~UI_\w+\[\{0\}\])"},
    };
    for (const Route& r : routes) {
        const std::regex pattern(r.pattern);
        bool found = false;
        for (const std::string& text : shown) found = found || std::regex_match(text, pattern);
        EXPECT_TRUE(found) << r.what << ": nothing shown matches " << r.pattern;
    }
    for (const std::string& text : shown)
        EXPECT_EQ(text.find("Level"), std::string::npos) << "a text from the language table: " << text;
}

}  // namespace
